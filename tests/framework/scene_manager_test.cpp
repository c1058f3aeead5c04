// The scene manager: request order across animations, opening Single and Additive, popups over
// popups, reloads, name lookups, the back key and take-over of scenes loaded before it.
#include <gtest/gtest.h>

#include <map>

#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/layers.h"
#include "framework/scene_manager.h"
#include "framework/scene_shield.h"
#include "platform/log.h"
#include "support/spy.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::World;
using Testing::Journal;
using Strings = std::vector<std::string>;

// Drives the scene manager with small recording screens in place of the game's own. The fixture
// registers a builder for each scene, tests queue requests through the static calls, and frames of
// this length carry them out one after another. What the manager asks of a screen goes into a
// shared journal, which is compared with the expected order. Screens can hold back their animation
// reports, which keeps a request running for as long as a test needs.
constexpr double kFrame = 1.0 / 60.0;

// A screen that records what the manager asks of it. With holdAnimations, it reports its in and
// out animations only when the test says so.
template <class Base>
class Recording : public Base {
public:
    // May stay null, in which case nothing is recorded.
    Journal* journal = nullptr;
    bool holdAnimations = false;
    std::any lastData;

    void Init(const std::any& data) override {
        lastData = data;
        Record("Init");
    }
    void OnBackButtonPressed() override { Record("Back"); }
    void AnimateIn() override {
        Record("In");
        // The base animation is what reports back to the manager. When it is held, the request
        // stays running until the test calls OnSceneAnimatedIn or OnSceneAnimatedOut itself.
        if (!holdAnimations) Base::AnimateIn();
    }
    void AnimateOut() override {
        Record("Out");
        if (!holdAnimations) Base::AnimateOut();
    }

private:
    void Record(const char* what) {
        // Entries read like "WinUI.Init". The builder names its object "root", so the scene's name
        // in the journal shows that the manager has renamed it before the first call.
        if (journal) journal->Add(this->gameObject().name(), what);
    }
};
using TestScene = Recording<Scene>;
using TestPopup = Recording<Popup>;

// Read when a scene is built, so a test has to change it before the scene loads. A screen that
// already exists keeps what it was given.
struct ScreenSpec {
    bool popup = false;
    bool aliveAfterClose = false;
    bool holdAnimations = false;
};

struct ManagerFixture {
    World world;
    Journal journal;
    std::map<SceneID, ScreenSpec> specs{
        {SceneID::Gameplay, {}},           {SceneID::HomeUI, {.aliveAfterClose = true}},
        {SceneID::GlobalUI, {}},           {SceneID::LoseUI, {}},
        {SceneID::WinUI, {.popup = true}}, {SceneID::UpgradeUI, {.popup = true}},
    };

