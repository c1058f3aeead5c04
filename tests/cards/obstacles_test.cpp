// The track's obstacles as built for a level: what a touch of the runner costs with and without
// cards, the thief's trophy, the axe's swing, the hand's strikes, the saw, the ball's squash and
// the door button opening the doors it names.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "battle/game_controller.h"
#include "battle/level_builder.h"
#include "battle/level_start.h"
#include "battle/ui_controller.h"
#include "cards/obstacles.h"
#include "cards/track_fixture.h"
#include "engine/animation/animator.h"
#include "engine/tween/tween_service.h"
#include "framework/level_manager.h"
#include "support/level_run.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Testing::TrackFixture;

// Builds the least description the fixture needs: one object on the track's centre line at z 10.
// The tests overwrite single fields, such as coolDown, doors or id, where they need more.
TrackObject Object(TrackObjectKind kind, TypeTrap trap = TypeTrap::Cube) {
    TrackObject o;
    o.kind = kind;
    o.position = {0, 0, 10};
    o.typeTrap = trap;
    // The field's unit depends on the kind: the axe gets a turning speed of 90, while the others
    // get a small sliding figure. The saw test shows its scale, where 0.5 means 5 units per
    // second, so 0.3 would give 3.
    o.speed = kind == TrackObjectKind::Axe ? 90.0f : 0.3f;
    return o;
}

// One row of the table below: an obstacle, the size of the hand that meets it, and what must be
// true afterwards. costsACard drives several checks at once: hand size, lost-card sound, break
// effect and the disabled collider.
struct TouchCase {
    const char* name;
    TrackObject object;
    int cards;
    bool costsACard;
    bool partGone;  // the touched part is switched off
    bool knockBack;
    // Left empty for kinds that are not traps, which skips the hideObject check; a plain bool
    // could not tell "hidden" from "does not apply".
    std::optional<bool> extraShown;  // traps: their hideObject afterwards
};

class ObstacleTouch : public ::testing::TestWithParam<TouchCase> {};

// Each row builds a single obstacle in its own fixture, touches it once and compares the hand,
// sounds, effects and active flags with the row. Rows that cost a card then get a second touch, to
// show that the obstacle is spent.
TEST_P(ObstacleTouch, CostsBreaksAndPushesAsItsKindDoes) {
    const TouchCase& c = GetParam();
    TrackFixture f(c.cards);
    GameObject* go = f.Build(c.object);
    f.world.Frame(0.02);
    Engine::Collider* volume = go->GetComponentInChildren<Engine::Collider>();
    ASSERT_NE(volume, nullptr);
    // The collider may sit on a child of the built object, so the part that breaks is tracked
    // apart from go. Further down, go is expected to stay active even where the part has been
    // switched off.
    GameObject* part = &volume->gameObject();

    // Taken before the touch, since the touch may switch the part off. The collider's centre is in
    // local space and has to be turned into a world point before it can be compared with the
    // effect's position.
    const glm::vec3 touched = volume->transform().TransformPoint(volume->center());
    f.Touch(*volume);
    // Cannot wrap below zero, because the rows that cost a card all start with two: 2 - 1 leaves
    // 1, and 0 - 0 leaves 0.
    EXPECT_EQ(f.HandSize(), static_cast<size_t>(c.cards - (c.costsACard ? 1 : 0)));
    EXPECT_EQ(f.Plays("losecard"), c.costsACard ? 1 : 0);
    // An ASSERT rather than an EXPECT, because the distance check below reads the root's first
    // child and needs an effect to be there.
    ASSERT_EQ(f.Effects(), c.costsACard ? 1u : 0u) << "the break effect, under the gameplay root";
    if (c.costsACard) {
        EXPECT_LT(glm::distance(f.gameplayRoot->child(0)->transform().position(), touched), 1.5f)
            << "the effect shows where the obstacle was touched";
    }
    EXPECT_EQ(part->activeSelf(), !c.partGone);
    EXPECT_EQ(f.runner->isControl, !c.knockBack) << "a knock-back takes the controls away";
    // Only a trap may switch off its whole object; for other kinds the root must survive, whatever
    // happened to the touched part.
    EXPECT_TRUE(go->activeSelf() || c.object.kind == TrackObjectKind::Trap);
    if (c.extraShown) {
        // The search is passed true because the touched part may already be switched off at this
        // point.
        auto* trap = go->GetComponentInChildren<CubeObstacle>(true);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->hideObject->activeSelf(), *c.extraShown);
    }
    // Leaving first makes the second touch a fresh contact. With two cards the hand goes 2, 1 and
    // then stays at 1. Empty-handed rows skip this, since an obstacle that took nothing may still
    // work later, as the saw test shows.
    if (c.costsACard) {
        EXPECT_FALSE(volume->enabled()) << "it works once";
        f.Leave();
        f.Touch(*volume);
        EXPECT_EQ(f.HandSize(), static_cast<size_t>(c.cards - 1));
    }
}

