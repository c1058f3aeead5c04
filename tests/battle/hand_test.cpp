// The hand of cards: the level's dealing table and its draw order, the amounts of dealt and start
// cards, removal, the fan's slots and the newest card's arrival (two full turns while rising, then
// a glide into its slot), and the strategy view's touch on a card.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/hand_rules.h"
#include "battle/runner_fixture.h"
#include "cards/magic_circle.h"
#include "cards/magic_circle_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "framework/layers.h"

namespace Kestrune {
namespace {

using C = CardType;
using Testing::RunnerFixture;

// Order matters in these three lists as much as membership: the position of a kind is the index
// the scripted draw must give to deal it. In this list 2 deals Sword, 4 Spider and 5 Bee, and the
// amount cases further down rely on those positions.
const std::vector<C> kEarly{C::PlusN,  C::xN,   C::Sword,     C::Chicken, C::Spider,      C::Bee,
                            C::Evolve, C::Dino, C::IronArmor, C::Axe,     C::LeatherArmor};
// Fox stands at index 10 here, which is what the level 16 Fox case draws. Inserting a kind earlier
// in the list moves every later index.
const std::vector<C> kMiddle{C::PlusN, C::xN,     C::Sword,      C::Chicken,     C::Spider,
                             C::Bee,   C::Evolve, C::Dino,       C::IronArmor,   C::GoldArmor,
                             C::Fox,   C::Pistol, C::ArcherWood, C::Tnt,         C::Meteor,
                             C::HpUp,  C::Axe,    C::Scythe,     C::LeatherArmor};

// Builds the list from the enum's numeric values 0 to 33 without 14 and 15, which leaves 32 kinds.
// Up to index 13 the index equals the enum value; from there on it is two behind, so index 14
// gives value 16 and index 15 gives value 17, the Fox of the level 31 cases.
std::vector<C> LateKinds() {
    std::vector<C> kinds;
    for (int k = 0; k < 34; ++k) {
        if (k == 14 || k == 15) continue;  // Golem, Dragon
        kinds.push_back(static_cast<C>(k));
    }
    return kinds;
}

// Walks each band's whole list by scripting the kind index, so a kind that is missing, extra or
// out of place fails at its own index. The band's table is also asked for directly, to check the
// lengths of its two amount lists, which the dealt cards alone would not show.
TEST(HandDealing, EachLevelBandDealsFromItsListInOrder) {
    struct Band {
        int level;
        std::vector<C> kinds;
        size_t plus, xN;
    };
    // Levels come in pairs around the borders: 15 and 16, then 30 and 31, so a border moved by one
    // level fails. Levels 1 and 200 stand for the far ends. The last two numbers are how many
    // PlusN and xN amounts the band can draw from.
    const std::vector<Band> bands{{1, kEarly, 3, 2},   {15, kEarly, 3, 2},      {16, kMiddle, 3, 4},
                                  {30, kMiddle, 3, 4}, {31, LateKinds(), 7, 6}, {200, LateKinds(), 7, 6}};
    for (const Band& band : bands) {
        SCOPED_TRACE(band.level);
        RunnerFixture f(band.level);
        const DealTable table = DealTableForLevel(band.level);
        EXPECT_EQ(table.plusAmounts.size(), band.plus);
        EXPECT_EQ(table.xNAmounts.size(), band.xN);
        ASSERT_EQ(table.kinds.size(), band.kinds.size());
        for (size_t i = 0; i < band.kinds.size(); ++i) {
            // Scripted values are indices in draw order: kind, PlusN amount, xN amount. The two
            // zeros are needed even for a kind that uses neither, since a deal takes all three.
            f.random.Script({static_cast<double>(i), 0, 0});
            Card* card = f.runner->GetRandomCard();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->cardType, band.kinds[i]) << "kind index " << i;
            EXPECT_EQ(f.random.scriptedLeft(), 0u) << "kind, PlusN amount and xN amount are drawn every time";
        }
        // Nothing is removed between deals, so the hand grows to the full length of the list, 32
        // cards in the last band.
        EXPECT_EQ(f.runner->listCard.size(), band.kinds.size());
    }
}

TEST(HandDealing, DealtAmountsFollowTheKindAndTheDrawnIndices) {
    struct Case {
        int level;
        int kindIndex, plusIndex, xNIndex;
        C kind;
        float amount;
    };
    // Both amount indices are given in each case, but only the one matching the kind may count. At
    // level 1, PlusN with indices 0 and 1 takes PlusN entry 0, which is -1, while xN with the same
    // pair takes xN entry 1, which is 3. Bee, Spider and Fox have fixed amounts of 3, 1 and 2, so
    // their two cases use different indices and expect the same result.
    const Case cases[] = {
        {1, 0, 0, 1, C::PlusN, -1.0f},  {1, 0, 2, 0, C::PlusN, 3.0f},
        {31, 0, 5, 0, C::PlusN, -2.0f}, {31, 0, 6, 0, C::PlusN, -3.0f},
        {31, 0, 4, 0, C::PlusN, 7.0f},  {1, 1, 0, 1, C::xN, 3.0f},
        {16, 1, 0, 2, C::xN, -2.0f},    {31, 1, 0, 5, C::xN, -3.0f},
        {1, 5, 2, 1, C::Bee, 3.0f},     {31, 6, 0, 0, C::Bee, 3.0f},
        {1, 4, 2, 1, C::Spider, 1.0f},  {31, 5, 0, 0, C::Spider, 1.0f},
        {16, 10, 2, 3, C::Fox, 2.0f},   {31, 15, 0, 0, C::Fox, 2.0f},
        {1, 2, 2, 1, C::Sword, 1.0f},  // keeps the template's amount
    };
    // One fixture serves all the cases while the profile's level changes before each deal. The
    // level therefore has to be read when a card is dealt, not once when the runner is set up.
    RunnerFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " " << Name(c.kind));
        Profile::SetLevel(c.level);
        f.random.Script({static_cast<double>(c.kindIndex), static_cast<double>(c.plusIndex),
                         static_cast<double>(c.xNIndex)});
        Card* card = f.runner->GetRandomCard();
        EXPECT_EQ(card->cardType, c.kind);
        EXPECT_FLOAT_EQ(card->amount, c.amount);
        EXPECT_TRUE(card->isCollect);
    }
}

