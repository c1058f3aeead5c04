// Lifecycle order, activation, destruction and references of the engine core.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/headless_runner.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "platform/log.h"
#include "support/spy.h"

namespace Kestrune::Engine {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Testing::Journal;
using Testing::Spy;
using Strings = std::vector<std::string>;

constexpr double kFrame = 0.02;  // one physics step per frame at time scale 1

// The journal is declared before the world, here and in the tests below, so that the world goes
// first on the way out and the spies' pointers to the journal stay good to the end.
TEST(WorldLifecycle, AwakeEnableStartThenUpdatesInFrameOrder) {
    Journal j;
    World world;
    world.CreateObject("a")->AddComponent<Spy>(&j);
    EXPECT_EQ(j.Of("a"), (Strings{"Awake", "OnEnable"}));  // at once, on an active object

    world.Frame(kFrame);
    EXPECT_EQ(j.Of("a"), (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}))
        << "FixedUpdate only runs once a component has started";
    // By now the component has started, so the physics step due in this frame reaches it, ahead of
    // Update.
    world.Frame(kFrame);
    EXPECT_EQ(j.Of("a"), (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate",
                                  "Update", "LateUpdate"}));
}

// Makes a new object with a spy during its first Update.
class Spawner : public Component {
public:
    explicit Spawner(Journal* j = nullptr) : journal(j) {}
    Journal* journal;
    bool done = false;
    void Update() override {
        // Without the flag every frame would add another object with the same name, and the
        // journal would mix their calls.
        if (done) return;
        done = true;
        World::Current()->CreateObject("spawned")->AddComponent<Spy>(journal);
    }
};