// Rows come in pairs, with two cards and with none. The ball and the four traps push the runner
// back either way, while the axe, saw, hand and thief never do. The thief alone takes a card and
// keeps its touched part. The last lambda turns each row's name into the test's suffix, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ObstacleTouch,
    ::testing::Values(
        TouchCase{"Axe", Object(TrackObjectKind::Axe), 2, true, true, false, {}},
        TouchCase{"AxeEmpty", Object(TrackObjectKind::Axe), 0, false, false, false, {}},
        TouchCase{"Saw", Object(TrackObjectKind::Saw), 2, true, true, false, {}},
        TouchCase{"SawEmpty", Object(TrackObjectKind::Saw), 0, false, false, false, {}},
        TouchCase{"Hand", Object(TrackObjectKind::Hand), 2, true, true, false, {}},
        TouchCase{"HandEmpty", Object(TrackObjectKind::Hand), 0, false, false, false, {}},
        TouchCase{"Ball", Object(TrackObjectKind::Ball), 2, true, true, true, {}},
        TouchCase{"BallEmpty", Object(TrackObjectKind::Ball), 0, false, false, true, {}},
        TouchCase{"Thief", Object(TrackObjectKind::Thief), 2, true, false, false, {}},
        TouchCase{"ThiefEmpty", Object(TrackObjectKind::Thief), 0, false, false, false, {}},
        TouchCase{"Cube", Object(TrackObjectKind::Trap, TypeTrap::Cube), 2, true, true, true, true},
        TouchCase{"CubeEmpty", Object(TrackObjectKind::Trap, TypeTrap::Cube), 0, false, false, true, true},
        TouchCase{"Hammer", Object(TrackObjectKind::Trap, TypeTrap::Hammer), 2, true, true, true, false},
        TouchCase{"HammerEmpty", Object(TrackObjectKind::Trap, TypeTrap::Hammer), 0, false, false, true,
                  true},
        TouchCase{"Door", Object(TrackObjectKind::Trap, TypeTrap::Door), 2, true, true, true, false},
        // A door gives way without a card: no card, no effect, but gone with its frame.
        TouchCase{"DoorEmpty", Object(TrackObjectKind::Trap, TypeTrap::Door), 0, false, true, true, false},
        TouchCase{"Spike", Object(TrackObjectKind::Trap, TypeTrap::Spike), 2, true, true, true, false},
        TouchCase{"SpikeEmpty", Object(TrackObjectKind::Trap, TypeTrap::Spike), 0, false, false, true, true}),
    [](const ::testing::TestParamInfo<TouchCase>& p) { return std::string(p.param.name); });