    ManagerFixture() {
        // Relies on the six scenes in specs having the ids 1 to 6. The builder runs at each load
        // of its scene and looks up the spec then, not at registration.
        for (int i = 1; i < 7; ++i) {
            const auto id = static_cast<SceneID>(i);
            world.scenes().Register(std::string(SceneNames::GetSceneName(id)), [this, id](Engine::Scene&) {
                const ScreenSpec& s = specs[id];
                GameObject* root = World::Current()->CreateObject("root");
                SceneBase* screen = nullptr;
                if (s.popup) {
                    auto* p = root->AddComponent<TestPopup>();
                    p->journal = &journal;
                    p->holdAnimations = s.holdAnimations;
                    screen = p;
                } else {
                    auto* sc = root->AddComponent<TestScene>();
                    sc->journal = &journal;
                    sc->holdAnimations = s.holdAnimations;
                    screen = sc;
                }
                screen->aliveAfterClose = s.aliveAfterClose;
            });
        }
    }
    SceneManager& manager() { return *SceneManager::Instance(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    // Runs frames until every request has finished.
    void Settle() {
        // The limit of 200 frames, about 3.3 s, ends the loop when an animation is held and the
        // request would never finish. The extra frame afterwards lets leftovers such as pending
        // destruction take effect.
        for (int i = 0; i < 200 && (manager().runningRequest() || manager().queuedRequests() > 0); ++i)
            Frame();
        Frame();
    }
    Strings Visible() {
        Strings out;
        for (SceneBase* s : manager().visibleScenes())
            out.push_back(s->gameObject().name());
        return out;
    }
    Strings Popups() {
        Strings out;
        for (SceneBase* s : manager().visiblePopups())
            out.push_back(s->gameObject().name());
        return out;
    }
    template <class T = SceneBase>
    T* Held(SceneID id) {
        // Gives null both when the scene is not held and when its screen is of another type, so a
        // test can ask for TestScene directly.
        return dynamic_cast<T*>(SceneManager::GetLoadedScene(id));
    }
    bool ShieldShown() { return manager().popupShield->gameObject().activeSelf(); }
};

TEST(SceneManagerQueue, CloseWaitsForTheOpensInAnimation) {
    ManagerFixture f;
    f.specs[SceneID::GlobalUI].holdAnimations = true;
    SceneManager::OpenScene(SceneID::GlobalUI);
    SceneManager::CloseScene();
    f.Frame(10);
    EXPECT_EQ(f.journal.Of("GlobalUI"), (Strings{"Init", "In"}));
    EXPECT_EQ(f.manager().queuedRequests(), 1u) << "the close waits behind the running open";

    // Stands in for the held animation. The running request ends inside this call, but the waiting
    // close starts only in the next frame.
    SceneManager::OnSceneAnimatedIn(*f.Held(SceneID::GlobalUI));
    EXPECT_EQ(f.manager().runningRequest(), nullptr);
    f.Frame();
    EXPECT_EQ(f.journal.Of("GlobalUI"), (Strings{"Init", "In", "Out"}));
    EXPECT_TRUE(f.Visible().empty());
    // The closing scene has already left the visible list but can still be looked up until its
    // animation out is reported.
    Ref<SceneBase> closing = f.Held(SceneID::GlobalUI);
    SceneManager::OnSceneAnimatedOut(*closing);
    f.Frame();
    EXPECT_TRUE(closing.IsNull()) << "not kept alive: destroyed";
    EXPECT_EQ(f.Held(SceneID::GlobalUI), nullptr);
}

TEST(SceneManagerQueue, RequestsOnNothingFinishAtOnceAndTheQueueMovesOn) {
    ManagerFixture f;
    SceneManager::ClosePopup();
    SceneManager::CloseScene();
    SceneManager::CloseScene(SceneID::LoseUI);  // not held
    SceneManager::ReloadScene(SceneID::LoseUI);
    SceneManager::OpenScene(SceneID::Gameplay);
    // The four requests with nothing to act on use up one frame each, so the open does not start
    // before the fifth.
    f.Frame(4);
    EXPECT_TRUE(f.Visible().empty()) << "one request starts per frame";
    f.Frame(2);
    EXPECT_EQ(f.Visible(), (Strings{"Gameplay"}));
}

TEST(SceneManagerOpen, SingleParksTheKeptSceneAndDestroysTheOther) {
    ManagerFixture f;
    SceneManager::OpenScene(SceneID::HomeUI);  // kept after close
    SceneManager::OpenScene(SceneID::GlobalUI);
    f.Settle();
    ASSERT_EQ(f.Visible(), (Strings{"HomeUI", "GlobalUI"}));
    // A Ref turns null when its object is destroyed, so the test can tell a parked scene from a
    // destroyed one.
    Ref<SceneBase> home = f.Held(SceneID::HomeUI), hud = f.Held(SceneID::GlobalUI);

    SceneManager::OpenScene(SceneID::LoseUI, std::any(42), SceneOpenType::Single);
    f.Settle();
    EXPECT_EQ(f.Visible(), (Strings{"LoseUI"}));
    EXPECT_EQ(std::any_cast<int>(f.Held<TestScene>(SceneID::LoseUI)->lastData), 42);
    ASSERT_FALSE(home.IsNull());
    // HomeUI is marked to stay alive after closing, so Single moves it, inactive, under the pool
    // node. GlobalUI is not marked and is destroyed.
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_EQ(home->gameObject().parent(), f.manager().poolNode());
    EXPECT_EQ(f.Held(SceneID::HomeUI), home.Get()) << "parked scenes stay in the name map";
    EXPECT_TRUE(hud.IsNull());

    // Opening a visible scene again does nothing, even with Single.
    f.journal.calls.clear();
    SceneManager::OpenScene(SceneID::LoseUI, {}, SceneOpenType::Single);
    f.Settle();
    EXPECT_TRUE(f.journal.calls.empty());
    // Reopening the parked one brings the same instance back, initialised again.
    SceneManager::OpenScene(SceneID::HomeUI);
    f.Settle();
    EXPECT_EQ(f.Visible(), (Strings{"LoseUI", "HomeUI"}));
    EXPECT_EQ(f.Held(SceneID::HomeUI), home.Get());
    EXPECT_EQ(home->gameObject().parent(), f.manager().sceneNode());
    // The journal was cleared above, so these two calls belong to the reopening alone. Init runs
    // again with the new data although the instance is the old one.
    EXPECT_EQ(f.journal.Of("HomeUI"), (Strings{"Init", "In"}));
}

TEST(SceneManagerOpen, PreloadParksWithoutInitOrAnimation) {
    ManagerFixture f;
    SceneManager::PreloadScene(SceneID::GlobalUI);
    f.Settle();
    SceneBase* hud = f.Held(SceneID::GlobalUI);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->gameObject().activeSelf());
    // The id is set while parking, without Init, so lookups work before the scene is first opened.
    EXPECT_EQ(hud->ID, SceneID::GlobalUI);
    EXPECT_TRUE(f.journal.Of("GlobalUI").empty());
    SceneManager::OpenScene(SceneID::GlobalUI);
    f.Settle();
    // The open takes the parked instance and does not load the scene a second time.
    EXPECT_EQ(f.Held(SceneID::GlobalUI), hud);
    EXPECT_EQ(f.journal.Of("GlobalUI"), (Strings{"Init", "In"}));
}

TEST(SceneManagerPopups, PopupOverPopupAndBack) {
    ManagerFixture f;
    SceneManager::OpenPopup(SceneID::WinUI, std::string("a"));
    f.Settle();
    // 40 frames are about 0.67 s, enough for the fade to end at its full opacity.
    f.Frame(40);  // the shield's 0.5 s fade
    EXPECT_TRUE(f.ShieldShown());
    EXPECT_FLOAT_EQ(f.manager().popupShield->image->opacity(), 0.8f);
    Ref<SceneBase> a = f.Held(SceneID::WinUI);

    SceneManager::OpenPopup(SceneID::UpgradeUI);
    f.Settle();
    EXPECT_EQ(f.Popups(), (Strings{"WinUI", "UpgradeUI"}));
    EXPECT_FALSE(a->gameObject().activeSelf()) << "the covered popup is hidden";
    EXPECT_TRUE(f.ShieldShown());
    // The covered popup plays its animation out and is switched off, but keeps its place in the
    // list so that it can return.
    EXPECT_EQ(f.journal.Of("WinUI"), (Strings{"Init", "In", "Out"}));
    Ref<SceneBase> b = f.Held(SceneID::UpgradeUI);

    SceneManager::ClosePopup();
    f.Settle();
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(f.Popups(), (Strings{"WinUI"}));
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(f.journal.Of("WinUI"), (Strings{"Init", "In", "Out", "In"})) << "re-shown without a new Init";
    // The shield stays as long as one popup is left, and goes with the last.
    EXPECT_TRUE(f.ShieldShown());

    SceneManager::ClosePopup();
    f.Settle();
    f.Frame(40);  // the shield's 0.5 s fade
    EXPECT_TRUE(a.IsNull());
    EXPECT_TRUE(f.Popups().empty());
    EXPECT_FALSE(f.ShieldShown());
}

TEST(SceneManagerPopups, ClosePopupsAnimatesOnlyTheTopOne) {
    ManagerFixture f;
    // LoseUI is a plain scene by default. The change works because its builder has not run yet.
    f.specs[SceneID::LoseUI].popup = true;
    for (SceneID id : {SceneID::WinUI, SceneID::UpgradeUI, SceneID::LoseUI})
        SceneManager::OpenPopup(id);
    f.Settle();
    ASSERT_EQ(f.Popups(), (Strings{"WinUI", "UpgradeUI", "LoseUI"}));
    f.journal.calls.clear();
    SceneManager::ClosePopups();
    f.Settle();
    f.Frame(40);
    // The two lower popups were already hidden when they were covered, so they are destroyed
    // without a second animation.
    EXPECT_EQ(f.journal.calls, (Strings{"LoseUI.Out"}));
    EXPECT_TRUE(f.Popups().empty());
    for (SceneID id : {SceneID::WinUI, SceneID::UpgradeUI, SceneID::LoseUI})
        EXPECT_EQ(f.Held(id), nullptr);
    EXPECT_FALSE(f.ShieldShown());
}

TEST(SceneManagerReload, ReloadGivesAFreshSceneAtTheSamePlace) {
    ManagerFixture f;
    for (SceneID id : {SceneID::Gameplay, SceneID::GlobalUI, SceneID::LoseUI})
        SceneManager::OpenScene(id);
    f.Settle();
    Ref<SceneBase> old = f.Held(SceneID::GlobalUI);
    SceneManager::ReloadScene(SceneID::GlobalUI, std::string("again"));
    f.Settle();
    EXPECT_TRUE(old.IsNull());
    auto* fresh = f.Held<TestScene>(SceneID::GlobalUI);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::any_cast<std::string>(fresh->lastData), "again");
    EXPECT_EQ(f.Visible(), (Strings{"Gameplay", "GlobalUI", "LoseUI"}));
    // The new instance has to take the old one's place among its siblings. Appended at the end, it
    // would be drawn over LoseUI.
    EXPECT_EQ(fresh->gameObject().siblingIndex(), 1u) << "drawn between the same neighbours";

