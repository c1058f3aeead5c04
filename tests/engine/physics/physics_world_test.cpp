// Trigger events as game code sees them: enter and exit timing, the rigid-body rule, switching
// off inside a volume, handlers that destroy or create during dispatch, moving bodies, scaled and
// turned colliders, bad sizes, and the grid agreeing with the all-pairs broad phase in both forms
// of its vector kernels.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/random.h"

namespace Kestrune::Engine {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Strings = std::vector<std::string>;

constexpr double kStep = 0.02;  // one frame = one physics step

// The grid's kernels in each form (wide_float.h): the broad-phase tables below run both, and each
// must give exactly the events of all pairs.
constexpr VectorLanes kBothLanes[] = {VectorLanes::Sse, VectorLanes::Portable};
const char* NameOf(VectorLanes lanes) {
    return lanes == VectorLanes::Sse ? "SSE2 lanes" : "portable lanes";
}

// Records "enter other" / "exit other" as the object's components receive them.
struct Events {
    Strings lines;
    Strings Take() { return std::exchange(lines, {}); }
};

class TriggerLog : public Component {
public:
    explicit TriggerLog(Events* e = nullptr) : events(e) {}
    Events* events;
    std::function<void(Collider&)> onEnter;  // runs after recording, may change the world
    void OnTriggerEnter(Collider& other) override {
        events->lines.push_back(gameObject().name() + " enter " + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        events->lines.push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

struct Scene {
    World world;
    Events events;
    PhysicsWorld& physics = world.Get<PhysicsWorld>();

    GameObject* Sphere(const std::string& name, glm::vec3 at, float radius, bool trigger, bool body) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<TriggerLog>(&events);
        go->AddComponent<SphereCollider>(radius)->SetTrigger(trigger);
        if (body) go->AddComponent<RigidBody>();
        return go;
    }
    Strings Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kStep);
        return events.Take();
    }
};

TEST(PhysicsTriggers, EnterTheStepTheyMeetExitTheStepTheyPart) {
    Scene s;
    s.Sphere("zone", {0, 0, 0}, 1, true, false);
    GameObject* runner = s.Sphere("runner", {-3.5f, 0, 0}, 0.5f, false, true);
    runner->GetComponent<RigidBody>()->velocity = {50, 0, 0};  // 1 m per step

    EXPECT_EQ(s.Step(), Strings{});                                            // at -2.5: a gap of 1
    EXPECT_EQ(s.Step(), (Strings{"zone enter runner", "runner enter zone"}));  // -1.5: touching
    EXPECT_EQ(s.Step(3), Strings{});                                           // inside, no repeats
    EXPECT_EQ(s.Step(), (Strings{"zone exit runner", "runner exit zone"}));    // 2.5: apart
    EXPECT_EQ(s.Step(3), Strings{});
}

TEST(PhysicsTriggers, ReportOnlyWithATriggerAndABody) {
    struct Case {
        bool triggerA, bodyA, triggerB, bodyB;
        bool reports;
    };
    const Case cases[] = {
        {true, false, true, false, false},  // two static triggers
        {false, true, false, true, false},  // two solid bodies: no trigger
        {true, false, false, true, true},   // a volume and a moving body
        {true, true, true, true, true},     // two moving triggers
        {false, false, true, true, true},   // a static solid and a moving trigger
    };
    for (const Case& c : cases) {
        Scene s;
        s.Sphere("a", {0, 0, 0}, 1, c.triggerA, c.bodyA);
        s.Sphere("b", {1, 0, 0}, 1, c.triggerB, c.bodyB);
        EXPECT_EQ(s.Step().size(), c.reports ? 2u : 0u)
            << "trigger " << c.triggerA << "/" << c.triggerB << ", body " << c.bodyA << "/" << c.bodyB;
    }
}

TEST(PhysicsTriggers, BodyOnAnAncestorCountsAndItsOwnPartsNeverPair) {
    Scene s;
    GameObject* unit = s.world.CreateObject("unit");
    unit->AddComponent<RigidBody>();
    GameObject* part = s.world.CreateObject("part", unit);
    part->AddComponent<TriggerLog>(&s.events);
    part->AddComponent<BoxCollider>();
    GameObject* hand = s.world.CreateObject("hand", unit);
    hand->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);  // overlaps the part: same body
    s.Sphere("zone", {0, 0, 0.5f}, 1, true, false);
    // The part and the hand have the body of their parent; the two never pair with each other.
    EXPECT_EQ(s.Step(), (Strings{"part enter zone", "zone enter part", "zone enter hand"}));
}