TEST(HandDealing, StartAndChosenCardsGetTheirAmounts) {
    RunnerFixture f;
    struct Case {
        C kind;
        std::vector<double> draws;  // empty: no draw is taken
        float amount;
    };
    // Start cards use amounts of their own: PlusN index 3 gives 7, and xN index 3 gives 5. Unlike
    // a random deal, a start card takes a single draw, and only where the kind has amounts to
    // choose from.
    const Case cases[] = {
        {C::PlusN, {0}, 1}, {C::PlusN, {3}, 7}, {C::xN, {0}, 2}, {C::xN, {3}, 5}, {C::Dino, {}, 1}};
    for (const Case& c : cases) {
        f.random.ClearScript();
        for (double d : c.draws)
            f.random.Script({d});
        // Counted after scripting and before the deal, so the difference afterwards is the number
        // of draws that the deal used up.
        const size_t before = f.random.scriptedLeft();
        Card* card = f.runner->GetSelectedCardStart(c.kind);
        EXPECT_EQ(card->cardType, c.kind);
        EXPECT_FLOAT_EQ(card->amount, c.amount) << Name(c.kind);
        EXPECT_EQ(before - f.random.scriptedLeft(), c.draws.size());
    }
    EXPECT_FLOAT_EQ(f.runner->GetSelectedCard(C::Chicken)->amount, 3.0f);
}