// Changing the tag on the runner's own object makes the same contact come from something the
// obstacles must ignore. Two cards are held so that a touch counted by mistake would show as a
// loss.
TEST(Obstacles, OnlyTheRunnersColliderCounts) {
    TrackFixture f(2);
    f.runner->gameObject().SetTag("Player");
    for (TrackObjectKind kind : {TrackObjectKind::Axe, TrackObjectKind::Ball, TrackObjectKind::Thief,
                                 TrackObjectKind::Trap, TrackObjectKind::DoorButton}) {
        GameObject* go = f.Build(Object(kind, TypeTrap::Door));
        f.world.Frame(0.02);
        f.Touch(*go->GetComponentInChildren<Engine::Collider>());
        // Ends the contact before the next obstacle is built at the same spot, so each kind gets
        // its own touch.
        f.Leave();
    }
    // Checked once after the loop: the hand, the controls and the effects carry over from kind to
    // kind, so a reaction by one of them still shows here.
    EXPECT_EQ(f.HandSize(), 2u);
    EXPECT_TRUE(f.runner->isControl);
    EXPECT_EQ(f.Effects(), 0u);
}

TEST(Obstacles, TheThiefShowsTheStolenCardTiltedBackOnItsRoot) {
    TrackFixture f(3);
    GameObject* go = f.Build(Object(TrackObjectKind::Thief));
    f.world.Frame(0.02);
    auto* thief = go->GetComponent<Obstacle>();
    f.Touch(*go->GetComponent<Engine::Collider>());
    // The thief keeps a reference to the card it took, which must be a live object: the card is
    // moved from the runner to the thief, not destroyed.
    Card* stolen = thief->cardCollected.Get();
    ASSERT_NE(stolen, nullptr);
    EXPECT_EQ(f.HandSize(), 2u);
    EXPECT_EQ(std::count(f.runner->listCard.begin(), f.runner->listCard.end(), stolen), 0);
    EXPECT_EQ(stolen->gameObject().parent(), thief->root.Get());
    EXPECT_TRUE(stolen->gameObject().activeInHierarchy()) << "kept on show";
    const glm::quat expected = Engine::EulerDegrees(Obstacle::kCardTilt, 0, 0);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the four components one by one.
    EXPECT_NEAR(std::abs(glm::dot(stolen->transform().localRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(stolen->transform().localPosition() - glm::vec3(0, 0.00056f, 0.00075f)), 0.0f,
                1e-5f);
    // With two cards still in hand, a second theft would be possible; both the count and the
    // remembered card must stay as they were.
    f.Leave();
    f.Touch(*go->GetComponent<Engine::Collider>());
    EXPECT_EQ(f.HandSize(), 2u) << "it steals once";
    EXPECT_EQ(thief->cardCollected.Get(), stolen);
}

// The swing's turning angles and its speed through the vertical, over `seconds` of 1/60 s frames.
struct Swing {
    std::vector<float> turns;          // local angle (-180, 180] where the swing changes direction
    std::vector<float> verticalSpeed;  // |speed| each time the axe passes the vertical
};

// Swings a bare pivot without the built model, so the start angle and speed can be chosen freely.
// It samples the angle after every frame and derives turns and passes through the vertical from
// neighbouring samples.
Swing RunAxe(float startAngle, float startSpeed, double seconds) {
    TrackFixture f(0);
    GameObject* pivot = f.world.CreateObject("Axe");
    pivot->transform().SetLocalEulerAngles({0, 0, startAngle});
    auto* axe = pivot->AddComponent<AxeObstacle>();
    // The component turns the object named here; pointing it at its own pivot lets the angle be
    // read straight from that transform.
    axe->axe = pivot;
    axe->speed = startSpeed;
    auto angle = [&] {
        const float a = pivot->transform().localEulerAngles().z;
        // Folds the Euler angle into (-180, 180], so that 310 reads as -50 and a change of sign
        // means the axe has passed the vertical.
        return a > 180.0f ? a - 360.0f : a;
    };
    Swing s;
    float last = angle(), lastStep = 0.0f;
    Engine::HeadlessRunner run(f.world, 1.0 / 60.0);
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        run.Step();
        const float now = angle();
        if ((last > 0.0f) != (now > 0.0f)) s.verticalSpeed.push_back(std::abs(axe->speed));
        const float step = now - last;
        // A product below zero means the direction has flipped, so the previous sample was the
        // extreme. lastStep starts at 0, which keeps the release itself from counting as a turn.
        if (step * lastStep < 0.0f) s.turns.push_back(last);
        // Frames without movement are left out, so steps of 0.1, 0 and -0.1 still give one turn:
        // the last is compared with 0.1, not with 0.
        if (step != 0.0f) lastStep = step;
        last = now;
    }
    return s;
}

// Two minutes are 7200 frames, long enough for a swing that slowly gains or loses energy to drift
// out of range. The first and last speeds through the vertical are held to the same 44.7, and
// every turn must stay within 2 degrees of 50.
TEST(Obstacles, AnAxeReleasedAt50DegreesSwingsBetweenPlusAndMinus50ForEver) {
    const Swing s = RunAxe(50.0f, 0.0f, 120.0);
    ASSERT_GE(s.verticalSpeed.size(), 20u) << "it keeps swinging";
    EXPECT_NEAR(s.verticalSpeed.front(), 44.7f, 0.8f);
    EXPECT_NEAR(s.verticalSpeed.back(), 44.7f, 1.5f);
    ASSERT_GE(s.turns.size(), 20u);
    // Released at +50 from rest, the axe first changes direction on the far side, hence the minus
    // sign.
    EXPECT_NEAR(s.turns.front(), -50.0f, 1.0f);
    for (float turn : s.turns)
        EXPECT_NEAR(std::abs(turn), 50.0f, 2.0f);
}

TEST(Obstacles, TheHandStrikesEveryCoolDownOnlyWhileRunningAndSweepsTheTrack) {
    TrackFixture f(0);
    auto* game = f.world.CreateObject("GameController")->AddComponent<GameController>();
    game->SetEnabled(false);  // only its phase is read here
    TrackObject o = Object(TrackObjectKind::Hand);
    o.coolDown = 2.0f;
    GameObject* go = f.Build(o);
    auto* hand = go->GetComponent<ObstacleHand>();
    GameObject* palm = go->GetComponentInChildren<ObstacleHandCollider>()->gameObject().ref().Get();
    Engine::HeadlessRunner run(f.world, 0.02);
    std::vector<double> strikes;
    float leftmost = palm->transform().position().x;
    // Steps the world and logs a strike only on the frame where "Steal" goes from not playing to
    // playing, so a clip that lasts many frames counts once. The palm's smallest x is kept across
    // all calls.
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const bool before = hand->anim->IsPlaying("Steal");
            run.Step();
            if (!before && hand->anim->IsPlaying("Steal")) strikes.push_back(f.world.time().time);
            leftmost = std::min(leftmost, palm->transform().position().x);
        }
    };
    game->currentState = GameState::Wait;
    // 150 frames of 0.02 s make 3 s, longer than the 2 s cool-down, so a timer that struck while
    // waiting would be caught.
    watch(150);
    EXPECT_TRUE(strikes.empty());
    game->currentState = GameState::Running;
    const double start = f.world.time().time;
    // Strikes are due at about 2, 4 and 6 s; the next would come at 8 s, outside the 6.5 s window.
    // The tolerance below grows with each strike, because a frame of delay in one carries over
    // into the next.
    watch(325);  // 6.5 s
    ASSERT_EQ(strikes.size(), 3u);
    for (size_t i = 0; i < strikes.size(); ++i)
        EXPECT_NEAR(strikes[i] - start, 2.0 * (i + 1), 0.025 * (i + 1)) << "a frame late at most";
    EXPECT_LT(leftmost, -3.5f) << "the strike carries the hand across the whole track";
    game->currentState = GameState::Strategy;
    // 8 s, or four cool-downs, in which the count must stay at three.
    watch(400);
    EXPECT_EQ(strikes.size(), 3u) << "no strikes in the strategy view";
}

