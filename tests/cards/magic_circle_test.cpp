// MagicCircle: units coming and going through its volume, following the pointer over the ground,
// a release over nobody, the nearest unit, the army-size cards with the formation cells they
// fill, and what every release leaves behind. Units are copies of the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "cards/field_fixture.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_registry.h"
#include "framework/layers.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Testing::FieldTest;

// Ring r starts at (r, 0) with index 4r(r - 1), which gives 0, 8 and 24 for the first three rings.
// It climbs to the corner (r, r), then runs left, down and right, and ends at (r, -1), just below
// its start. Squads fill these cells in index order, so changing the order moves the units that
// later cards add.
TEST(FormationCell, SpiralsRingByRingAroundTheBase) {
    const std::pair<int, glm::ivec2> cells[] = {
        {0, {1, 0}},    {1, {1, 1}},    {2, {0, 1}},   {3, {-1, 1}},  {4, {-1, 0}},  {5, {-1, -1}},
        {6, {0, -1}},   {7, {1, -1}},   {8, {2, 0}},   {9, {2, 1}},   {10, {2, 2}},  {11, {1, 2}},
        {12, {0, 2}},   {13, {-1, 2}},  {14, {-2, 2}}, {15, {-2, 1}}, {16, {-2, 0}}, {17, {-2, -1}},
        {18, {-2, -2}}, {19, {-1, -2}}, {20, {0, -2}}, {21, {1, -2}}, {22, {2, -2}}, {23, {2, -1}},
        {24, {3, 0}},   {25, {3, 1}},   {26, {3, 2}},  {27, {3, 3}},  {28, {2, 3}},
    };
    for (const auto& [index, cell] : cells)
        EXPECT_EQ(FormationCell(index), cell) << "cell " << index;

    // Further out: every cell once, never the base's own, ring r holding its 8r cells in turn.
    std::set<std::pair<int, int>> seen;
    // The index runs on across the rings and is never reset, so the twelve rings check 8 x 78 =
    // 624 cells in a row.
    int index = 0;
    for (int r = 1; r <= 12; ++r) {
        for (int k = 0; k < 8 * r; ++k, ++index) {
            const glm::ivec2 c = FormationCell(index);
            // The larger of the two absolute coordinates is the ring number, because the rings are
            // squares: (2, 1) and (2, 2) both lie in ring 2.
            EXPECT_EQ(std::max(std::abs(c.x), std::abs(c.y)), r) << "cell " << index;
            EXPECT_TRUE(seen.insert({c.x, c.y}).second) << "cell " << index << " repeats";
            // The first cell of a ring is left out, since the way from one ring to the next is
            // diagonal. From (1, -1) to (2, 0) the sum of the differences is 2, not 1.
            if (k > 0) {
                const glm::ivec2 p = FormationCell(index - 1);
                EXPECT_EQ(std::abs(c.x - p.x) + std::abs(c.y - p.y), 1)
                    << "cell " << index << " is a step on";
            }
        }
    }
    EXPECT_THROW(FormationCell(-1), std::out_of_range);
}