TEST(PhysicsTriggers, SwitchingOffInsideDropsThePairAndOnAgainEntersFresh) {
    enum class How { Collider, Object, Parent };
    for (How how : {How::Collider, How::Object, How::Parent}) {
        Scene s;
        s.Sphere("zone", {0, 0, 0}, 2, true, false);
        GameObject* holder = s.world.CreateObject("holder");
        GameObject* runner = s.world.CreateObject("runner", holder);
        runner->AddComponent<TriggerLog>(&s.events);
        auto* collider = runner->AddComponent<SphereCollider>(0.5f);
        runner->AddComponent<RigidBody>();
        ASSERT_EQ(s.Step().size(), 2u);
        auto set = [&](bool on) {
            if (how == How::Collider) collider->SetEnabled(on);
            if (how == How::Object) runner->SetActive(on);
            if (how == How::Parent) holder->SetActive(on);
        };
        set(false);
        EXPECT_EQ(s.Step(2), Strings{})
            << "no exit for a switched-off collider (case " << static_cast<int>(how) << ")";
        set(true);
        EXPECT_EQ(s.Step(), (Strings{"zone enter runner", "runner enter zone"})) << static_cast<int>(how);
        EXPECT_EQ(s.Step(), Strings{});
    }
}

TEST(PhysicsTriggers, DestroyedColliderOrObjectLeavesWithoutExit) {
    Scene s;
    s.Sphere("zone", {0, 0, 0}, 2, true, false);
    GameObject* a = s.Sphere("a", {0.5f, 0, 0}, 0.5f, false, true);
    GameObject* b = s.Sphere("b", {-0.5f, 0, 0}, 0.5f, false, true);
    ASSERT_EQ(s.Step().size(), 4u);
    s.world.Destroy(a->GetComponent<SphereCollider>());
    s.world.Destroy(b);
    s.Step();  // destruction happens at the end of this frame
    EXPECT_EQ(s.Step(3), Strings{});
    EXPECT_EQ(s.physics.colliderCount(), 1u);
}

TEST(PhysicsTriggers, RemovingTheBodyEndsItsPairsWithAnExit) {
    Scene s;
    s.Sphere("zone", {0, 0, 0}, 2, true, false);
    GameObject* runner = s.Sphere("runner", {0, 0, 0}, 0.5f, false, true);
    ASSERT_EQ(s.Step().size(), 2u);
    s.world.Destroy(runner->GetComponent<RigidBody>());
    s.Step();
    EXPECT_EQ(s.Step(), (Strings{"zone exit runner", "runner exit zone"}));
    EXPECT_EQ(s.physics.bodyCount(), 0u);
}

TEST(PhysicsTriggers, HandlersMayDestroySwitchOffAndCreateDuringDispatch) {
    Scene s;
    // A mine that blows up the first thing that enters it, switches the second one off and spawns
    // a new volume on the spot.
    GameObject* mine = s.Sphere("mine", {0, 0, 0}, 1, true, false);
    int spawned = 0;
    mine->GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
        if (other.gameObject().name() == "first") {
            s.world.Destroy(&other.gameObject());
        } else if (other.gameObject().name() == "second") {
            other.SetEnabled(false);
            s.Sphere("spawned", {0, 0, 0}, 1, true, false);
            ++spawned;
        }
    };
    s.Sphere("first", {0.5f, 0, 0}, 0.5f, false, true);
    s.Sphere("second", {-0.5f, 0, 0}, 0.5f, false, true);
    const Strings first = s.Step();
    // "first" was destroyed by the mine's handler before its own turn; "second" lost its collider.
    EXPECT_EQ(first, (Strings{"mine enter first", "mine enter second"}));
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(s.Step(3), Strings{}) << "nothing for the destroyed or switched-off ones";
    EXPECT_EQ(s.world.Find("first"), nullptr);
}