// An empty-handed touch must not use the saw up. The test first proves that it still sweeps at its
// proper speed, then gives the runner a card and touches it again.
TEST(Obstacles, ASawTouchedWithAnEmptyHandSlidesOnAndBreaksOnALaterTouchWithACard) {
    TrackFixture f(0);
    TrackObject o = Object(TrackObjectKind::Saw);
    o.speed = 0.5f;  // 5 units per second
    GameObject* go = f.Build(o);
    f.world.Frame(0.02);
    auto* saw = go->GetComponentInChildren<Saw>();
    f.Touch(*saw->gameObject().GetComponent<Engine::Collider>());
    EXPECT_TRUE(saw->gameObject().activeSelf());
    f.Leave();
    // It sweeps between -3.5 and 3.5: 7 units each way at 5 units per second.
    Engine::HeadlessRunner run(f.world, 0.01);
    std::vector<double> turns;
    bool left = saw->isLeft;
    float extreme = 0.0f;
    // 4 s of frames: with 1.4 s for a full crossing, at least two turns fit in wherever the saw
    // starts.
    for (int i = 0; i < 400; ++i) {
        run.Step();
        extreme = std::max(extreme, std::abs(saw->transform().position().x));
        if (saw->isLeft != left) turns.push_back(f.world.time().time);
        left = saw->isLeft;
    }
    ASSERT_GE(turns.size(), 2u);
    // The time between two turns is one full crossing, 7 / 5 = 1.4 s. The first turn alone would
    // not do, as it depends on the starting position.
    EXPECT_NEAR(turns[1] - turns[0], 1.4, 0.02);
    // The saw may pass the edge by one frame's travel before it turns, 5 * 0.01 = 0.05, with 0.001
    // more for rounding.
    EXPECT_LE(extreme, Saw::kSweepEdge + 0.051f);

    // Puts a card into the hand directly, as a child of the runner and an entry in its list,
    // without a pickup on the track.
    Card* card = f.world.CreateObject("Late", &f.runner->gameObject())->AddComponent<Card>();
    f.runner->listCard.push_back(card);
    f.Touch(*saw->gameObject().GetComponent<Engine::Collider>());
    EXPECT_FALSE(saw->gameObject().activeSelf());
    EXPECT_TRUE(f.runner->listCard.empty());
    EXPECT_FALSE(card->gameObject().activeSelf()) << "a card the saw takes is switched off";
}