// Instance has to find the circle although it has never been switched on, because picking up a
// card is what switches it on. It must also give null again after the circle is destroyed, so that
// a later level does not reach a dead object.
TEST(MagicCircleBuild, IsReachableFromItsCreationAndStartsSwitchedOffInASceneToo) {
    Engine::World world;
    MagicCircle* built = nullptr;
    // Building inside the scene's loader covers the path a level takes, where the objects come
    // into being while the scene loads. The fixture of the other tests builds the circle straight
    // into the world.
    world.scenes().Register("Field", [&](Engine::Scene&) { built = BuildMagicCircle(world); });
    ASSERT_TRUE(world.scenes().LoadAdditive("Field"));
    world.Frame(1.0 / 60.0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(MagicCircle::Instance(), built);
    EXPECT_FALSE(built->gameObject().activeSelf());
    EXPECT_NE(built->gameObject().GetComponent<Engine::SphereCollider>(), nullptr);
    world.Destroy(&built->gameObject());
    // The destruction is given a frame to take effect before Instance is asked again.
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(MagicCircle::Instance(), nullptr);
}

// A main camera looking down at (0, 0, 5) over a 40 x 40 ground on the Ground layer.
GameObject* CameraOverGround(Engine::World& world) {
    GameObject* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    // Ten units up and ten units back from the point it looks at, so the view goes down at 45
    // degrees.
    eye->transform().SetPosition({0, 10, -5});
    eye->transform().LookAt({0, 0, 5});
    eye->AddComponent<Engine::Camera>();
    GameObject* ground = world.CreateObject("Field");
    ground->SetLayer(Layers::Ground);
    // The box is 0.1 thick, so its centre at -0.05 puts the top face at height 0, where the units
    // stand.
    ground->transform().SetPosition({0, -0.05f, 5});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({40, 0.1f, 40});
    return ground;
}

TEST_F(FieldTest, UnitsThatWalkInAreHeldAndLetGoWhenTheyLeaveOtherObjectsAreIgnored) {
    circle->transform().SetPosition({0, 0.01f, 0});
    circle->transform().SetLocalScale(glm::vec3(0.5f));  // a held card's radius: 2 units across the ring
    PlayerBase* a = Unit(TypeChar::Human, false, {30, 0, 0});
    PlayerBase* b = Unit(TypeChar::Human, true, {-30, 0, 0});
    // The stray object stays at the origin, inside the volume, with a body and a trigger collider
    // of its own. The circle can therefore meet it, and the empty list afterwards shows that
    // meeting something is not enough to be held.
    GameObject* stray = world.CreateObject("Stray");
    stray->SetTag("Card");
    stray->AddComponent<Engine::RigidBody>();
    stray->AddComponent<Engine::SphereCollider>(0.5f)->SetTrigger(true);
    steps.Step(2);
    EXPECT_TRUE(circle->listHold.empty());

    // The two units are moved in with steps between them. Moved together, they would enter in the
    // same step and the order of the list would prove nothing.
    a->transform().SetPosition({1, 0, 0});
    steps.Step(2);
    b->transform().SetPosition({-1, 0, 0});
    steps.Step(2);
    EXPECT_EQ(circle->listHold, (std::vector<PlayerBase*>{a, b})) << "both sides, in the order they came in";
    // Its collider switched off and on inside the volume enters again: still held once.
    UnitChanges::SetCapsuleEnabled(*a, false);
    steps.Step();
    UnitChanges::SetCapsuleEnabled(*a, true);
    steps.Step(2);
    EXPECT_EQ(circle->listHold, (std::vector<PlayerBase*>{a, b}));
    // Being held shows as a change of material, and the default one must return when the unit
    // leaves. The two have to change together with the list, or a unit would stay highlighted with
    // no card over it.
    EXPECT_EQ(a->renderer->material(), a->holdMaterial);
    EXPECT_EQ(b->renderer->material(), b->holdMaterial);

    a->transform().SetPosition({30, 0, 0});
    steps.Step(2);
    EXPECT_EQ(circle->listHold, (std::vector<PlayerBase*>{b}));
    EXPECT_EQ(a->renderer->material(), a->defaultMaterial);
}

TEST_F(FieldTest, FollowsThePointerOverTheGroundAndStaysWhereItIsOffIt) {
    GameObject* ground = CameraOverGround(world);
    const glm::ivec2 screen = world.Get<Engine::RenderRegistry>().screenSize();

    // The middle of the screen looks at (0, 0, 5); the ring shows just ahead of that point.
    world.input().FeedPointerMove(glm::vec2(screen) * 0.5f);
    steps.Step();
    const glm::vec3 p = circle->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.01f, 1e-3f);
    // The ring is drawn 0.68 further along z than the point under the pointer, while hit keeps the
    // point itself. Code that needs the place pointed at must read hit and not the circle's
    // position.
    EXPECT_NEAR(p.z, 5.0f + 0.68f, 1e-3f);
    EXPECT_NEAR(circle->hit.point.z, 5.0f, 1e-3f);

    // The top of the screen looks over the horizon: no hit, no move.
    world.input().FeedPointerMove({screen.x * 0.5f, static_cast<float>(screen.y) - 1.0f});
    steps.Step();
    // Exact equality is meant: without a hit the position is not written at all, so the ring waits
    // at the last good place.
    EXPECT_EQ(circle->transform().position(), p);

    // A surface on another layer is not followed.
    ground->SetLayer(Layers::Default);
    // This point is below the middle of the screen, so the ring would move visibly if the surface
    // still counted. The step before it would not have shown that, as its pointer was above the
    // field.
    world.input().FeedPointerMove({screen.x * 0.5f, screen.y * 0.4f});
    steps.Step();
    EXPECT_EQ(circle->transform().position(), p);
}