TEST(PhysicsTriggers, DisabledComponentsHearTooAndTheTriggerFlagCountsEachStep) {
    Scene s;
    GameObject* zone = s.Sphere("zone", {0, 0, 0}, 1, false, false);
    zone->GetComponent<TriggerLog>()->SetEnabled(false);  // so that it could switch itself on
    s.Sphere("runner", {0, 0, 0}, 1, false, true);
    EXPECT_EQ(s.Step(), Strings{}) << "no trigger yet";
    zone->GetComponent<SphereCollider>()->SetTrigger(true);
    EXPECT_EQ(s.Step(), (Strings{"zone enter runner", "runner enter zone"}));
    zone->GetComponent<SphereCollider>()->SetTrigger(false);
    EXPECT_EQ(s.Step(), (Strings{"zone exit runner", "runner exit zone"}));
}

TEST(PhysicsTriggers, ExceptionInAHandlerIsLoggedAndTheOthersStillRun) {
    Scene s;
    LogCapture log;
    GameObject* zone = s.Sphere("zone", {0, 0, 0}, 1, true, false);
    zone->GetComponent<TriggerLog>()->onEnter = [](Collider&) { throw std::runtime_error("boom"); };
    s.Sphere("runner", {0, 0, 0}, 1, false, true);
    EXPECT_EQ(s.Step(), (Strings{"zone enter runner", "runner enter zone"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "OnTriggerEnter"), 1);
}

// A listener that overrides only the exit hook, and one that inherits its hooks.
class ExitOnly : public Component {
public:
    explicit ExitOnly(Events* e = nullptr) : events(e) {}
    Events* events;
    void OnTriggerExit(Collider& other) override {
        events->lines.push_back(gameObject().name() + " exit only " + other.gameObject().name());
    }
};
class DerivedLog : public TriggerLog {};

TEST(PhysicsTriggers, OnlyListenersHearAndOneGainedOnTheWayHearsAtOnce) {
    // The types that override a trigger hook are the listeners; colliders (whose own hooks are
    // final and empty) and bodies are not.
    static_assert(TriggerHooksOf<TriggerLog>() == (kHearsEnter | kHearsExit) &&
                  TriggerHooksOf<ExitOnly>() == kHearsExit &&
                  TriggerHooksOf<DerivedLog>() == (kHearsEnter | kHearsExit));
    static_assert(TriggerHooksOf<SphereCollider>() == 0 && TriggerHooksOf<BoxCollider>() == 0 &&
                  TriggerHooksOf<CapsuleCollider>() == 0 && TriggerHooksOf<RigidBody>() == 0 &&
                  TriggerHooksOf<Component>() == 0);

    // Physics remembers which objects have no listener; an object that gains one, between steps
    // or from the other side's handler in the middle of an event, hears from then on, and an
    // Instantiate copy of a listening object hears from its first step.
    Scene s;
    GameObject* zone = s.Sphere("zone", {0, 0, 0}, 1, true, false);
    GameObject* deaf = s.world.CreateObject("deaf");
    deaf->AddComponent<SphereCollider>(0.5f);
    deaf->AddComponent<RigidBody>();
    EXPECT_EQ(s.Step(), Strings{"zone enter deaf"});

    deaf->AddComponent<TriggerLog>(&s.events);
    deaf->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(s.Step(), (Strings{"zone exit deaf", "deaf exit zone"})) << "added between steps";

    GameObject* late = s.world.CreateObject("late");
    late->transform().SetPosition({-5, 0, 0});
    late->AddComponent<SphereCollider>(0.5f);
    late->AddComponent<RigidBody>();
    zone->GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
        if (other.gameObject().GetComponent<TriggerLog>() == nullptr)
            other.gameObject().AddComponent<TriggerLog>(&s.events);
    };
    EXPECT_EQ(s.Step(), Strings{});
    late->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(s.Step(), (Strings{"zone enter late", "late enter zone"})) << "added by the zone's handler";
    zone->GetComponent<TriggerLog>()->onEnter = nullptr;

    GameObject* copy = s.world.Instantiate(*deaf, glm::vec3(0.5f, 0, 0), glm::quat(1, 0, 0, 0));
    copy->SetName("copy");
    EXPECT_EQ(s.Step(), (Strings{"zone enter copy", "copy enter zone"})) << "an Instantiate copy";

    s.world.Destroy(copy->GetComponent<TriggerLog>());
    s.Step();  // the listener goes at the end of this frame
    copy->AddComponent<ExitOnly>(&s.events);
    copy->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(s.Step(), (Strings{"zone exit copy", "copy exit only zone"}))
        << "the listener removed, one for exits added";
    copy->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(s.Step(), Strings{"zone enter copy"}) << "heard on the exit hook only";
}