    // A kept scene is initialised again in place.
    SceneManager::OpenScene(SceneID::HomeUI);
    f.Settle();
    SceneBase* home = f.Held(SceneID::HomeUI);
    SceneManager::ReloadScene(SceneID::HomeUI, 7);
    f.Settle();
    EXPECT_EQ(f.Held(SceneID::HomeUI), home);
    // The first two calls come from the opening and the last from the reload, which neither
    // replaces a kept scene nor animates it again.
    EXPECT_EQ(f.journal.Of("HomeUI"), (Strings{"Init", "In", "Init"}));
}

TEST(SceneManagerReload, ReloadScenesReopensBehindWaitingRequests) {
    ManagerFixture f;
    SceneManager::OpenScene(SceneID::Gameplay);
    SceneManager::OpenScene(SceneID::GlobalUI);
    f.Settle();
    f.journal.calls.clear();
    SceneManager::ReloadScenes();
    SceneManager::OpenPopup(SceneID::WinUI);
    f.Settle();
    // The scenes are queued for reopening when the reload runs, not when it is called. By then the
    // popup is already waiting, so it comes first, followed by Gameplay and GlobalUI in their old
    // order.
    EXPECT_EQ(f.journal.calls, (Strings{"WinUI.Init", "WinUI.In", "Gameplay.Init", "Gameplay.In",
                                        "GlobalUI.Init", "GlobalUI.In"}));
    EXPECT_EQ(f.Visible(), (Strings{"Gameplay", "GlobalUI"}));
}