TEST(HandRemoval, AnEmptyHandStaysEmptyAndAChosenCardLeaves) {
    RunnerFixture f;
    f.random.Script({0});
    f.runner->RemoveRandomCard();
    EXPECT_EQ(f.runner->RemoveRandomCardToHand(), nullptr);
    EXPECT_EQ(f.random.scriptedLeft(), 1u) << "an empty hand draws nothing";
    // The unused 0 has to go, or it would still be in the script when the removals below expect to
    // draw 1.
    f.random.ClearScript();

    std::vector<Card*> dealt;
    for (C kind : {C::Sword, C::Shield, C::Dino})
        dealt.push_back(f.runner->GetSelectedCardStart(kind));
    // Index 1 of Sword, Shield, Dino is Shield. The hand closes up to Sword, Dino, so the same
    // index 1 in the next removal takes Dino.
    f.random.Script({1});
    f.runner->RemoveRandomCard();
    EXPECT_EQ(f.runner->listCard, (std::vector<Card*>{dealt[0], dealt[2]}));
    EXPECT_FALSE(dealt[1]->gameObject().activeSelf()) << "a removed card is hidden";

    f.random.Script({1});
    Card* taken = f.runner->RemoveRandomCardToHand();
    EXPECT_EQ(taken, dealt[2]);
    EXPECT_TRUE(taken->gameObject().activeSelf()) << "the caller handles the card it takes";
    EXPECT_EQ(f.runner->listCard, (std::vector<Card*>{dealt[0]}));
}

TEST(HandLayout, SlotsOfTheFan) {
    struct Case {
        int n, i;
        float x, y, angle;
    };
    // Neighbouring cards stand 0.5 apart in the small hands, while larger ones share a width of
    // 2.5: six cards are 2.5 / 6, about 0.417, apart and ten are 0.25 apart.
    const float s6 = 2.5f / 6.0f;
    // The fan is symmetric about its middle, with 8 degrees and 0.05 of height between neighbours.
    // An odd hand has a card at the centre with offset 0 and angle 0. An even hand has a middle
    // pair at 4 and -4 degrees, raised 0.025. For ten cards the first is four steps out from that
    // pair: 4 + 4 * 8 = 36 degrees and 0.025 - 4 * 0.05 = -0.175.
    const Case cases[] = {
        {2, 0, -0.25f, 0.025f, 4},     {2, 1, 0.25f, 0.025f, -4},
        {3, 0, -0.5f, -0.05f, 8},      {3, 1, 0, 0, 0},
        {3, 2, 0.5f, -0.05f, -8},      {6, 0, -3 * s6 + s6 / 2, -0.075f, 20},
        {6, 3, s6 / 2, 0.025f, -4},    {6, 5, 2 * s6 + s6 / 2, -0.075f, -20},
        {10, 0, -1.125f, -0.175f, 36}, {10, 5, 0.125f, 0.025f, -4},
        {10, 9, 1.125f, -0.175f, -36},
    };
    // No coordinate is zero, so a slot that ignored the anchor on some axis would fail.
    const glm::vec3 anchor{1.0f, -3.0f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.i << " of " << c.n);
        const FanSlot slot = FanSlotOf(c.i, c.n, anchor);
        EXPECT_NEAR(slot.position.x - anchor.x, c.x, 1e-5f);
        EXPECT_NEAR(slot.position.y - anchor.y, c.y, 1e-5f);
        // Depth falls by 0.01 per card while the sorting order rises from 1, so overlapping cards
        // never tie: in a hand of ten the last card is at -0.09 with order 10.
        EXPECT_NEAR(slot.position.z - anchor.z, -0.01f * static_cast<float>(c.i), 1e-5f);
        EXPECT_NEAR(slot.angle, c.angle, 1e-4f);
        EXPECT_EQ(slot.sortingOrder, c.i + 1);
    }
}