TEST(WorldLifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Journal j;
    World world;
    world.CreateObject("spawner")->AddComponent<Spawner>(&j);
    world.Frame(kFrame);
    // Awake and OnEnable run inside AddComponent; Start waits, so an object made in the middle of
    // Update gets neither Update nor LateUpdate in that frame.
    EXPECT_EQ(j.Of("spawned"), (Strings{"Awake", "OnEnable"}));
    world.Frame(kFrame);
    EXPECT_EQ(j.Of("spawned"), (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(WorldLifecycle, InactiveObjectWaitsForItsFirstActivation) {
    Journal j;
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("child", parent);
    // Under an inactive parent even Awake is held back, although the child's own switch is on.
    child->AddComponent<Spy>(&j);
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_TRUE(j.calls.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(j.Of("child"), (Strings{"Awake", "OnEnable"}));
    world.Frame(kFrame);
    // Off and on again with no frame between: both hooks are called by SetActive itself, not
    // collected for the next frame.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j.Of("child"),
              (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnEnable"}))
        << "Awake and Start run once; OnEnable/OnDisable on every switch";
}

TEST(WorldLifecycle, DisabledComponentIsAwakeButNeverUpdated) {
    Journal j;
    World world;
    GameObject* go = world.CreateObject("a");
    go->SetActive(false);
    Spy* spy = go->AddComponent<Spy>(&j);
    // The object is inactive while the component is added and switched off, so no OnEnable can
    // slip in at AddComponent; activation then brings Awake alone.
    spy->SetEnabled(false);
    go->SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(j.Of("a"), (Strings{"Awake"}));
    spy->SetEnabled(true);
    world.Frame(kFrame);
    EXPECT_EQ(j.Of("a"), (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(WorldDestruction, HappensAtTheEndOfTheFrameAndRefsReadNullAfter) {
    Journal j;
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->AddComponent<Spy>(&j);
    GameObject* child = world.CreateObject("child", parent);
    Spy* childSpy = child->AddComponent<Spy>(&j);
    Ref<GameObject> parentRef = parent;
    Ref<Spy> childSpyRef = childSpy;
    world.Frame(kFrame);
    // Drops the calls of the first frame, so the lists below hold the frame of destruction alone.
    j.calls.clear();

    // Destroy marks the object; it still gets every loop hook of the coming frame, and OnDisable
    // and OnDestroy follow after LateUpdate. The second call must not make these run twice.
    world.Destroy(parent);
    world.Destroy(parent);  // twice is harmless
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parent->destroyPending());
    world.Frame(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childSpyRef) << "children go with their parent";
    EXPECT_EQ(j.Of("parent"), (Strings{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(j.Of("child"), (Strings{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_TRUE(world.scenes().active().rootObjects().empty());

    // A new object may reuse the slot; the old reference must not see it.
    GameObject* next = world.CreateObject("next");
    // The same index shows that the slot was reused, so a reference that compared the index alone
    // would now find "next".
    EXPECT_EQ(next->id().index, parentRef.objectId().index);
    EXPECT_FALSE(parentRef);
}

TEST(WorldDestruction, AfterADelayOfGameTime) {
    World world;
    HeadlessRunner runner(world, 0.1);
    Ref<GameObject> doomed = world.CreateObject("doomed");
    // Five steps of 0.1 s make up the delay. Four run first, the ten at time scale 0 add nothing,
    // and the single step after them completes 0.5 s and removes the object.
    world.Destroy(doomed.Get(), 0.5f);
    runner.Step(4);
    EXPECT_TRUE(doomed);
    world.time().timeScale = 0.0f;
    runner.Step(10);
    EXPECT_TRUE(doomed) << "game time stands still at time scale 0";
    world.time().timeScale = 1.0f;
    runner.Step(1);
    EXPECT_FALSE(doomed);
}

// Without a renderer nobody draws the interface list, so a long headless run must not let it grow.
TEST(HeadlessRun, KeepsOnlyTheLastFramesInterfaceCommands) {
    struct Label : Component {
        void Update() override {
            gameObject().world().Get<RenderRegistry>().ui().AddRect({{0, 0}, {1, 1}}, glm::vec4(1.0f));
        }
    };
    World world;
    world.CreateObject("label")->AddComponent<Label>();
    HeadlessRunner(world).Step(50);
    EXPECT_EQ(world.Get<RenderRegistry>().ui().commands().size(), 1u);
}

// What the component beside a removed one relies on: its reference reads null at once, and
// resolving it touches nothing that was freed (a unit resolves its body through rb every step).
class Beside : public Component {
public:
    Ref<Spy> spy;
};

TEST(WorldDestruction, ComponentAloneLeavesItsObjectAndTheRefsBesideItReadNull) {
    Journal j;
    World world;
    GameObject* go = world.CreateObject("a");
    Spy* spy = go->AddComponent<Spy>(&j);
    auto* beside = go->AddComponent<Beside>();
    beside->spy = spy;
    world.Frame(kFrame);
    ASSERT_EQ(beside->spy.Get(), spy);
    world.Destroy(spy);
    world.Frame(kFrame);
    EXPECT_EQ(beside->spy.Get(), nullptr) << "a pointer it kept to the spy would now dangle";
    EXPECT_EQ(go->GetComponent<Spy>(), nullptr);
    EXPECT_EQ(go->GetComponent<Beside>(), beside) << "the object and its other components stay";
    EXPECT_EQ(j.Of("a").back(), "OnDestroy");
}

// Uses a reference every frame, whether or not its target is still there.
class Careless : public Component {
public:
    Ref<GameObject> target;
    int updates = 0;
    std::string lastSeen;
    void Update() override {
        // Counted before the reference is used, so an update that fails half way is counted too.
        ++updates;
        lastSeen = target->name();
    }
};

TEST(WorldBadInput, DestroyedObjectUsedThroughARefIsOneErrorNotACrash) {
    World world;
    GameObject* target = world.CreateObject("target");
    Careless* careless = world.CreateObject("careless")->AddComponent<Careless>();
    careless->target = target;
    world.Frame(kFrame);
    world.Destroy(target);
    world.Frame(kFrame);
    // The target goes at the end of the second frame, after that frame's Update has read its name.
    // The capture starts here so that it holds just the third frame, where the reference reads
    // null: the error raised in Update is caught and logged by the world, and updates still
    // reaches 3.
    LogCapture log;
    world.Frame(kFrame);
    EXPECT_EQ(careless->updates, 3);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Careless.Update on 'careless'"));
    EXPECT_TRUE(log.Contains("'target'")) << log.lines()[0].text;
}

class OnlyOne : public Component {
public:
    // Read from the type when a component is added; a second one on the same object is then
    // refused and AddComponent returns null.
    static constexpr bool kDisallowMultiple = true;
};

TEST(WorldBadInput, RefusedOperationsNameTheObject) {
    World world;
    LogCapture log;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b", a);
    GameObject* c = world.CreateObject("c", b);

    // c is a grandchild of a, so this would close a loop in the hierarchy; the next call is the
    // smallest such loop. Both leave the tree as it was.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot make 'a' a child of 'c'"), 1);

    EXPECT_NE(a->AddComponent<OnlyOne>(), nullptr);
    EXPECT_EQ(a->AddComponent<OnlyOne>(), nullptr);
    EXPECT_EQ(a->GetComponents<OnlyOne>().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "'a' already has a OnlyOne"), 1);

    EXPECT_FALSE(world.scenes().LoadAdditive("Nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Error, "scene 'Nowhere' is not registered"), 1);

    Ref<GameObject> empty;
    // A reference that was never set throws too, and outside a component's hook the caller has to
    // catch it.
    EXPECT_THROW(empty->name(), NullRefError);
}

TEST(WorldErrors, AReferenceUsedAfterItsObjectWasDestroyedNamesTheObject) {
    World world;
    // Each reference names its own object, also once the slot has been taken by another object;
    // after a second free of the slot, the first reference names none.
    auto nameIn = [](const Ref<Spy>& ref) {
        try {
            // The value is not wanted; going through the reference is what throws.
            ref->enabled();
        } catch (const NullRefError& e) {
            // Copied into a string, because the text belongs to an exception that ends with this
            // block.
            return std::string(e.what());
        }
        return std::string("no error");
    };
    Ref<Spy> first(world.CreateObject("first archer")->AddComponent<Spy>());
    world.Destroy(&first->gameObject());
    world.Frame(0.02);
    EXPECT_NE(nameIn(first).find("of 'first archer' was used after it was destroyed"), std::string::npos)
        << nameIn(first);
    Ref<Spy> second(world.CreateObject("second archer")->AddComponent<Spy>());
    // Everything after this depends on the slot being shared, so the test stops if it is not.
    ASSERT_EQ(second.objectId().index, first.objectId().index) << "the freed slot is taken again";
    EXPECT_NE(nameIn(first).find("of 'first archer'"), std::string::npos) << nameIn(first);
    world.Destroy(&second->gameObject());
    world.Frame(0.02);
    EXPECT_NE(nameIn(second).find("of 'second archer' was used after it was destroyed"), std::string::npos)
        << nameIn(second);
    // A freed slot remembers the name of its last object alone: once the second archer is
    // destroyed the first one's name is gone, and '?' takes its place rather than the wrong name.
    EXPECT_NE(nameIn(first).find("of '?'"), std::string::npos) << nameIn(first);
}

TEST(WorldQueries, FindComponentsOnBelowAndAcrossScenes) {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* hidden = world.CreateObject("hidden", root);
    hidden->AddComponent<Spy>();
    hidden->SetActive(false);
    GameObject* shown = world.CreateObject("shown", root);
    Spy* shownSpy = shown->AddComponent<Spy>();
    world.CreateTemplate("template")->AddComponent<Spy>();

    // hidden comes first under root but is passed over as inactive, so the search goes on to
    // shown.
    EXPECT_EQ(root->GetComponentInChildren<Spy>(), shownSpy);
    EXPECT_EQ(root->GetComponentsInChildren<Spy>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Spy>(true).size(), 2u);
    EXPECT_EQ(shown->GetComponentInParent<Spy>(), shownSpy);
    EXPECT_EQ(world.FindObjectsOfType<Spy>().size(), 1u) << "templates and inactive objects are not found";
    // Asking for inactive ones adds hidden's spy to shown's. The template's is left out even then,
    // or the count would be 3.
    EXPECT_EQ(world.FindObjectsOfType<Spy>(true).size(), 2u);
    EXPECT_EQ(world.Find("shown"), shown);
    EXPECT_EQ(world.Find("hidden"), nullptr);
}

// Types for the typed searches: a base and a type derived from it, a mark that is no component
// (its part of a Marked lies behind the component's), and fillers, more kinds than a search keeps
// answers for (64 per sought type), so that some answers must be asked again every time.
class Shape : public Component {};
class Round : public Shape {};
class Mark {
public:
    virtual ~Mark() = default;
    int mark = 7;
};
class Marked : public Component, public Mark {};
// Each N makes a type of its own, so seventy fillers on an object are seventy kinds to tell apart.
template <int N>
class Filler : public Component {};

// The comma fold expands the pack from left to right, so the fillers are added in the order of
// their numbers.
template <int... N>
void AddFillers(GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Filler<N>>(), ...);
}

TEST(WorldQueries, TypedSearchesAnswerAsTheCastDoesOnEveryAsking) {
    World world;
    GameObject* a = world.CreateObject("a");
    // With 70 fillers and three more kinds this object has 73, more than the 64 answers kept. The
    // fillers go in first, so a search meets them before the types it wants.
    AddFillers(*a, std::make_integer_sequence<int, 70>{});
    Round* round = a->AddComponent<Round>();
    Shape* shape = a->AddComponent<Shape>();
    Marked* marked = a->AddComponent<Marked>();
    GameObject* b = world.CreateObject("b");
    AddFillers(*b, std::make_integer_sequence<int, 70>{});
    Shape* onlyShape = b->AddComponent<Shape>();

    // Asked three times over, the answers learnt on the first asking (and those pushed out by the
    // fillers) must give the same components.
    for (int round_ = 0; round_ < 3; ++round_) {
        SCOPED_TRACE(round_);
        EXPECT_EQ(a->GetComponent<Shape>(), round) << "a derived type is found as its base";
        EXPECT_EQ(a->GetComponent<Round>(), round);
        EXPECT_EQ(b->GetComponent<Round>(), nullptr) << "a base is not found as a derived type";
        EXPECT_EQ(b->GetComponent<Shape>(), onlyShape);
        EXPECT_EQ(a->GetComponents<Shape>(), (std::vector<Shape*>{round, shape}));
        Mark* mark = a->GetComponent<Mark>();
        // Mark's part of the object does not start where marked points. The static_cast shifts the
        // address, and the search must return the shifted one; reading 7 below shows that it did.
        ASSERT_EQ(mark, static_cast<Mark*>(marked)) << "a type that is not a component, reached across";
        EXPECT_EQ(mark->mark, 7);
        EXPECT_EQ(b->GetComponent<Mark>(), nullptr);
        EXPECT_NE(a->GetComponent<Filler<69>>(), nullptr);
        EXPECT_EQ(a->GetComponentInChildren<Marked>(), marked);
        // The answer runs through a's components and then b's, each in the order added.
        EXPECT_EQ(world.FindObjectsOfType<Shape>(), (std::vector<Shape*>{round, shape, onlyShape}));
    }
}

TEST(WorldQueries, FindObjectOfTypeIsTheFirstOfTheList) {
    World world;
    GameObject* root = world.CreateObject("root");
    Spy* switchedOff = root->AddComponent<Spy>();
    switchedOff->SetEnabled(false);
    GameObject* hidden = world.CreateObject("hidden", root);
    Spy* inHidden = hidden->AddComponent<Spy>();
    hidden->SetActive(false);
    Spy* below = world.CreateObject("below", root)->AddComponent<Spy>();
    struct Case {
        bool includeInactive;
        Spy* first;
    };
    // A switched-off component on an active object counts as inactive, just like one on a hidden
    // object, so the plain search skips two spies and gives below.
    for (const Case& c : {Case{false, below}, Case{true, switchedOff}}) {
        SCOPED_TRACE(c.includeInactive);
        EXPECT_EQ(world.FindObjectOfType<Spy>(c.includeInactive), c.first);
        EXPECT_EQ(world.FindObjectsOfType<Spy>(c.includeInactive).front(), c.first);
    }
    EXPECT_EQ(world.FindObjectsOfType<Spy>(true), (std::vector<Spy*>{switchedOff, inHidden, below}));
    switchedOff->SetEnabled(true);
    EXPECT_EQ(world.FindObjectOfType<Spy>(), switchedOff);
    // Nothing under an inactive root is active, so all three spies drop out at once; asking for
    // inactive ones still finds them.
    root->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Spy>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Spy>(true), switchedOff);
}

TEST(WorldTime, FixedStepsFollowTheTimeScaleAndRealTimeDoesNot) {
    struct Case {
        float scale;
        int steps;  // over 100 frames of 0.02 s
    };
    for (Case c : {Case{0.0f, 0}, Case{0.5f, 50}, Case{1.0f, 100}, Case{2.0f, 200}}) {
        Journal j;
        World world;
        world.CreateObject("a")->AddComponent<Spy>(&j);
        // A frame of no length starts the component without moving the clock, so none of the 100
        // frames counted below is lost to starting.
        world.Frame(0.0);  // start it
        world.time().timeScale = c.scale;
        HeadlessRunner(world, 0.02).Step(100);
        // Steps are game time over 0.02 s: at scale 0.5 a frame adds 0.01 s and every second frame
        // brings a step, at scale 2 it adds 0.04 s and brings two.
        EXPECT_EQ(j.Count("a.FixedUpdate"), c.steps) << "time scale " << c.scale;
        EXPECT_NEAR(world.time().time, 2.0 * c.scale, 1e-6);
        EXPECT_NEAR(world.time().realtimeSinceStartup, 2.0, 1e-9);
        EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.02f);
        EXPECT_FLOAT_EQ(world.time().deltaTime, 0.02f * c.scale);
    }
}

TEST(WorldTime, FrameTimeIsCappedBeforeScaling) {
    World world;
    world.time().timeScale = 2.0f;
    // The second is first cut to 1/3 and then doubled to 2/3; capping after scaling would give
    // 1/3. The unscaled time stays uncut.
    world.Frame(1.0);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 2.0f / 3.0f);
}

TEST(WorldTime, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
    struct Probe : Component {
        float seen = -1.0f;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    World world;
    Probe* p = world.CreateObject("probe")->AddComponent<Probe>();
    world.Frame(0.0);
    // Room for two steps of 0.02 s with 0.01 s left over. deltaTime reads as the step length
    // inside FixedUpdate and must be back at 0.05 once the frame is done.
    world.Frame(0.05);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST(WorldScenes, LoadCompletesNextFrameWithItsNotification) {
    Journal j;
    World world;
    std::vector<std::string> notified;
    // Objects the builder creates belong to the scene being built without naming it; that is why
    // unloading Level later destroys unit.
    world.scenes().Register("Level", [&](Scene& scene) {
        EXPECT_FALSE(scene.isLoaded());
        GameObject* go = world.CreateObject("unit");
        go->AddComponent<Spy>(&j);
        EXPECT_TRUE(j.calls.empty()) << "no Awake until the whole scene is built";
    });
    world.scenes().OnSceneLoaded([&](Scene& s) { notified.push_back("listener " + s.name()); });
    ASSERT_TRUE(
        world.scenes().LoadAdditive("Level", [&](Scene& s) { notified.push_back("request " + s.name()); }));
    EXPECT_EQ(world.scenes().Find("Level"), nullptr);

    world.Frame(kFrame);
    ASSERT_NE(world.scenes().Find("Level"), nullptr);
    // The callback given with the request runs before the general listener, although the listener
    // was added earlier.
    EXPECT_EQ(notified, (Strings{"request Level", "listener Level"}));
    // Awake comes once the builder is done and the rest follows in the same frame, without
    // FixedUpdate, as for any component that starts in that frame.
    EXPECT_EQ(j.Of("unit"), (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
    EXPECT_EQ(world.scenes().loaded().size(), 2u);  // the initial scene and Level

    world.scenes().Unload("Level");
    world.Frame(kFrame);
    EXPECT_EQ(world.scenes().Find("Level"), nullptr);
    EXPECT_EQ(j.Of("unit").back(), "OnDestroy");
}

TEST(WorldScenes, KeptObjectsSurviveTheirSceneUnload) {
    World world;
    GameObject* kept = nullptr;
    world.scenes().Register("Boot", [&](Scene&) {
        kept = world.CreateObject("manager");
        world.CreateObject("splash");
    });
    world.scenes().LoadAdditive("Boot");
    world.Frame(kFrame);
    // A raw pointer cannot tell whether its object is gone, so the reference is tested before kept
    // is used again.
    Ref<GameObject> keptRef = kept;
    world.KeepAcrossLoads(kept);
    world.scenes().Unload("Boot");
    world.Frame(kFrame);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(kept->activeInHierarchy());
    EXPECT_EQ(world.Find("splash"), nullptr);
    EXPECT_EQ(world.Find("manager"), kept);
}

TEST(WorldPause, ApplicationPauseReachesRunningComponents) {
    Journal j;
    World world;
    world.CreateObject("a")->AddComponent<Spy>(&j);
    GameObject* off = world.CreateObject("off");
    off->AddComponent<Spy>(&j);
    off->SetActive(false);
    // Both hooks are called at once, with no frame run; being enabled is enough, and a has not
    // even started yet.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(j.Count("a.Pause"), 1);
    EXPECT_EQ(j.Count("a.Resume"), 1);
    EXPECT_EQ(j.Count("off.Pause"), 0);
}

}  // namespace
}  // namespace Kestrune::Engine

namespace Kestrune::Engine {
namespace {

// Switches another component off during its Update.
class Disabler : public Component {
public:
    Component* victim = nullptr;
    void Update() override {
        if (victim) victim->SetEnabled(false);
        // Cleared so that the switch-off happens once; otherwise the component would be turned off
        // again after the test enables it.
        victim = nullptr;
    }
};

TEST(WorldLifecycle, ComponentSwitchedOffDuringUpdateIsSkippedThatFrame) {
    Testing::Journal j;
    World world;
    // Created first, so it comes first in the update order and its victim's turn is still to come
    // when it is switched off.
    Disabler* disabler = world.CreateObject("first")->AddComponent<Disabler>();
    Testing::Spy* victim = world.CreateObject("second")->AddComponent<Testing::Spy>(&j);
    world.Frame(0.02);
    j.calls.clear();
    disabler->victim = victim;
    world.Frame(0.02);
    // FixedUpdate had already run when the disabler acted; both Update and LateUpdate of that
    // frame are lost.
    EXPECT_EQ(j.Of("second"), (std::vector<std::string>{"FixedUpdate", "OnDisable"}));
    victim->SetEnabled(true);
    world.Frame(0.02);
    EXPECT_EQ(j.Count("second.Start"), 0) << "Start ran once, in the first frame";
    EXPECT_EQ(j.Of("second"), (std::vector<std::string>{"FixedUpdate", "OnDisable", "OnEnable", "FixedUpdate",
                                                        "Update", "LateUpdate"}));
}

}  // namespace
}  // namespace Kestrune::Engine

namespace Kestrune::Engine {
namespace {

// Writes its name into a shared log from the hooks it overrides.
struct Order {
    std::vector<std::string> lines;
};
class OnlyFixed : public Component {
public:
    explicit OnlyFixed(Order* o) : o_(o) {}
    void FixedUpdate() override { o_->lines.push_back(gameObject().name() + ".Fixed"); }

private:
    Order* o_;
};
class UpdateAndLate : public Component {
public:
    explicit UpdateAndLate(Order* o) : o_(o) {}
    void Update() override { o_->lines.push_back(gameObject().name() + ".Update"); }
    void LateUpdate() override { o_->lines.push_back(gameObject().name() + ".Late"); }

private:
    Order* o_;
};
class Silent : public Component {};
// Overrides through a base between it and Component.
class DerivedUpdater : public UpdateAndLate {
public:
    using UpdateAndLate::UpdateAndLate;
};

TEST(WorldLoops, EachHookReachesTheTypesThatOverrideItInStartOrder) {
    static_assert(LoopHooksOf<Silent>() == 0);
    // One bit per hook, worked out from the type at compile time, so a component is put into just
    // the lists it has code for. DerivedUpdater overrides nothing itself; its bits come from its
    // base.
    static_assert(LoopHooksOf<OnlyFixed>() == 1u << static_cast<unsigned>(LoopHook::FixedUpdate));
    static_assert(LoopHooksOf<DerivedUpdater>() == ((1u << static_cast<unsigned>(LoopHook::Update)) |
                                                    (1u << static_cast<unsigned>(LoopHook::LateUpdate))));
    Order o;
    World world;
    GameObject* a = world.CreateObject("a");
    a->AddComponent<UpdateAndLate>(&o);
    world.CreateObject("b")->AddComponent<OnlyFixed>(&o);
    world.CreateObject("c")->AddComponent<Silent>();
    GameObject* d = world.CreateObject("d");
    d->AddComponent<DerivedUpdater>(&o);
    d->AddComponent<OnlyFixed>(&o);
    world.Frame(kFrame);  // starts them all
    EXPECT_EQ(world.runningComponents(), 2u) << "only a and d receive Update";
    o.lines.clear();
    world.Frame(kFrame);
    EXPECT_EQ(o.lines, (Strings{"b.Fixed", "d.Fixed", "a.Update", "d.Update", "a.Late", "d.Late"}));

    // Switched off and on again: to the back of each list it is in, as a newly started one.
    o.lines.clear();
    // a loses its place by leaving: it now comes after d in both Update and LateUpdate, while the
    // physics order, in which it has no part, is unchanged.
    a->SetActive(false);
    a->SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(o.lines, (Strings{"b.Fixed", "d.Fixed", "d.Update", "a.Update", "d.Late", "a.Late"}));
}

// A component reference goes through the object table's view of the object's component slots:
// the view must follow every change of them (components added past the vector's room, a copied
// tree, a component destroyed, the object destroyed and its table slot taken by another).
TEST(WorldRefs, ComponentRefsFollowAddsCopiesAndDestruction) {
    World world;
    GameObject* a = world.CreateObject("a");
    std::vector<Silent*> made;
    std::vector<Ref<Silent>> refs;
    for (int i = 0; i < 40; ++i) {  // the slots' vector moves several times on the way
        made.push_back(a->AddComponent<Silent>());
        refs.emplace_back(made.back());
    }
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(refs[i].Get(), made[i]) << i;

    GameObject* copy = world.Instantiate(*a);
    for (size_t i = 0; i < made.size(); ++i) {
        const Ref<Silent> inCopy(static_cast<Silent*>(copy->componentAt(made[i]->slot())));
        EXPECT_NE(inCopy.Get(), nullptr);
        EXPECT_NE(inCopy.Get(), made[i]);
        EXPECT_EQ(refs[i].Get(), made[i]) << "the original's references stay on the original";
    }

    world.Destroy(made[3]);
    world.Frame(kFrame);
    EXPECT_EQ(refs[3].Get(), nullptr);
    EXPECT_EQ(refs[4].Get(), made[4]);
    const Ref<Silent> beyond = refs[39];

    world.Destroy(a);
    world.Frame(kFrame);
    for (const Ref<Silent>& r : refs)
        EXPECT_EQ(r.Get(), nullptr);
    // New objects take the freed table slots: the old references still read null.
    for (int i = 0; i < 8; ++i)
        world.CreateObject("later")->AddComponent<Silent>();
    for (const Ref<Silent>& r : refs)
        EXPECT_EQ(r.Get(), nullptr);
    EXPECT_EQ(beyond.Get(), nullptr);
    EXPECT_NE(Ref<Silent>(static_cast<Silent*>(copy->componentAt(0))).Get(), nullptr);
}

// The hook lists keep the holes of switched-off components for a while and close them up later:
// through any mix of the two, each frame reaches exactly the running components, in start order
// (one switched on again goes to the back), and the count of running ones stays right.
TEST(WorldLoops, SwitchingManyOffAndOnKeepsStartOrderThroughHolesAndCompaction) {
    Order o;
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 64; ++i) {
        objects.push_back(world.CreateObject(fmt::format("u{}", i)));
        objects.back()->AddComponent<UpdateAndLate>(&o);
    }
    world.Frame(kFrame);
    std::vector<int> expected(64);
    for (int i = 0; i < 64; ++i)
        expected[static_cast<size_t>(i)] = i;
    // Per frame: which to switch off, which to switch on again (both before the frame).
    struct Round {
        std::vector<int> off, on;
    };
    const Round rounds[] = {
        {{5}, {}},                       // one hole, far below the share that closes them
        {{9, 10}, {5}},                  // more holes; 5 goes to the back
        {{0, 1, 2, 3, 4, 6, 7, 8}, {}},  // past the share: closed up after this frame
        {{63}, {0, 9}},                  // a hole at the very end, two back
        {{}, {1, 2, 3, 4, 6, 7, 8, 10}},
        {{5, 0, 9, 11}, {63, 11}},  // off and on again before the frame: to the back
    };
    for (const Round& r : rounds) {
        for (int i : r.off) {
            objects[static_cast<size_t>(i)]->SetActive(false);
            std::erase(expected, i);
        }
        for (int i : r.on) {
            objects[static_cast<size_t>(i)]->SetActive(true);
            std::erase(expected, i);
            expected.push_back(i);
        }
        o.lines.clear();
        world.Frame(kFrame);
        Strings want;
        for (int i : expected)
            want.push_back(fmt::format("u{}.Update", i));
        for (int i : expected)
            want.push_back(fmt::format("u{}.Late", i));
        EXPECT_EQ(o.lines, want);
        EXPECT_EQ(world.runningComponents(), expected.size());
    }
}

// The between-frame check passes while destruction works as it should (an object destroyed in a
// frame is gone after it; one whose Destroy waits for the frame's end still runs) and stops the
// program when a destroyed object's component runs on: here the object left the tree being
// destroyed from an OnDestroy, and its other component was switched on again on the way.
TEST(WorldInvariants, AComponentOfADestroyedObjectRunningIsCaught) {
#if !defined(KESTRUNE_ASSERTS)
    GTEST_SKIP() << "the between-frame checks are compiled in Debug and sanitizer builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    GameObject* gone = world.CreateObject("gone");
    gone->AddComponent<Spy>();
    GameObject* waiting = world.CreateObject("waiting");
    waiting->AddComponent<Spy>();
    world.Frame(kFrame);
    world.Destroy(gone);
    world.Frame(kFrame);
    world.Destroy(waiting);
    world.CheckDestroyedStopped();

    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    child->AddComponent<Testing::Escaper>();
    child->AddComponent<Spy>();
    world.Frame(kFrame);
    world.Destroy(parent);
    world.Frame(kFrame);
    EXPECT_DEATH(world.CheckDestroyedStopped(), "a destroyed component is still in the frame's lists");
#endif
}

}  // namespace
}  // namespace Kestrune::Engine