TEST(SceneManagerNames, LookupsBothWays) {
    struct Case {
        SceneID id;
        std::string_view name;
    };
    const Case names[] = {
        {SceneID::GameManager, "InvalidScene"},
        {SceneID::Gameplay, "Gameplay"},
        {SceneID::HomeUI, "HomeUI"},
        {SceneID::WinUI, "WinUI"},
        {SceneID::UpgradeUI, "UpgradeUI"},
        {SceneID::LoseUI, "LoseUI"},
        {SceneID::GlobalUI, "GlobalUI"},
        {SceneID::END, "InvalidScene"},
        {static_cast<SceneID>(-3), "InvalidScene"},
    };
    for (const Case& c : names)
        EXPECT_EQ(SceneNames::GetSceneName(c.id), c.name) << static_cast<int>(c.id);
    EXPECT_EQ(ExtentionHelpers::GetName(SceneID::HomeUI), "HomeUI");
    // The two lookups are not exact opposites: GameManager is found by its name, but asking for
    // the name of its id gives "InvalidScene".
    EXPECT_EQ(SceneManager::GetSceneID("GameManager"), SceneID::GameManager);
    EXPECT_EQ(SceneManager::GetSceneID("LoseUI"), SceneID::LoseUI);
    EXPECT_EQ(SceneManager::GetSceneID("Nowhere"), SceneID::END);
    // The text returned for ids without a scene is not itself a scene name, so it leads to END
    // like any unknown name.
    EXPECT_EQ(SceneManager::GetSceneID("InvalidScene"), SceneID::END);
}