// Counts a squash each time the height drops from its resting 2 to below 1.99, so the several
// frames of one squash count once. The extremes are gathered over the whole run.
TEST(Obstacles, TheBallSquashesAtEachLandingOfItsHop) {
    TrackFixture f(0);
    GameObject* go = f.Build(Object(TrackObjectKind::Ball));
    auto* ball = go->GetComponentInChildren<SphereObstacle>();
    Engine::Transform& t = ball->transform();
    Engine::HeadlessRunner run(f.world, 0.01);
    int squashes = 0;
    float flattest = 2.0f, lowest = 1.0f, widest = 2.0f;
    for (int i = 0; i < 250; ++i) {  // 2.5 s: landings at 0.8, 1.6 and 2.4 s
        const bool wasSquashed = t.localScale().y < 1.99f;
        run.Step();
        if (!wasSquashed && t.localScale().y < 1.99f) ++squashes;
        flattest = std::min(flattest, t.localScale().y);
        widest = std::max(widest, t.localScale().x);
        lowest = std::min(lowest, t.localPosition().y);
    }
    EXPECT_EQ(squashes, 3);
    // The ball loses 0.2 in height and gains 0.2 in width. The lowest centre, 0.9, is half the
    // flattened height of 1.8.
    EXPECT_NEAR(flattest, 1.8f, 1e-3f);
    EXPECT_NEAR(widest, 2.2f, 1e-3f);
    EXPECT_NEAR(lowest, 0.9f, 1e-3f);
    // Another 0.2 s brings the clock to 2.7 s, past the squash at 2.4 s and before the landing due
    // at 3.2 s.
    run.Step(20);
    EXPECT_NEAR(glm::length(t.localScale() - glm::vec3(2.0f)), 0.0f, 1e-4f) << "back to round after 0.1 s";
}