TEST_F(FieldTest, ACardPickedUpFromTheHandAndLetGoOverAUnitIsApplied) {
    CameraOverGround(world);
    // With the pointer in the middle, the ring comes to rest near x = 0, z = 5.68. This unit is
    // about 0.53 from there and the other about 6, so a single one is reached.
    PlayerBase* unit = Base(false, {0.5f, 0, 5.5f});
    PlayerBase* away = Base(false, {6, 0, 5});
    // The fixture leaves the circle switched on for tests that feed it directly. Here the press
    // has to switch it on, so it is put off first.
    circle->gameObject().SetActive(false);
    card->cardType = CardType::Sword;
    card->layer = Layers::GroundMask;
    card->Setup();
    // The card was made by hand and not dealt, so it is entered in the hand here. Otherwise the
    // empty hand at the end would prove nothing.
    runner->listCard = {card};

    world.input().FeedPointerDown(glm::vec2(world.Get<Engine::RenderRegistry>().screenSize()) * 0.5f);
    steps.Step();
    card->OnPointerDown();
    ASSERT_TRUE(circle->gameObject().activeSelf());
    EXPECT_EQ(circle->currentCard.Get(), card);
    // The ring needs a step to move under the pointer and the physics another to report the unit,
    // so a few are run before the list is read.
    steps.Step(3);
    EXPECT_EQ(circle->listHold, (std::vector<PlayerBase*>{unit}));
    card->OnPointerUp();
    // No step runs between letting go and this check, so the card takes effect within OnPointerUp
    // itself.
    EXPECT_EQ(unit->amountSword, 1);
    EXPECT_EQ(away->amountSword, 0);
    EXPECT_FALSE(circle->gameObject().activeSelf());
    EXPECT_FALSE(card->gameObject().activeSelf());
    EXPECT_TRUE(runner->listCard.empty());
}

TEST_F(FieldTest, AHeldCardIsSmallAndSeeThroughOverTheFieldAndLooksAsBeforeOnceLetGo) {
    CameraOverGround(world);
    circle->gameObject().SetActive(false);
    // The fixture's card has no face, and the fading can be read only from a renderer, so the test
    // gives it one.
    auto* face = world.CreateObject("Face", &card->gameObject())->AddComponent<Engine::SpriteRenderer>();
    card->card = face;
    card->cardType = CardType::Sword;
    card->layer = Layers::GroundMask;
    card->Setup();
    // The scale is set to something other than 1 so that the test can tell a relative change from
    // a fixed size. Over the field it is 0.8 x 0.6 = 0.48, and letting go must bring back 0.8, not
    // 1.
    card->transform().SetLocalScale(glm::vec3(0.8f));
    runner->listCard = {card};

    world.input().FeedPointerDown(glm::vec2(world.Get<Engine::RenderRegistry>().screenSize()) * 0.5f);
    steps.Step();
    card->OnPointerDown();
    ASSERT_TRUE(circle->gameObject().activeSelf());
    steps.Step(30);
    EXPECT_NEAR(card->transform().localScale().x, 0.48f, 1e-3f) << "smaller over the field";
    EXPECT_NEAR(face->color.a, 0.45f, 1e-3f) << "the circle and the units show through it";

    card->OnPointerUp();  // over nobody: back in the hand
    steps.Step(30);
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_EQ(runner->listCard, (std::vector<Card*>{card}));
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(face->color.a, 1.0f);
}