TEST(PhysicsBodies, VelocityAndAngularVelocityMoveTheObjectKinematicStays) {
    World world;
    GameObject* moving = world.CreateObject("moving");
    auto* body = moving->AddComponent<RigidBody>();
    body->velocity = {1, 0, 2};                           // m/s
    body->angularVelocity = {0, glm::radians(90.0f), 0};  // a quarter turn per second
    GameObject* still = world.CreateObject("still");
    auto* kinematic = still->AddComponent<RigidBody>();
    kinematic->velocity = {5, 0, 0};
    kinematic->isKinematic = true;
    for (int i = 0; i < 50; ++i)
        world.Frame(kStep);  // one second
    EXPECT_NEAR(glm::length(moving->transform().position() - glm::vec3(1, 0, 2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(moving->transform().forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(still->transform().position(), glm::vec3(0));
}

// A moving body's collider follows it while colliders and bodies come and go around it: a
// second body on its object, its collider replaced, and the body before it in the world's list
// removed. Each freed handle is then taken by a collider without a body that overlaps the
// bodiless zone: a body that still named that handle would lend the collider its body, and the
// two would pair.
TEST(PhysicsBodies, ABodysColliderFollowsItWhileRegistrationsChange) {
    Scene s;
    GameObject* earlier = s.world.CreateObject("earlier");
    earlier->AddComponent<RigidBody>();
    GameObject* runner = s.world.CreateObject("runner");
    runner->AddComponent<TriggerLog>(&s.events);
    SphereCollider* collider = runner->AddComponent<SphereCollider>(0.25f);
    auto* body = runner->AddComponent<RigidBody>();
    body->velocity = {5, 0, 0};                      // 0.1 m a step
    s.Sphere("zone", {3, 0, 0}, 0.5f, true, false);  // met from x = 2.25 on: the 23rd step
    auto runnerX = [&] { return runner->transform().position().x; };
    // Replaces the runner's collider; its handle goes to a new bodiless collider in the zone.
    auto replaceCollider = [&](const std::string& taker, float z) {
        s.world.Destroy(collider);
        s.Step(2);  // gone at the end of the first frame, its handle free after the second
        GameObject* other = s.world.CreateObject(taker);
        other->transform().SetPosition({3, 0, z});
        other->AddComponent<TriggerLog>(&s.events);
        other->AddComponent<SphereCollider>(0.25f);
        EXPECT_EQ(s.Step(), Strings{}) << taker << " does not take the runner's body";
        collider = runner->AddComponent<SphereCollider>(0.25f);
    };

    s.Step(3);
    auto* second = runner->AddComponent<RigidBody>();  // two bodies on one object
    s.Step(2);
    s.world.Destroy(second);
    replaceCollider("other", 0.25f);
    s.Step();
    s.world.Destroy(earlier);  // the runner's body moves up in the world's list
    s.Step();
    replaceCollider("another", -0.25f);
    ASSERT_NEAR(runnerX(), 1.3f, 1e-4f);
    EXPECT_EQ(s.Step(9), Strings{}) << "the other colliders never pair with the zone";
    EXPECT_EQ(s.Step(), (Strings{"zone enter runner", "runner enter zone"})) << "at x = " << runnerX();
    EXPECT_NEAR(runnerX(), 2.3f, 1e-4f);
}

TEST(PhysicsColliders, ScaleRotationAndRuntimeSizesShapeTheVolume) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> setUp;  // on an object with a box trigger 1x1x1 at the origin
        glm::vec3 probe;                         // a small moving sphere placed here
        bool inside;
    };
    const Case cases[] = {
        {"unscaled, probe beyond", [](GameObject&) {}, {0, 0, 1.2f}, false},
        {"scaled by 3 on Z",
         [](GameObject& go) {
             go.transform().SetLocalScale({1, 1, 3});
         },
         {0, 0, 1.2f},
         true},
        {"turned 90 degrees with its long side",
         [](GameObject& go) {
             go.GetComponent<BoxCollider>()->SetSize({3, 1, 1});
             go.transform().SetLocalEulerAngles({0, 90, 0});
         },
         {0, 0, 1.2f},
         true},
        {"parent scale applies",
         [](GameObject& go) {
             GameObject* parent = World::Current()->CreateObject("parent");
             parent->transform().SetLocalScale({3, 3, 3});
             go.SetParent(parent, false);
         },
         {0, 0, 1.2f},
         true},
        {"centre moved away",
         [](GameObject& go) {
             go.GetComponent<BoxCollider>()->SetCenter({0, 0, -2});
         },
         {0, 0, 0},
         false},
        {"scaled to zero: a point, still met at its place",
         [](GameObject& go) {
             go.transform().SetLocalScale({0, 0, 0});
         },
         {0, 0, 0},
         true},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* box = s.world.CreateObject("box");
        box->AddComponent<TriggerLog>(&s.events);
        box->AddComponent<BoxCollider>()->SetTrigger(true);
        c.setUp(*box);
        s.Sphere("probe", c.probe, 0.05f, false, true);
        EXPECT_EQ(s.Step().size(), c.inside ? 2u : 0u) << c.what;
    }
}

TEST(PhysicsColliders, ChangesAfterACarriedPartOnlyMovedStillReshapeIt) {
    // A long bar (4 m along its X) on a part of a carrier, beside a ball 1.5 m along Z. The
    // carrier first only moves, away and back (the bar's shape is only placed anew), then one
    // change of a case, after which the bar reaches the ball, or stays clear of it.
    struct Case {
        const char* what;
        std::function<void(GameObject& carrier, BoxCollider& bar)> change;
        bool reaches;
    };
    const Case cases[] = {
        {"nothing changes", [](GameObject&, BoxCollider&) {}, false},
        {"the carrier moves",
         [](GameObject& carrier, BoxCollider&) {
             carrier.transform().SetPosition({0, 0, 1.5f});
         },
         true},
        {"the carrier turns",
         [](GameObject& carrier, BoxCollider&) {
             carrier.transform().SetLocalEulerAngles({0, 90, 0});
         },
         true},
        {"the carrier turns a hair",
         [](GameObject& carrier, BoxCollider&) {
             carrier.transform().SetLocalEulerAngles({0, 1e-3f, 0});
         },
         false},
        {"the carrier stretches",
         [](GameObject& carrier, BoxCollider&) {
             carrier.transform().SetLocalScale({1, 1, 16});
         },
         true},
        {"the bar grows",
         [](GameObject&, BoxCollider& bar) {
             bar.SetSize({4, 0.2f, 3.2f});
         },
         true},
        {"the bar's centre moves",
         [](GameObject&, BoxCollider& bar) {
             bar.SetCenter({0, 0, 1.5f});
         },
         true},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* carrier = s.world.CreateObject("carrier");
        carrier->AddComponent<RigidBody>()->isKinematic = true;
        GameObject* part = s.world.CreateObject("bar", carrier);
        part->AddComponent<TriggerLog>(&s.events);
        auto* bar = part->AddComponent<BoxCollider>(glm::vec3(4, 0.2f, 0.2f));
        bar->SetTrigger(true);
        s.Sphere("ball", {0, 0, 1.5f}, 0.25f, false, false);
        EXPECT_EQ(s.Step(), Strings{}) << c.what;
        carrier->transform().SetPosition({0, 0, -3});
        EXPECT_EQ(s.Step(), Strings{}) << c.what;
        carrier->transform().SetPosition({0, 0, 0});
        EXPECT_EQ(s.Step(), Strings{}) << c.what;
        c.change(*carrier, *bar);
        EXPECT_EQ(s.Step(), c.reaches ? (Strings{"bar enter ball", "ball enter bar"}) : Strings{}) << c.what;
    }
}

TEST(PhysicsColliders, MovedToAPlaceThatIsNotANumberLaterIsLeftOutUntilBack) {
    // A stone that met the zone is moved (not turned) to a non-finite place, and back.
    Scene s;
    LogCapture log;
    s.Sphere("zone", {0, 0, 0}, 1, true, true);
    GameObject* stone = s.Sphere("stone", {0.5f, 0, 0}, 0.5f, false, false);
    EXPECT_EQ(s.Step(), (Strings{"zone enter stone", "stone enter zone"}));
    stone->transform().SetPosition({0.5f, std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(s.Step(2), Strings{}) << "left out without an exit";
    EXPECT_EQ(log.Count(LogLevel::Warning, "'stone'"), 1);
    stone->transform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(s.Step(), (Strings{"zone enter stone", "stone enter zone"})) << "back: a fresh enter";
}

TEST(PhysicsColliders, CapsuleGrownAtRunTimeReachesFurther) {
    Scene s;
    GameObject* unit = s.world.CreateObject("unit");
    unit->AddComponent<TriggerLog>(&s.events);
    auto* capsule = unit->AddComponent<CapsuleCollider>(0.5f, 2.0f);
    capsule->SetTrigger(true);
    s.Sphere("probe", {0.9f, 1.0f, 0}, 0.1f, false, true);
    EXPECT_EQ(s.Step(), Strings{});
    capsule->SetRadius(0.5f * 12 / 7);
    capsule->SetHeight(2.0f * 12 / 7);
    EXPECT_EQ(s.Step(), (Strings{"unit enter probe", "probe enter unit"}));
}

TEST(PhysicsColliders, BadSizesAndPositionsAreLeftOutWithOneWarning) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> spoil;
    };
    const Case cases[] = {
        {"zero radius", [](GameObject& go) { go.GetComponent<SphereCollider>()->SetRadius(0); }},
        {"negative radius", [](GameObject& go) { go.GetComponent<SphereCollider>()->SetRadius(-1); }},
        {"NaN radius", [](GameObject& go) { go.GetComponent<SphereCollider>()->SetRadius(std::nanf("")); }},
        {"NaN position",
         [](GameObject& go) {
             go.transform().SetPosition({std::nanf(""), 0, 0});
         }},
        {"NaN velocity",
         [](GameObject& go) {
             go.GetComponent<RigidBody>()->velocity = {0, std::nanf(""), 0};
         }},
    };
    for (const Case& c : cases) {
        Scene s;
        LogCapture log;
        s.Sphere("zone", {0, 0, 0}, 2, true, false);
        GameObject* bad = s.Sphere("bad", {3, 0, 0}, 0.5f, false, true);
        GameObject* good = s.Sphere("good", {3, 0, 0}, 0.5f, false, true);
        good->GetComponent<RigidBody>()->velocity = {-50, 0, 0};
        bad->GetComponent<RigidBody>()->velocity = {-50, 0, 0};
        c.spoil(*bad);
        const Strings events = s.Step(5);
        EXPECT_EQ(std::count(events.begin(), events.end(), "good enter zone"), 1) << c.what;
        EXPECT_EQ(std::count(events.begin(), events.end(), "bad enter zone"), 0) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning, "'bad'"), 1) << c.what << ": one warning, naming the object";
        EXPECT_TRUE(std::isfinite(good->transform().position().x)) << c.what;
    }
}