TEST(Obstacles, TheButtonOpensItsDoorsAndTheRunnerPassesWithItsCards) {
    TrackFixture f(2);
    std::vector<TrackObject> objects;
    TrackObject button = Object(TrackObjectKind::DoorButton);
    button.position = {2.5f, 0, 4};
    button.doors = {"door1", "door2"};
    objects.push_back(button);
    for (float x : {-1.5f, 1.5f}) {
        TrackObject door = Object(TrackObjectKind::Trap, TypeTrap::Door);
        door.position = {x, 0, 14};
        door.id = x < 0 ? "door1" : "door2";
        objects.push_back(door);
    }
    std::vector<GameObject*> built;
    for (const TrackObject& o : objects)
        built.push_back(f.Build(o));
    // Called after the loop, because the doors a button names must already be built before it can
    // be tied to them.
    LinkDoorButtons(f.track, objects);
    auto* opener = built[0]->GetComponent<OpenDoor>();
    ASSERT_EQ(opener->animDoorList.size(), 2u);
    f.world.Frame(0.02);
    // The centres are recorded while the doors are shut. The runner is later put on these same
    // points, where a closed door would have cost a card and the controls.
    std::vector<glm::vec3> doorCentres;
    for (size_t i = 1; i < 3; ++i) {
        auto* volume = built[i]->GetComponentInChildren<Engine::Collider>();
        doorCentres.push_back(volume->transform().TransformPoint(volume->center()));
    }

    f.Touch(*built[0]->GetComponent<Engine::Collider>());
    EXPECT_TRUE(opener->animBtn->IsPlaying("btn_btn"));
    for (const auto& door : opener->animDoorList)
        EXPECT_TRUE(door->IsPlaying("door_door"));
    f.Leave();
    // Gives the opening clips a second to carry the doors out of the way before the runner is
    // placed.
    Engine::HeadlessRunner(f.world, 0.02).RunFor(1.0);
    for (const glm::vec3& centre : doorCentres) {
        f.Place(centre);
        f.Leave();
    }
    EXPECT_EQ(f.HandSize(), 2u) << "open doors are not touched";
    EXPECT_TRUE(f.runner->isControl);
    // Still active means the doors were opened and not broken; the touch table shows that a broken
    // door is switched off.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(built[i]->GetComponentInChildren<CubeObstacle>()->gameObject().activeSelf());
}

TEST(Obstacles, ADoorButtonFindsItsDoorByIdEvenWhereAnotherObjectHasThatName) {
    // Level10 names its door "gate", the default name of its two gates.
    std::vector<std::string> errors;
    auto level = LoadLevel(KESTRUNE_CONTENT_DIR, "Level10", errors);
    ASSERT_TRUE(level.has_value()) << (errors.empty() ? "" : errors.front());
    TrackFixture f(0);
    for (const TrackObject& o : level->objects)
        f.Build(o);
    LinkDoorButtons(f.track, level->objects);
    int buttons = 0;
    for (size_t i = 0; i < f.track->childCount(); ++i) {
        // Track children of other kinds have no OpenDoor and are passed over.
        auto* button = f.track->child(i)->GetComponent<OpenDoor>();
        if (button == nullptr) continue;
        ++buttons;
        ASSERT_EQ(button->animDoorList.size(), 1u);
        // Goes from the linked animator back to the trap beneath it, which proves that the link
        // reached a real door and not another object called "gate".
        auto* door = button->animDoorList[0]->gameObject().GetComponentInChildren<CubeObstacle>();
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->typeTrap, TypeTrap::Door);
    }
    // Without this count the test would also pass if the loop had met no button at all.
    EXPECT_EQ(buttons, 1);
}