TEST(SceneManagerBack, BackKeyGoesToTheTopPopupElseTheTopScene) {
    ManagerFixture f;
    SceneManager::OpenScene(SceneID::Gameplay);
    SceneManager::OpenScene(SceneID::GlobalUI);
    SceneManager::OpenPopup(SceneID::WinUI);
    f.Settle();
    f.journal.calls.clear();
    f.world.input().FeedKeyDown(Engine::Key::Escape);
    f.Frame();
    EXPECT_EQ(f.journal.calls, (Strings{"WinUI.Back"}));

    SceneManager::ClosePopup();
    f.Settle();
    f.journal.calls.clear();
    // The Escape key and the platform's back signal are separate inputs that have to reach the
    // same handler. With the popup gone, the scene opened last receives it.
    f.world.input().FeedBack();
    f.Frame();
    EXPECT_EQ(f.journal.calls, (Strings{"GlobalUI.Back"}));
}

TEST(SceneManagerFailures, SceneWithoutAScreenComponentIsReportedAndTheQueueGoesOn) {
    ManagerFixture f;
    // Replaces the fixture's builder for this name with one whose object has no screen, so the
    // load itself succeeds and the manager finds nothing to show.
    f.world.scenes().Register("Gameplay", [](Engine::Scene&) { World::Current()->CreateObject("level"); });
    Platform::LogCapture log;
    SceneManager::OpenScene(SceneID::Gameplay);
    // This request waits behind the failing one. It opens only if the failure also ends the
    // running request.
    SceneManager::OpenScene(SceneID::GlobalUI);
    f.Settle();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "'Gameplay' has no scene component"), 1);
    EXPECT_EQ(f.Visible(), (Strings{"GlobalUI"}));
}

TEST(SceneManagerTakeOver, ScenesLoadedBeforeTheManagerAreTakenOver) {
    ManagerFixture f;
    f.world.scenes().LoadAdditive("GlobalUI");
    f.world.scenes().LoadAdditive("WinUI");
    f.Frame();
    // The fixture does not create the manager, so this first call does, after both scenes are
    // loaded. Calling it earlier would leave nothing to take over.
    SceneManager& m = f.manager();
    f.Frame();
    EXPECT_EQ(f.Visible(), (Strings{"GlobalUI"}));
    EXPECT_EQ(f.Popups(), (Strings{"WinUI"}));
    EXPECT_EQ(f.Held(SceneID::GlobalUI)->ID, SceneID::GlobalUI);
    EXPECT_EQ(f.Held(SceneID::GlobalUI)->gameObject().parent(), m.sceneNode());
    EXPECT_EQ(f.world.scenes().Find("GlobalUI"), nullptr) << "the emptied engine scene is unloaded";
    // Drawing order under the manager: scenes, the popup shield, popups.
    Strings order;
    for (size_t i = 0; i < m.gameObject().childCount(); ++i)
        order.push_back(m.gameObject().child(i)->name());
    // Later siblings are drawn on top, so the shield covers the scenes but stays beneath the
    // popups. Only the first four children are compared.
    EXPECT_EQ(Strings(order.begin(), order.begin() + 4),
              (Strings{"pool", "scenes", "PopupShield", "popups"}));
}