TEST(PhysicsBroadPhase, AKnotOfOverlapsEntersInPairOrderOnceAndStaysQuiet) {
    // A hundred and twenty balls of radius 0.5 at random points of a 0.3 m lattice in a knot of
    // a few cells: each ball overlaps dozens of others, and its pairs come out of the grid from
    // several cells in no particular order. The enters of the first step are the pairs nearer
    // than 1 m (on the lattice a distance is either at most 0.995 or at least 1.039), in the
    // order of the pairs (the earlier collider first, then its partners in order, each pair told
    // to both sides); a second step, with nothing moved, sends nothing.
    Platform::Random rng(5);
    constexpr int kBalls = 120;
    std::vector<glm::ivec3> at;
    for (int i = 0; i < kBalls; ++i)
        at.emplace_back(rng.Range(0, 6), rng.Range(0, 2), rng.Range(0, 6));
    Strings expected;
    for (int a = 0; a < kBalls; ++a) {
        for (int b = a + 1; b < kBalls; ++b) {
            const glm::ivec3 d = at[a] - at[b];
            if (d.x * d.x + d.y * d.y + d.z * d.z > 11) continue;  // 0.3 * sqrt(12) = 1.039 apart
            expected.push_back(fmt::format("b{:03} enter b{:03}", a, b));
            expected.push_back(fmt::format("b{:03} enter b{:03}", b, a));
        }
    }
    ASSERT_GT(expected.size(), 2000u) << "the knot should be crowded";
    for (const VectorLanes lanes : kBothLanes) {
        Scene s;
        s.physics.SetVectorLanes(lanes);
        for (int i = 0; i < kBalls; ++i)
            s.Sphere(fmt::format("b{:03}", i), glm::vec3(at[i]) * 0.3f, 0.5f, true, true);
        EXPECT_EQ(s.Step(), expected) << NameOf(lanes);
        EXPECT_EQ(s.Step(), Strings{}) << NameOf(lanes);
    }
}