// Unwrapped turn about y between two samples of a local rotation's Euler y (in [0, 360)).
float TurnBetween(float before, float after) {
    float d = after - before;
    // A sample pair that crosses 0 looks like a jump the other way: from 350 to 14 the difference
    // is -336, and adding 360 gives the true 24. This holds only while the card turns less than
    // 180 degrees between samples, which is why the caller samples every frame; 720 degrees over
    // 30 frames averages 24.
    if (d < -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

TEST(HandLayout, TheNewestCardSpinsTwiceWhileRisingThenGlidesIntoItsSlot) {
    RunnerFixture f;
    Card* first = f.runner->GetSelectedCardStart(C::Sword);
    Card* second = f.runner->GetSelectedCardStart(C::Shield);
    // Lets the first two cards finish arriving, so that any move seen after the third is dealt
    // comes from the new layout.
    f.run.RunFor(1.0);
    const glm::vec3 a = f.anchor();

    Card* third = f.runner->GetSelectedCardStart(C::Dino);
    // The earlier two jump to their three-card slots at once.
    const FanSlot s0 = FanSlotOf(0, 3, a), s1 = FanSlotOf(1, 3, a), s2 = FanSlotOf(2, 3, a);
    EXPECT_NEAR(glm::distance(first->transform().localPosition(), s0.position), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(second->transform().localPosition(), s1.position), 0.0f, 1e-5f);
    EXPECT_NEAR(first->transform().localEulerAngles().z, s0.angle, 1e-3f);
    EXPECT_EQ(third->card->sortingOrder, 3);

    // Both starting values are read before the first step, so the sum covers the whole turn and
    // the rise is measured from where the card appears.
    const float startY = third->transform().localPosition().y;
    float turned = 0.0f, lastY = third->transform().localEulerAngles().y;
    for (int frame = 0; frame < 30; ++frame) {  // 0.6 s
        f.run.Step(1);
        const float y = third->transform().localEulerAngles().y;
        turned += TurnBetween(lastY, y);
        lastY = y;
    }
    EXPECT_NEAR(turned, 720.0f, 1.0f) << "two full turns, not the shortest way";
    EXPECT_NEAR(third->transform().localPosition().y - startY, 1.0f, 1e-3f) << "risen by 1";
    EXPECT_NEAR(third->transform().localScale().x, 0.8f, 1e-4f);

    // The glide follows the rise, so the card must be in its slot 0.9 s after it was dealt.
    f.run.RunFor(0.3);
    EXPECT_NEAR(glm::distance(third->transform().localPosition(), s2.position), 0.0f, 1e-4f);
    // Euler angles read back in [0, 360), so the third slot's -8 degrees appears as 352. The first
    // card's +8 needs no such shift.
    EXPECT_NEAR(third->transform().localEulerAngles().z, 360.0f + s2.angle, 1e-2f);
}

TEST(HandLayout, LayingOutAtOnceStopsTheArrival) {
    RunnerFixture f;
    for (C kind : {C::Sword, C::Shield, C::Dino, C::Bee, C::Fox, C::Horse})
        f.runner->GetSelectedCardStart(kind);
    // Five frames are 0.1 s, well inside the 0.6 s rise, so the layout call comes while the newest
    // card is still on its way.
    f.run.Step(5);
    f.runner->UpdateListPos2();
    f.run.RunFor(1.0);
    const glm::vec3 a = f.anchor();
    for (int i = 0; i < 6; ++i) {
        const FanSlot slot = FanSlotOf(i, 6, a);
        const Card* card = f.runner->listCard[static_cast<size_t>(i)];
        EXPECT_NEAR(glm::distance(card->transform().localPosition(), slot.position), 0.0f, 1e-5f) << i;
    }
}

// Where a card's face shows on the screen.
glm::vec2 ScreenPointOf(RunnerFixture& f, const Card& card) {
    // The centre is in the collider's own space, so it goes through the collider's transform, not
    // the card's. The projection uses the screen size registered at the time of the call, so a
    // test must set the size and settle the hand before asking for the point.
    const Engine::Collider* face = card.gameObject().GetComponentInChildren<Engine::Collider>();
    const glm::vec3 centre = face->transform().TransformPoint(face->center());
    const glm::ivec2 size = f.world.Get<Engine::RenderRegistry>().screenSize();
    const glm::vec3 p = f.runner->camera->WorldToScreenPoint(centre, size.x, size.y);
    return {p.x, p.y};
}

TEST(HandLayout, UpToTenCardsFitTheViewAndKeepToItsBottom) {
    // In a 540 x 960 view every corner of every card face is in the view, and the fan keeps to
    // its bottom fifth, below the field where the army stands.
    constexpr int kWidth = 540, kHeight = 960;
    for (int n : {1, 5, 7, 10}) {
        SCOPED_TRACE(n);
        RunnerFixture f;
        f.world.Get<Engine::RenderRegistry>().SetScreenSize({kWidth, kHeight});
        for (int i = 0; i < n; ++i)
            f.runner->GetSelectedCardStart(C::Sword);
        // Puts the cards straight into their slots, so the corners can be measured after one frame
        // without waiting for an arrival.
        f.runner->UpdateListPos2();
        f.run.Step(1);
        float top = 0.0f;
        for (const Card* card : f.runner->listCard) {
            const Engine::SpriteRenderer* face = card->card.Get();
            ASSERT_NE(face, nullptr);
            for (glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f),
                                     glm::vec2(0.5f, 0.5f)}) {
                // Corners are fractions of the face's size in its local space; the transform then
                // adds the card's tilt and scale, so the outermost, most tilted cards are measured
                // as they really show.
                const glm::vec3 world =
                    face->transform().TransformPoint(glm::vec3(corner * face->size, 0.0f));
                const glm::vec3 p = f.runner->camera->WorldToScreenPoint(world, kWidth, kHeight);
                EXPECT_GE(p.x, 0.0f);
                EXPECT_LE(p.x, static_cast<float>(kWidth));
                EXPECT_GE(p.y, 0.0f) << "above the view's bottom edge";
                top = std::max(top, p.y);
            }
        }
        // Screen y grows upward from the bottom edge, so the highest corner of the hand must stay
        // under 960 * 0.2 = 192 pixels.
        EXPECT_LT(top, kHeight * 0.2f) << "the fan keeps to the bottom of the view";
    }
}