// A level of the ball, a door button with two doors and the saw (the shipped Level07 before the
// curve spread these obstacles over levels 4, 9 and 10) as the game builds it, run with the real
// runner steered through the pointer: the ball costs a card and pushes back, the button opens both
// doors so the runner passes one untouched, and the saw breaks only if it took a card.
struct LevelRun : Testing::LevelRun {
    // The folder is joined from adjacent string literals, so the macro must expand to a literal
    // and not to a variable.
    explicit LevelRun(const char* name) : Testing::LevelRun(KESTRUNE_TEST_FIXTURES "/run", name, 5) {}
};

TEST(ObstaclesInALevel, ARunThroughALevelMeetsTheBallTheDoorsAndTheSaw) {
    LevelRun s("BallDoorsSaw");
    ASSERT_NE(s.track, nullptr);
    // The lookups below use fixed positions in the object list, such as 1 for the ball and 9 for
    // the saw, so the level's size is pinned first.
    ASSERT_EQ(s.objects.size(), 12u);
    // Starting the drag moves the game into Running; the pointer press and the single step that
    // follow come before any steering.
    UiController::Instance()->OnDragStart();
    ASSERT_EQ(s.controller->currentState, GameState::Running);
    s.world.input().FeedPointerDown({270.0f, 300.0f});
    s.run.Step(1);
    PlayerController& r = s.runner();

    // The first argument is a sideways pointer offset, about 33 for each unit of x, so -50 leads
    // to -1.5 and 83 to 2.5. The second is the z to reach, set a little past the object in
    // question.
    ASSERT_TRUE(s.SteerUntil(-50.0f, 14.0f));  // x -1.5: the PlusN card at z 12
    // Measured, not assumed, since only the change matters from here on. At least one card is
    // needed for the ball to take.
    const size_t held = r.listCard.size();
    ASSERT_GE(held, 1u);
    ASSERT_TRUE(s.SteerUntil(50.0f, 26.0f));  // x 1.5: into the ball at z 24
    EXPECT_EQ(r.listCard.size(), held - 1);
    EXPECT_FALSE(s.On<SphereObstacle>(1)->gameObject().activeSelf());
    EXPECT_EQ(s.services.Plays("losecard"), 1);

    ASSERT_TRUE(s.SteerUntil(-50.0f, 36.0f));  // the Horse card at z 34
    // The card picked up here makes up for the one lost to the ball, so the same count serves for
    // the door check.
    ASSERT_EQ(r.listCard.size(), held);
    ASSERT_TRUE(s.SteerUntil(83.0f, 46.0f));  // x 2.5: the button at z 44
    EXPECT_TRUE(s.On<OpenDoor>(3)->animBtn->IsPlaying("btn_btn"));
    ASSERT_TRUE(s.SteerUntil(-50.0f, 58.0f));  // x -1.5: through the left door at z 54
    EXPECT_EQ(r.listCard.size(), held) << "an open door costs nothing";
    EXPECT_TRUE(r.isControl) << "and pushes nobody back";
    EXPECT_TRUE(s.On<CubeObstacle>(4)->gameObject().activeSelf()) << "it stands open";
    // Still the single loss from the ball, so neither the button nor the door has cost a card.
    EXPECT_EQ(s.services.Plays("losecard"), 1);

    ASSERT_TRUE(s.SteerUntil(0.0f, 70.0f));  // x 0: the Hammer card at z 64
    const size_t beforeSaw = r.listCard.size();
    ASSERT_TRUE(s.SteerUntil(0.0f, 95.0f));  // past the saw at z 92, wherever it is in its sweep
    // Adding 1 to the current size avoids subtracting from an unsigned number, which would wrap if
    // the hand were empty. With 2 cards before and 1 after, 1 + 1 == 2 marks a hit; the next check
    // allows no other loss or gain.
    const bool sawHit = r.listCard.size() + 1 == beforeSaw;
    EXPECT_TRUE(sawHit || r.listCard.size() == beforeSaw);
    EXPECT_EQ(s.On<Saw>(9)->gameObject().activeSelf(), !sawHit) << "a saw that took a card is gone";
}

}  // namespace
}  // namespace Kestrune