TEST_F(FieldTest, AReleaseOverNobodyPutsTheCardBackAndShowsTheHint) {
    auto* glow = world.CreateObject("Glow", &card->gameObject())->AddComponent<Engine::SpriteRenderer>();
    // The three colour channels are not all alike, so a release that overwrote the whole colour
    // could be told from one that clears the alpha alone.
    glow->color = {1, 1, 0.5f, 1};
    card->effect = glow;
    runner->listCard.push_back(card);
    circle->transform().SetPosition({2, 0.01f, 7});
    const size_t units = controller->listPlayer.size();

    Release(CardType::PlusN, 3, {});
    EXPECT_TRUE(card->gameObject().activeSelf()) << "the card stays in the hand";
    EXPECT_EQ(runner->listCard, (std::vector<Card*>{card}));
    EXPECT_FLOAT_EQ(glow->color.a, 0.0f);
    EXPECT_EQ(glow->color.r, 1.0f);
    EXPECT_EQ(runner->timeUsePlus, 0);
    EXPECT_EQ(Plays("evolve"), 0);
    EXPECT_EQ(controller->listPlayer.size(), units);
    EXPECT_FALSE(circle->gameObject().activeSelf());
    // The hint rose from the circle's position and went away.
    EXPECT_FLOAT_EQ(marker->transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(marker->transform().position().z, 7.0f);
    // The hint starts at the circle's height of 0.01 and rises by 2. Its x and z stay those of the
    // circle, so it appears where the card was dropped.
    EXPECT_NEAR(marker->transform().position().y, 2.01f, 1e-4f);
}

// Release is the one way a card is applied. Switching the circle off drops the held units and
// their highlight but leaves the card, the squad, the counter and the sounds as they were, so
// hiding the circle for another reason costs the player nothing.
TEST_F(FieldTest, SwitchingTheCircleOffWithoutAReleaseAppliesNothing) {
    PlayerBase* base = Base(false, {0, 0, 0});
    Enter(base);
    card->cardType = CardType::PlusN;
    card->amount = 5;
    circle->gameObject().SetActive(false);
    Settle();
    EXPECT_TRUE(circle->listHold.empty());
    EXPECT_EQ(base->renderer->material(), base->defaultMaterial) << "the highlight is let go";
    EXPECT_EQ(controller->listPlayer.size(), 1u);
    EXPECT_TRUE(base->adj.empty());
    EXPECT_EQ(runner->timeUsePlus, 0);
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(FieldTest, AUnitDestroyedInsideTheCircleIsLeftOut) {
    PlayerBase* gone = Base(false, {0, 0, 0});
    PlayerBase* stays = Base(false, {5, 0, 0});
    Enter(gone);
    Enter(stays);
    world.Destroy(&gone->gameObject());
    // The step lets the destruction finish while the list still refers to the unit. The release
    // then has to pass over a dead entry and go on to the living one behind it.
    steps.Step();
    // The list of units is empty because both have entered already.
    Release(CardType::Sword, 0, {});
    EXPECT_EQ(stays->amountSword, 1);
}

TEST_F(FieldTest, PlusThreeOnAMemberWalksThreeHumansToTheNextCellsOfItsBase) {
    PlayerBase* base = Base(false, {2, 0, 10});
    // Five members take cells 0 to 4, so the three newcomers belong on cells 5, 6 and 7, which are
    // (-1, -1), (0, -1) and (1, -1). The card is held over a member and not the base, to show that
    // newcomers join the squad of the nearest unit's base.
    for (int i = 0; i < 5; ++i)
        Member(*base);
    PlayerBase* nearest = base->adj[2].Get();  // standing on cell 2, (0, 1)
    circle->transform().SetPosition(nearest->transform().position());
    card->cardType = CardType::PlusN;
    card->amount = 3;
    Enter(nearest);
    // The circle is called directly, since the fixture's own Release also waits for the walk to
    // end. The checks that follow need the units as they are before their first step.
    circle->Release();

    ASSERT_EQ(base->adj.size(), 8u);
    std::vector<PlayerBase*> added;
    for (size_t i = 5; i < 8; ++i)
        added.push_back(base->adj[i].Get());
    for (PlayerBase* u : added) {
        EXPECT_EQ(u->typeChar, TypeChar::Human);
        EXPECT_FALSE(u->isBot);
        EXPECT_FALSE(u->isBase);
        EXPECT_EQ(u->basePlayer.Get(), base);
        EXPECT_EQ(u->transform().position(), nearest->transform().position())
            << "they appear at the nearest unit";
        EXPECT_FALSE(UnitChanges::Capsule(*u)->enabled()) << "off while walking";
        EXPECT_EQ(u->gameObject().parent(), &level->gameObject());
    }
    Settle();
    const glm::vec3 cells[] = {{-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 5);
        ExpectNear(Flat(added[i]), base->transform().position() + cells[i]);
        EXPECT_TRUE(UnitChanges::Capsule(*added[i])->enabled());
        EXPECT_FLOAT_EQ(added[i]->currentHealth, added[i]->hpBase) << "no stat recalculation";
    }
    // One base, five members and three newcomers.
    EXPECT_EQ(controller->listPlayer.size(), 9u);
    EXPECT_EQ(runner->timeUsePlus, 1);
    EXPECT_EQ(Plays("evolve"), 1);
}

// A saucer that takes a squad base pulls it up into the air, where it stays when it dies. Units
// that later join its squad walk to their cells on the ground, where the circle reaches them.
TEST_F(FieldTest, UnitsJoiningABaseLiftedIntoTheAirWalkToTheirCellsOnTheGround) {
    struct Case {
        CardType type;
        float amount;
    };
    // Both cards add two units here, PlusN 2 directly and xN 3 as two copies of the one held
    // member, so the same two cells serve for both.
    for (const Case c : {Case{CardType::PlusN, 2}, Case{CardType::xN, 3}}) {
        SCOPED_TRACE(c.type == CardType::PlusN ? "PlusN" : "xN");
        PlayerBase* base = Base(false, {2, 0, 10});
        PlayerBase* member = Member(*base);  // on cell 0, (1, 0)
        // The base is lifted after its member has been placed, so the member stays on the ground.
        // The cells take x and z from the base but not its height of 3: cell 1, (1, 1), becomes
        // (3, 0, 11).
        base->transform().SetPosition({2, 3, 10});
        circle->transform().SetPosition(member->transform().position());
        Release(c.type, c.amount, {member});
        ASSERT_EQ(base->adj.size(), 3u);
        const glm::vec3 cells[] = {{3, 0, 11}, {2, 0, 11}};  // cells 1 and 2
        for (size_t i = 0; i < 2; ++i) {
            PlayerBase* joined = base->adj[i + 1].Get();
            ExpectNear(joined->transform().position(), cells[i]);
            // The next card's circle over that cell holds the unit.
            circle->gameObject().SetActive(true);
            circle->transform().SetLocalScale(glm::vec3(0.25f));  // the smallest card's circle
            circle->transform().SetPosition(cells[i] + glm::vec3(0, 0.01f, 0));
            steps.Step(2);
            EXPECT_NE(std::find(circle->listHold.begin(), circle->listHold.end(), joined),
                      circle->listHold.end());
            // Switching the circle off empties its list, so the check of the second cell cannot
            // pass on a unit held at the first.
            circle->gameObject().SetActive(false);
            steps.Step(1);
        }
        for (PlayerBase* u : world.FindObjectsOfType<PlayerBase>())
            world.Destroy(&u->gameObject());
        // The controller's list is emptied along with the units, so the second card starts from a
        // field with nobody on it.
        controller->listPlayer.clear();
        steps.Step(1);
    }
}

TEST_F(FieldTest, MinusCardsRemoveTheFirstUnitsToEnter) {
    struct Case {
        float amount;
        int inCircle;
        int removed;
    };
    // The amount is a number of units, capped by how many are inside: -3 over one unit removes
    // that one. The base stays outside the circle in these cases.
    for (const Case& c : {Case{-2, 3, 2}, Case{-3, 1, 1}, Case{-1, 2, 1}}) {
        SCOPED_TRACE(c.amount);
        controller->listPlayer.clear();
        PlayerBase* base = Base(false, {0, 0, 0});
        std::vector<PlayerBase*> units;
        for (int i = 0; i < c.inCircle; ++i)
            units.push_back(Member(*base));
        // A release switches the circle off, so it has to be switched on again for each case.
        circle->gameObject().SetActive(true);
        const int plusBefore = runner->timeUsePlus;
        Release(CardType::PlusN, c.amount, units);
        for (int i = 0; i < c.inCircle; ++i) {
            const bool removed = i < c.removed;
            PlayerBase* u = units[static_cast<size_t>(i)];
            EXPECT_EQ(u->gameObject().activeSelf(), !removed) << "unit " << i;
            EXPECT_EQ(std::count(controller->listPlayer.begin(), controller->listPlayer.end(), u),
                      removed ? 0 : 1);
            if (removed) {
                EXPECT_EQ(u->transform().localScale(), glm::vec3(0.0f));
            }
        }
        // Removed units keep their entry in the squad here, so code that walks adj must expect
        // members that are switched off. The dividing cards behave differently and take the unit
        // out of its squad.
        EXPECT_EQ(base->adj.size(), static_cast<size_t>(c.inCircle)) << "they stay in their squad";
        // The counter goes up for a minus card too, although its name speaks of plus.
        EXPECT_EQ(runner->timeUsePlus, plusBefore + 1);
    }
}

TEST_F(FieldTest, TimesTwoOverABaseAndItsMemberSendsTheCopiesToCellsOneAndTwo) {
    PlayerBase* base = Base(false, {0, 0, 10});
    PlayerBase* member = Member(*base);
    // The sword is given to the base alone, so that the two copies differ and each can be matched
    // to the unit it came from.
    base->SwordUp();
    Release(CardType::xN, 2, {base, member});

    // The member already has cell 0, so the copies take cells 1 and 2 in the order their originals
    // entered: the base's copy goes to (1, 1) and the member's to (0, 1), both seen from z = 10.
    ASSERT_EQ(base->adj.size(), 3u);
    PlayerBase* copyOfBase = base->adj[1].Get();
    PlayerBase* copyOfMember = base->adj[2].Get();
    ExpectNear(Flat(copyOfBase), {1, 0, 11});
    ExpectNear(Flat(copyOfMember), {0, 0, 11});
    for (PlayerBase* copy : {copyOfBase, copyOfMember}) {
        EXPECT_FALSE(copy->isBase);
        EXPECT_EQ(copy->basePlayer.Get(), base);
        // The copy of a base must not take over its squad. It becomes an ordinary member of the
        // original's squad, or the same members would belong to two bases.
        EXPECT_TRUE(copy->adj.empty());
        EXPECT_TRUE(UnitChanges::Capsule(*copy)->enabled());
        EXPECT_FLOAT_EQ(copy->transform().localScale().x, 1.0f);
    }
    EXPECT_EQ(copyOfBase->amountSword, 1);
    EXPECT_TRUE(copyOfBase->sword->activeSelf());
    EXPECT_EQ(copyOfMember->amountSword, 0);
    EXPECT_EQ(Plays("evolve"), 2 + 1) << "once per unit, and once for the sword given before";
    EXPECT_EQ(controller->listPlayer.size(), 4u);
    EXPECT_FLOAT_EQ(base->transform().localScale().x, 1.0f) << "the bump comes back";
}

TEST_F(FieldTest, TimesThreeMakesTwoExactCopiesWithNewStats) {
    PlayerBase* base = Base(true, {0, 0, 20});
    base->amountHpUp = 2;
    base->SwordUp();
    base->currentHealth = 1;  // wounded: the copies get their stats computed anew
    // Times three means three units in the end, so a single held unit gets two copies.
    Release(CardType::xN, 3, {base});
    ASSERT_EQ(base->adj.size(), 2u);
    for (const auto& ref : base->adj) {
        PlayerBase* copy = ref.Get();
        EXPECT_EQ(copy->typeChar, TypeChar::Human);
        EXPECT_TRUE(copy->isBot);
        EXPECT_EQ(copy->amountHpUp, 2);
        EXPECT_EQ(copy->amountSword, 1);
        EXPECT_TRUE(copy->sword->activeSelf());
        // The copy's health was computed after it was made: the health bonuses count, the wound does not.
        const float shown = copy->currentHealth;
        // Calculating again must change nothing. If the copy had kept the wound or missed the
        // bonuses, the value noted before would differ from the new one.
        copy->CalculateHp();
        EXPECT_FLOAT_EQ(shown, copy->currentHealth);
        EXPECT_GT(shown, copy->hpBase);
    }
    EXPECT_EQ(controller->listEnemy.size(), 3u);
    EXPECT_NE(std::find(controller->listEnemy.begin(), controller->listEnemy.end(), base->adj[1].Get()),
              controller->listEnemy.end());
}

// The units kept are the whole part of the number inside over the divisor: 5 / 2 keeps 2, so 3 go.
// When that gives zero, as with 2 / 3, just the last to enter goes, and nobody goes if either side
// has a single unit left. The third case differs from the second only in the number of enemies.
TEST_F(FieldTest, DividingRemovesTheLastToEnterUnlessASideIsDownToOne) {
    struct Case {
        const char* what;
        float amount;
        int inCircle;
        int otherPlayers, enemies;  // units of each side outside the circle
        int removed;
    };
    const Case cases[] = {
        {"half of five keeps two", -2, 5, 0, 2, 3},
        {"a third of two keeps none: one goes", -3, 2, 1, 2, 1},
        {"a third of two with one enemy left: none goes", -3, 2, 1, 1, 0},
        {"a third of one player unit: none goes", -3, 1, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Units of the case before are switched off and both lists emptied, since the numbers on
        // each side decide whether anything is removed.
        for (PlayerBase* u : world.FindObjectsOfType<PlayerBase>())
            u->gameObject().SetActive(false);
        controller->listPlayer.clear();
        controller->listEnemy.clear();
        PlayerBase* base = Base(false, {0, 0, 0});
        std::vector<PlayerBase*> units{base};
        while (static_cast<int>(units.size()) < c.inCircle)
            units.push_back(Member(*base));
        for (int i = 0; i < c.otherPlayers; ++i)
            Unit(TypeChar::Human, false, {10, 0, 0});
        for (int i = 0; i < c.enemies; ++i)
            Unit(TypeChar::Human, true, {0, 0, 30});
        circle->gameObject().SetActive(true);
        Release(CardType::xN, c.amount, units);
        for (int i = 0; i < c.inCircle; ++i) {
            // Removal counts from the end of the order of entry: with 5 inside and 3 to go, units
            // 2, 3 and 4 are switched off. Minus cards count from the front.
            const bool removed = i >= c.inCircle - c.removed;
            PlayerBase* u = units[static_cast<size_t>(i)];
            EXPECT_EQ(u->gameObject().activeSelf(), !removed) << "unit " << i;
            EXPECT_EQ(std::count(controller->listPlayer.begin(), controller->listPlayer.end(), u),
                      removed ? 0 : 1);
            // The base is expected zero times even when it stays, because a base is never listed
            // in its own adj.
            EXPECT_EQ(std::count_if(base->adj.begin(), base->adj.end(),
                                    [u](const auto& m) { return m.Get() == u; }),
                      (removed || u == base) ? 0 : 1)
                << "unit " << i << " leaves the squad of the side's first unit";
        }
        EXPECT_EQ(Plays("evolve"), 0);
        EXPECT_EQ(runner->timeUsePlus, 0);
    }
}

TEST_F(FieldTest, MixedSidesTakeTheCardAllAndNewUnitsJoinTheNearestUnitsSide) {
    struct Case {
        CardType card;
        float amount;
        TypeChar made;
    };
    for (const Case& c :
         {Case{CardType::PlusN, 1, TypeChar::Human}, Case{CardType::Cannon, 0, TypeChar::Cannon}}) {
        SCOPED_TRACE(Name(c.card));
        PlayerBase* friendBase = Base(false, {3, 0, 0});
        PlayerBase* enemyBase = Base(true, {0, 0, 0});
        // The circle is 0.4 from the enemy and 2.6 from the friend, while the friend enters first.
        // The side of the new unit can therefore come from the distance alone and not from the
        // order of entry.
        circle->transform().SetPosition({0.4f, 0.01f, 0});
        circle->gameObject().SetActive(true);
        Release(c.card, c.amount, {friendBase, enemyBase});
        ASSERT_EQ(enemyBase->adj.size(), 1u);
        PlayerBase* made = enemyBase->adj[0].Get();
        EXPECT_EQ(made->typeChar, c.made);
        EXPECT_TRUE(made->isBot);
        EXPECT_NE(std::find(controller->listEnemy.begin(), controller->listEnemy.end(), made),
                  controller->listEnemy.end());
        EXPECT_TRUE(friendBase->adj.empty());
    }
    PlayerBase* a = Base(false, {0, 0, 0});
    PlayerBase* b = Base(true, {1, 0, 0});
    circle->gameObject().SetActive(true);
    // A card that makes no unit has no need of a nearest one: it reaches both units held,
    // whichever side they are on.
    Release(CardType::Sword, 0, {a, b});
    EXPECT_EQ(a->amountSword, 1);
    EXPECT_EQ(b->amountSword, 1);
}

TEST_F(FieldTest, OnEqualDistancesTheFirstToEnterIsTheNearest) {
    PlayerBase* first = Base(true, {-2, 0, 0});
    PlayerBase* second = Base(false, {2, 0, 0});
    PlayerBase* far = Base(false, {0, 0, 3});
    circle->transform().SetPosition({0, 0, 0});
    // The distances are 3, 2 and 2 in the order of entry. The farthest enters first, so taking the
    // front of the list would fail, and so would a comparison that lets a later equal distance
    // replace an earlier one.
    Release(CardType::PlusN, 1, {far, first, second});
    EXPECT_EQ(first->adj.size(), 1u);
    EXPECT_TRUE(second->adj.empty());
    EXPECT_TRUE(far->adj.empty());
}

TEST_F(FieldTest, EveryReleaseUsesTheCardAndOnlyUnitCardsLeaveACollectEffect) {
    const std::string effect = holder.DataConfig.effectCollectCard;
    // Counts the bursts that are direct children of the unit and sit exactly at its origin, so a
    // burst placed elsewhere on the unit is not counted.
    const auto effectsOn = [&](PlayerBase* u) {
        int n = 0;
        for (size_t i = 0; i < u->gameObject().childCount(); ++i) {
            const GameObject* child = u->gameObject().child(i);
            n += child->GetComponent<Engine::ParticleBurst>() != nullptr &&
                 child->transform().localPosition() == glm::vec3(0);
        }
        return n;
    };
    struct Case {
        CardType card;
        int effects;
    };
    for (const Case& c : {Case{CardType::Tnt, 0}, Case{CardType::Ufo, 0}, Case{CardType::Meteor, 0},
                          Case{CardType::Poison, 0}, Case{CardType::Shield, 1}, Case{CardType::Chicken, 1}}) {
        SCOPED_TRACE(Name(c.card));
        PlayerBase* a = Base(false, {0, 0, 0});
        PlayerBase* b = Base(true, {1, 0, 0});
        // The release before this one hid the card, took it out of the hand and switched the
        // circle off, so the three are restored before the next card.
        card->gameObject().SetActive(true);
        runner->listCard = {card};
        circle->gameObject().SetActive(true);
        card->cardType = c.card;
        Enter(a);
        Enter(b);
        // The results are read straight after the release and before any step, while the effects
        // are still there. Everything checked below is thus done within Release and not by a later
        // timed call.
        circle->Release();
        EXPECT_EQ(effectsOn(a), c.effects);
        EXPECT_EQ(effectsOn(b), c.effects);
        EXPECT_FALSE(card->gameObject().activeSelf());
        EXPECT_TRUE(runner->listCard.empty());
        EXPECT_TRUE(circle->listHold.empty());
        EXPECT_FALSE(circle->gameObject().activeSelf());
        EXPECT_EQ(a->renderer->material(), a->defaultMaterial);
        // Tweens and timed calls of this card are allowed to finish so that they do not run into
        // the next case.
        Settle();
    }
}

}  // namespace
}  // namespace Kestrune