// A touch must look for cards apart from whatever else has a collider. The blocker is nearer to
// the camera than the card, so a pick that simply took the nearest hit would get the blocker. The
// last case is the reverse: touching the blocker away from the cards must not pick one up.
TEST(HandInput, ATouchOnACardTakesItWhateverStandsBetweenTheCameraAndTheHand) {
    struct Case {
        const char* what;
        const char* blockerTag;  // a collider halfway between the camera and the touched card
        bool touchCard;          // the touch is on the card (else on the blocker beside the hand)
        bool taken;
    };
    const Case cases[] = {
        {"a bare hand", nullptr, true, true},
        {"a unit of the field grown in front of the hand", "Player", true, true},
        {"an enemy unit in front of the hand", "Enemy", true, true},
        {"a touch on the unit itself, away from the cards", "Player", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        f.world.Get<Engine::RenderRegistry>().SetScreenSize({540, 960});
        // The circle has to exist before the touch, because its active state is one of the three
        // signs of a taken card checked below.
        BuildMagicCircle(f.world);
        Engine::GameObject* ground = f.world.CreateObject("Ground");
        ground->SetLayer(Layers::Ground);
        ground->transform().SetPosition({0, -0.05f, 20});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({200, 0.1f, 200});
        f.runner->GetSelectedCardStart(C::Sword);
        Card* touched = f.runner->GetSelectedCardStart(C::Shield);
        f.run.RunFor(1.0);
        f.controller->currentState = GameState::Strategy;
        f.runner->UpdateListPos2();
        f.run.Step(1);

        glm::vec2 at = ScreenPointOf(f, *touched);
        if (c.blockerTag != nullptr) {
            const Engine::Collider* face = touched->gameObject().GetComponentInChildren<Engine::Collider>();
            const glm::vec3 eye = f.runner->camera->transform().position();
            const glm::vec3 card = face->transform().TransformPoint(face->center());
            Engine::GameObject* blocker = f.world.CreateObject("Giant");
            blocker->SetTag(c.blockerTag);
            // The midpoint between eye and card lies on the line of the touch, so the blocker
            // covers the card on the screen wherever the fan has placed it.
            blocker->transform().SetPosition((eye + card) * 0.5f);
            blocker->AddComponent<Engine::BoxCollider>()->SetSize({6, 3, 0.5f});  // wider than the hand
            // The fan's faces stay below 192 pixels in this view, as the layout test above
            // requires, so 200 pixels above a visible card's centre is clear of all of them.
            if (!c.touchCard) at.y += 200.0f;  // above the cards, still on the giant
        }
        f.input().FeedPointerDown(at);
        f.run.Step(1);
        EXPECT_EQ(f.runner->isHoldCard, c.taken);
        EXPECT_EQ(MagicCircle::Instance()->gameObject().activeSelf(), c.taken);
        EXPECT_EQ(f.runner->currentCard.Get(), c.taken ? touched : nullptr);
        f.input().FeedPointerUp(at);
        f.run.Step(1);
    }
}

}  // namespace
}  // namespace Kestrune