TEST(PhysicsBroadPhase, GridFindsExactlyThePairsOfAllPairs) {
    // A crowded random scene of every shape, sizes from a grain to a ground-wide volume, stepped
    // with the grid and with all pairs: the same events in the same order, step after step. The
    // grid runs as a dense table, as hashed buckets (a second crowd far away), with a cell size
    // smaller than most colliders (so most are listed as large) and as a dense table of cells that
    // hold a collider or two (too few for the crowded sweep), each in both vector forms.
    struct Setup {
        const char* what;
        BroadPhase phase;
        float farCrowd;  // metres along X of a second crowd, 0 for none
        float cellSize;  // 0: automatic
    };
    auto run = [](const Setup& setup, VectorLanes lanes) {
        Scene s;
        s.physics.SetBroadPhase(setup.phase);
        s.physics.SetCellSize(setup.cellSize);
        s.physics.SetVectorLanes(lanes);
        Platform::Random rng(7);
        for (int i = 0; i < 300; ++i) {
            GameObject* go = s.world.CreateObject(fmt::format("n{}", i));
            const float offset = (setup.farCrowd > 0 && i % 2 == 1) ? setup.farCrowd : 0.0f;
            go->transform().SetPosition(
                {offset + rng.Range(-20.0f, 20.0f), rng.Range(-1.0f, 1.0f), rng.Range(-20.0f, 20.0f)});
            go->transform().SetLocalEulerAngles({rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), 0});
            go->AddComponent<TriggerLog>(&s.events);
            const int kind = i % 3;
            Collider* c = nullptr;
            if (kind == 0) c = go->AddComponent<BoxCollider>(glm::vec3(rng.Range(0.1f, 3.0f)));
            if (kind == 1) c = go->AddComponent<SphereCollider>(rng.Range(0.05f, 1.5f));
            if (kind == 2)
                c = go->AddComponent<CapsuleCollider>(rng.Range(0.1f, 1.0f), rng.Range(0.5f, 4.0f));
            c->SetTrigger(i % 2 == 0);
            if (i % 4 != 3)
                go->AddComponent<RigidBody>()->velocity = {rng.Range(-20.0f, 20.0f), 0,
                                                           rng.Range(-20.0f, 20.0f)};
        }
        GameObject* ground = s.world.CreateObject("ground");
        ground->AddComponent<TriggerLog>(&s.events);
        ground->AddComponent<BoxCollider>(glm::vec3(200, 0.1f, 200))->SetTrigger(true);
        Strings all;
        for (int step = 0; step < 20; ++step) {
            for (auto& line : s.Step())
                all.push_back(fmt::format("{} {}", step, line));
        }
        return all;
    };
    const Setup setups[] = {
        {"dense grid", BroadPhase::Grid, 0, 0},
        {"hashed grid", BroadPhase::Grid, 1.0e5f, 0},
        {"small cells", BroadPhase::Grid, 0, 0.3f},
        {"few per cell", BroadPhase::Grid, 0, 1.6f},
    };
    for (const Setup& setup : setups) {
        const Strings allPairs =
            run({"all pairs", BroadPhase::AllPairs, setup.farCrowd, 0}, VectorLanes::Sse);
        EXPECT_GT(allPairs.size(), 300u)
            << setup.what << ": the scene should be crowded enough to mean something";
        for (const VectorLanes lanes : kBothLanes) {
            EXPECT_EQ(run(setup, lanes), allPairs) << setup.what << ", " << NameOf(lanes);
        }
    }
}

}  // namespace
}  // namespace Kestrune::Engine

