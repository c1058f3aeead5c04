// The card object: the face and circle radius Setup picks for each kind and amount, the
// rejection of a kind outside the enumeration, the pick-up (the circle on the field, one lift),
// the let-go that stops the lift where it is, and a used card leaving the hand.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/hand_rules.h"
#include "battle/runner_fixture.h"
#include "battle/ui_controller.h"
#include "cards/card_faces.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_registry.h"
#include "framework/layers.h"

namespace Kestrune {
namespace {

using C = CardType;
using Testing::RunnerFixture;

// Comparing the corners is enough to tell two faces apart here. An invalid first region never
// matches, so two faces that are both missing do not pass as equal.
bool SameRegion(const Engine::AtlasRegion& a, const Engine::AtlasRegion& b) {
    return a.valid() && a.rect.x == b.rect.x && a.rect.y == b.rect.y;
}

// An amount without a face of its own falls back to index 0: 11 for PlusN and 7 for xN. PlusN with
// 0 is different, as Setup then leaves the face alone. The indices are not in order of amount (2
// sits at 7, after the negative ones), so a new face has to go where its index says.
TEST(CardSetup, ArmySizeFacesFollowTheAmount) {
    RunnerFixture f;
    struct Case {
        C kind;
        float amount;
        int face;  // index into plusSprite or xNSprite; -1: the authored face stays
    };
    // The authored faces, then the further amounts the levels deal, then one with no face.
    const Case cases[] = {{C::PlusN, 0, -1}, {C::PlusN, 1, 0},   {C::PlusN, 3, 1},  {C::PlusN, 5, 2},
                          {C::PlusN, 7, 3},  {C::PlusN, -1, 4},  {C::PlusN, -2, 5}, {C::PlusN, -3, 6},
                          {C::PlusN, 2, 7},  {C::PlusN, 10, 12}, {C::PlusN, 11, 0}, {C::xN, 2, 0},
                          {C::xN, 3, 1},     {C::xN, 4, 2},      {C::xN, 5, 3},     {C::xN, -2, 4},
                          {C::xN, -3, 5},    {C::xN, 6, 6},      {C::xN, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.kind) << " " << c.amount);
        Card* card = BuildCardObject(f.world, f.root, C::Sword, 1);  // authored with the Sword face
        card->cardType = c.kind;
        card->amount = c.amount;
        card->Setup();
        EXPECT_FLOAT_EQ(card->radius, 0.5f);
        const Engine::AtlasRegion& shown = card->card->image;
        // The card was authored as a Sword, so an untouched face is still the Sword one although
        // the kind is now PlusN.
        if (c.face < 0) {
            EXPECT_TRUE(SameRegion(shown, card->cardSprite[static_cast<size_t>(C::Sword)]));
        } else if (c.kind == C::PlusN) {
            EXPECT_TRUE(SameRegion(shown, card->plusSprite[static_cast<size_t>(c.face)]));
        } else {
            EXPECT_TRUE(SameRegion(shown, card->xNSprite[static_cast<size_t>(c.face)]));
        }
    }
}

TEST(CardSetup, EveryOtherKindShowsItsOwnFaceAndRadius) {
    RunnerFixture f;
    struct Group {
        float radius;
        std::vector<C> kinds;
    };
    const Group groups[] = {
        {0.5f,
         {C::Shield, C::Squid, C::Zombie, C::Poison, C::Cannon, C::SpiderMan, C::SpiderMiles, C::Spider2099,
          C::SpiderGwen}},
        {0.46f, {C::IronArmor, C::GoldArmor, C::DiamondArmor, C::Horse, C::LeatherArmor}},
        {0.36f, {C::Sword, C::Bee, C::Fox, C::Tnt, C::Meteor, C::Axe, C::Hammer, C::Scythe, C::Trident}},
        {0.3f, {C::Spider, C::Dino}},
        {0.25f,
         {C::Chicken, C::Evolve, C::Turtle, C::Golem, C::Dragon, C::Rifle, C::Pistol, C::ArcherWood,
          C::Archer, C::Ufo, C::HpUp}},
    };
    int covered = 2;  // PlusN and xN above
    for (const Group& g : groups) {
        for (C kind : g.kinds) {
            Card* card = BuildCardObject(f.world, f.root, kind, 1);
            EXPECT_FLOAT_EQ(card->radius, g.radius) << Name(kind);
            EXPECT_TRUE(SameRegion(card->card->image, card->cardSprite[static_cast<size_t>(kind)]))
                << Name(kind);
            ++covered;
        }
    }
    // The groups hold 9 + 5 + 9 + 2 + 11 = 36 kinds, and the two army-size kinds make 38. A kind
    // added to the enumeration but to no group fails here. List a kind once, since a repeat would
    // raise the count as well.
    EXPECT_EQ(covered, kCardTypeCount);
}

TEST(CardSetup, AKindOutsideTheEnumerationIsRejected) {
    RunnerFixture f;
    Card* card = BuildCardObject(f.world, f.root, C::Sword, 1);
    // With 38 kinds numbered from 0, -1 and 38 are the values just outside either end. Adding a
    // kind makes 38 a real one, so this list has to move with the enumeration.
    for (int bad : {-1, 38, 1000}) {
        card->cardType = static_cast<C>(bad);
        EXPECT_THROW(card->Setup(), std::out_of_range) << bad;
    }
}

// A negative amount shows no hyphen. PlusN writes the minus sign U+2212, and xN turns the sign
// into the operator, so -3 reads as a division by 3.
TEST(CardFaces, AmountsReadWithTheirSignAndOperator) {
    EXPECT_EQ(AmountText(C::PlusN, 3), "+3");
    EXPECT_EQ(AmountText(C::PlusN, -2), "\u22122");
    EXPECT_EQ(AmountText(C::xN, 2), "\u00D72");
    EXPECT_EQ(AmountText(C::xN, -3), "\u00F73");
}

// A battlefield surface below a camera that looks straight down, a magic circle object and the
// hand card under the pointer.
struct PickFixture : RunnerFixture {
    Engine::GameObject* circle = nullptr;
    Card* card = nullptr;
    // The circle starts switched off so that a test can see the pick-up switch it on. The second
    // of running lets the dealt card come to rest before its height is measured. The pointer is
    // fed in and one step run before any test presses the card, so the press finds the pointer at
    // the middle of the screen, above z = 60.
    PickFixture() {
        cameraObject->transform().SetPosition({0, 10, 60});
        cameraObject->transform().SetEulerAngles({90, 0, 0});
        auto* ui = world.CreateObject("UiController")->AddComponent<UiController>();
        circle = world.CreateObject("Circle");
        circle->SetActive(false);
        ui->circle = circle;
        card = runner->GetSelectedCardStart(C::Dino);
        run.RunFor(1.0);
        const glm::ivec2 screen = world.Get<Engine::RenderRegistry>().screenSize();
        input().FeedPointerDown(glm::vec2(screen) * 0.5f);
        run.Step(1);
    }
};

TEST(CardPickUp, TheCircleLandsOnTheFieldAtTheCardsRadiusAndTheCardLiftsOnce) {
    PickFixture f;
    const float y = f.card->transform().localPosition().y;
    f.card->OnPointerDown();
    // The second press must not start another lift from the raised height, which would end a full
    // unit up instead of half. It still plays the sound, hence the two plays expected below.
    f.card->OnPointerDown();  // twice without letting go
    f.run.RunFor(0.5);
    EXPECT_TRUE(f.circle->activeSelf());
    // The field's surface lies 0.05 below the ground (its box is 0.1 thick around y = -0.05).
    EXPECT_NEAR(f.circle->transform().position().y, 0.01f, 1e-3f);
    EXPECT_NEAR(f.circle->transform().position().z, 60.0f, 1e-3f);
    // The circle's scale is the radius Setup chose for the kind, 0.3 for Dino, so the ring shown
    // matches the reach of the card.
    EXPECT_NEAR(f.circle->transform().localScale().x, 0.3f, 1e-5f) << "a Dino card's circle";
    EXPECT_NEAR(f.card->transform().localPosition().y, y + 0.5f, 1e-4f) << "lifted once";
    EXPECT_TRUE(f.card->isSellect);
    EXPECT_EQ(f.card->card->sortingOrder, 19);
    EXPECT_FLOAT_EQ(f.card->effect->color.a, 1.0f);
    EXPECT_EQ(f.services.Plays("card"), 2);
}

TEST(CardPickUp, LettingGoStopsTheLiftWhereItIs) {
    PickFixture f;
    const float y = f.card->transform().localPosition().y;
    f.card->OnPointerDown();
    // Short enough to fall inside the lift, so the card is caught between its resting height and
    // the full half unit.
    f.run.RunFor(0.1);
    f.card->OnPointerUp();
    const float stopped = f.card->transform().localPosition().y;
    EXPECT_GT(stopped, y);
    EXPECT_LT(stopped, y + 0.5f);
    f.run.RunFor(0.5);
    // Compared exactly, because a lift left running would go on changing the height during this
    // half second.
    EXPECT_FLOAT_EQ(f.card->transform().localPosition().y, stopped);
    EXPECT_FALSE(f.card->isSellect);
}

TEST(CardUse, AUsedCardLeavesTheHandItsBurstPlaysAndCombatFollowsAnEmptyHand) {
    RunnerFixture f;
    Card* kept = f.runner->GetSelectedCardStart(C::Sword);
    Card* used = f.runner->GetSelectedCardStart(C::Shield);
    f.run.RunFor(1.0);
    // Set by hand so that the later change to Combat can be put down to the hand running empty.
    f.controller->currentState = GameState::Strategy;
    used->OnHideCard();
    EXPECT_EQ(f.runner->listCard, std::vector<Card*>{kept});
    // No step has run since the card was used, so the remaining card is already in the single slot
    // of a one-card fan, index 0 of 1.
    EXPECT_NEAR(glm::distance(kept->transform().localPosition(), FanSlotOf(0, 1, f.anchor()).position), 0.0f,
                1e-5f);
    Engine::GameObject* parent = used->gameObject().parent();
    ASSERT_GE(parent->childCount(), 1u);
    // The burst's copy was added last, so it is the parent's last child.
    Engine::ParticleBurst* burst =
        parent->child(parent->childCount() - 1)->GetComponent<Engine::ParticleBurst>();
    ASSERT_NE(burst, nullptr) << "the burst's copy goes under the card's parent";
    // The reference turns false once its object is destroyed. The plain burst pointer cannot tell,
    // so it must not be used after the two seconds have passed.
    const Engine::Ref<Engine::GameObject> copy = &burst->gameObject();
    f.run.Step(1);
    EXPECT_TRUE(burst->isPlaying());
    f.run.RunFor(2.1);
    EXPECT_FALSE(copy) << "destroyed after 2 s";
    EXPECT_EQ(f.controller->currentState, GameState::Strategy) << "a card is left";

    kept->OnHideCard();
    // The change to Combat is delayed, so the state is read a little over a second after the last
    // card goes.
    f.run.RunFor(1.1);
    EXPECT_EQ(f.controller->currentState, GameState::Combat);
}

}  // namespace
}  // namespace Kestrune