TEST(SceneManagerTakeOver, ASecondSceneOfAHeldNameIsAnErrorAndTheHeldOneStays) {
    ManagerFixture f;
    f.world.scenes().LoadAdditive("GlobalUI");
    f.world.scenes().LoadAdditive("GlobalUI");
    f.Frame();
    std::vector<Ref<SceneBase>> screens;
    // The screens are gathered while both engine scenes still exist, because the take-over unloads
    // them. Their order in the loaded list decides which one is kept.
    for (Engine::Scene* scene : f.world.scenes().loaded()) {
        if (scene->name() == "GlobalUI")
            screens.emplace_back(scene->rootObjects().at(0)->GetComponent<SceneBase>());
    }
    ASSERT_EQ(screens.size(), 2u);
    // Has to be capturing before the manager is created on the next line, since the take-over may
    // report from then on.
    Platform::LogCapture log;
    f.manager();
    f.Frame();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "second scene named 'GlobalUI'"), 1);
    EXPECT_EQ(f.Held(SceneID::GlobalUI), screens[0].Get()) << "the first one taken over is kept";
    EXPECT_EQ(f.Visible(), (Strings{"GlobalUI"}));
    EXPECT_TRUE(screens[1].IsNull()) << "the second goes with its engine scene";
    EXPECT_EQ(f.world.scenes().Find("GlobalUI"), nullptr);
}

TEST(SceneManagerShields, LoadingShieldAndSplashAnswerAtOnceOutsideTheQueue) {
    ManagerFixture f;
    SceneManager& m = f.manager();
    // The image sits inside a holder, and it is the holder that hiding the splash switches off,
    // while the fade works on the image.
    GameObject* splashHolder = f.world.CreateObject("Splash", &m.gameObject());
    GameObject* splashImage = f.world.CreateObject("Image", splashHolder);
    m.loadingScreen = splashImage->AddComponent<Engine::UiImage>();
    // Held, so the open never finishes during the test. The shields would wait forever if they
    // went through the same queue.
    f.specs[SceneID::HomeUI].holdAnimations = true;
    SceneManager::OpenScene(SceneID::HomeUI);  // a request that stays running
    f.Frame(3);

    int shown = 0;
    // The arguments are whether the icon shows, the shield's opacity and a callback for when it is
    // up. The callback is counted to show that it runs once.
    SceneManager::ShowLoading(false, 0.5f, [&] { ++shown; });
    SceneManager::HideSplash();
    f.Frame(40);
    EXPECT_TRUE(m.loadingShield->gameObject().activeSelf());
    EXPECT_FALSE(m.loadingShield->icon->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(m.loadingShield->image->opacity(), 0.5f);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(splashHolder->activeSelf()) << "the splash faded over 0.2 s and was switched off";
    EXPECT_EQ(m.loadingScreen->opacity(), 0.0f);

    SceneManager::HideLoading();
    f.Frame(40);
    EXPECT_FALSE(m.loadingShield->gameObject().activeSelf());
    EXPECT_NE(m.runningRequest(), nullptr) << "none of this touched the running request";
}

TEST(Layers, MasksAreOneBitPerLayer) {
    struct Case {
        int layer;
        uint32_t mask;
    };
    // A mask is 1 shifted left by the layer number: layer 4 gives 16 and layer 5 gives 32. The
    // step from 4 to 16 shows that layer 3 has no name in this list, so the layer numbers cannot
    // be taken from the order of the rows.
    const Case cases[] = {{Layers::Default, 1}, {Layers::TransparentFX, 2}, {Layers::Ignore_Raycast, 4},
                          {Layers::Water, 16},  {Layers::UI, 32},           {Layers::Ground, 64},
                          {Layers::Card, 128},  {Layers::Bullet, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(Layers::Mask(c.layer), c.mask) << c.layer;
    EXPECT_EQ(Layers::CardMask, 128u);
}

}  // namespace
}  // namespace Kestrune