namespace Kestrune::Engine {
namespace {

TEST(PhysicsBroadPhase, UprightCrowdMatchesAllPairs) {
    // The battlefield case the grid decides from its compact copies: upright capsules and balls,
    // crowded, walking, several colliders on one body (never paired with each other), two
    // colliders on one object without a body, kinematic and body-less units, and pairs placed at
    // exact contact (straight and diagonal), where the rounding of bounds and distances decides.
    auto run = [](BroadPhase phase, VectorLanes lanes) {
        Scene s;
        s.physics.SetBroadPhase(phase);
        s.physics.SetVectorLanes(lanes);
        Platform::Random rng(11);
        for (int i = 0; i < 400; ++i) {
            GameObject* go = s.world.CreateObject(fmt::format("u{}", i));
            go->transform().SetPosition(
                {rng.Range(-8.0f, 8.0f), rng.Range(-0.5f, 0.5f), rng.Range(-8.0f, 8.0f)});
            go->AddComponent<TriggerLog>(&s.events);
            go->AddComponent<CapsuleCollider>(rng.Range(0.2f, 0.4f), rng.Range(0.5f, 2.0f))
                ->SetTrigger(i % 5 != 0);
            if (i % 6 == 0) {
                GameObject* part = s.world.CreateObject(fmt::format("u{}.part", i), go);
                part->transform().SetLocalPosition({0.3f, 0.2f, 0});
                part->AddComponent<TriggerLog>(&s.events);
                part->AddComponent<SphereCollider>(0.25f)->SetTrigger(true);
            }
            if (i % 10 == 1)
                go->AddComponent<SphereCollider>(0.3f)->SetTrigger(true);  // second collider, same object
            if (i % 7 != 3) {
                auto* body = go->AddComponent<RigidBody>();
                body->velocity = {rng.Range(-4.0f, 4.0f), 0, rng.Range(-4.0f, 4.0f)};
                body->isKinematic = i % 9 == 0;
            }
        }
        // Static pairs at exact contact: along X, and along a diagonal at a distance that rounds
        // to just inside and just outside the touching tolerance; last, a gap inside the
        // tolerance along X and along Y, each way round, where the bounds apart decide.
        const float d = 1.0f / std::sqrt(2.0f), g = 1.0f + 6e-6f;
        const glm::vec3 apart[] = {{1.0f, 0, 0},
                                   {d, 0, d},
                                   {d * (1 + 2e-6f), 0, d * (1 + 2e-6f)},
                                   {d * (1 + 2e-5f), 0, d * (1 + 2e-5f)},
                                   {g, 0, 0},
                                   {0, g, 0},
                                   {-g, 0, 0},
                                   {0, -g, 0}};
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 at{-7.0f + 3.5f * static_cast<float>(k), 0, 9.5f};  // beside the crowd
            s.Sphere(fmt::format("c{}a", k), at, 0.5f, true, true);
            s.Sphere(fmt::format("c{}b", k), at + apart[k], 0.5f, false, true);
        }
        Strings all;
        for (int step = 0; step < 30; ++step) {
            for (auto& line : s.Step())
                all.push_back(fmt::format("{} {}", step, line));
        }
        return all;
    };
    const Strings grid = run(BroadPhase::Grid, VectorLanes::Sse);
    EXPECT_GT(grid.size(), 1000u) << "the crowd should meet often";
    EXPECT_EQ(grid, run(BroadPhase::AllPairs, VectorLanes::Sse));
    EXPECT_EQ(run(BroadPhase::Grid, VectorLanes::Portable), grid) << NameOf(VectorLanes::Portable);
    for (const char* pair : {"0 c0a enter c0b", "0 c1a enter c1b", "0 c2a enter c2b"}) {
        EXPECT_NE(std::find(grid.begin(), grid.end(), pair), grid.end()) << pair << ": touching counts";
    }
    EXPECT_EQ(std::find(grid.begin(), grid.end(), "0 c3a enter c3b"), grid.end())
        << "a gap of 2e-5 m is apart";
}

}  // namespace
}  // namespace Kestrune::Engine