namespace Kestrune {
namespace {

// A narrow view (a third as wide as tall) a fan of many cards must squeeze into: the holder six
// units along the view, a face 0.56 x 0.8 whose centre stands 0.8 above the card's origin.
TEST(HandLayout, AFanTooWideForTheViewNarrowsAndDrawsTogetherUntilEveryFaceFits) {
    // At depth 6 the view's half height is 6 * tan 30, about 3.464, and at aspect 0.4 its half
    // width is about 1.386. The plain ten-card fan starts at x -1.125 tilted 36 degrees, which
    // puts the first card's outer top corner at -1.125 - 0.227 - 0.703 = -2.055, or -1.397 after
    // the 0.68 scale. That is just outside, so the fitted fan has to draw in.
    FanFrame frame;
    frame.origin = {0.0f, 0.0f, 6.0f};
    frame.scale = 0.68f;
    frame.tanHalfHeight = std::tan(glm::radians(30.0f));
    frame.faceCentre = {0.0f, 0.8f};
    frame.faceHalf = {0.28f, 0.396f};
    const glm::vec3 anchor{0.0f, -5.0f, 0.0f};
    struct Case {
        float aspect;
        int n;
    };
    for (const Case c : {Case{0.56f, 7}, Case{0.4f, 10}, Case{0.35f, 15}, Case{0.3f, 15}}) {
        SCOPED_TRACE(testing::Message() << c.n << " cards, aspect " << c.aspect);
        frame.aspect = c.aspect;
        // Starts far to the left so that the first card, which has no neighbour, passes the gap
        // check.
        float previousX = -1e9f;
        for (int i = 0; i < c.n; ++i) {
            const FanSlot slot = FittedFanSlot(i, c.n, anchor, frame);
            const FanSlot plain = FanSlotOf(i, c.n, anchor);
            EXPECT_LE(std::abs(slot.angle), std::abs(plain.angle) + 1e-4f) << "the fan never opens wider";
            EXPECT_EQ(slot.sortingOrder, plain.sortingOrder);
            // Half of the half-width 0.28 is 0.14, a quarter of a face. Squeezing the fan may not
            // bring neighbours closer than that, so every card keeps a part that can be seen and
            // touched.
            EXPECT_GE(slot.position.x - previousX, 0.5f * frame.faceHalf.x - 1e-4f)
                << "a strip of each card shows";
            previousX = slot.position.x;
            const float a = glm::radians(slot.angle);
            for (const glm::vec2 corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
                const glm::vec2 p = frame.faceCentre + corner * frame.faceHalf;
                // The corner turns about the card's origin, not the face's centre. With the face
                // 0.8 above the origin, a tilt of 36 degrees alone moves its centre about 0.47 to
                // the left, so the tilt costs width as well as the spacing.
                const glm::vec3 local{slot.position.x + p.x * std::cos(a) - p.y * std::sin(a),
                                      slot.position.y + p.x * std::sin(a) + p.y * std::cos(a),
                                      slot.position.z};
                const glm::vec3 view = frame.origin + frame.scale * local;
                // Taken at each card's own depth: later cards have a smaller z, where the view is
                // slightly narrower.
                const float half = view.z * frame.tanHalfHeight;
                EXPECT_LE(std::abs(view.x), half * frame.aspect) << "inside the sides";
                EXPECT_GE(view.y, -half) << "above the bottom";
            }
        }
    }
}

}  // namespace
}  // namespace Kestrune
