// The boot scene and the start-up steps; see startup.h.
#include "monetisation/startup.h"

#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/config.h"
#include "framework/experiment_manager.h"
#include "framework/loading_ui.h"
#include "framework/scene_manager.h"
#include "monetisation/attribution.h"
#include "platform/telemetry.h"

namespace Kestrune {

namespace {

constexpr Engine::Colour kLoadingBack{0.06f, 0.08f, 0.14f, 1.0f};
constexpr Engine::Colour kBarBack{0.2f, 0.22f, 0.3f, 1.0f};
constexpr Engine::Colour kBar{0.35f, 0.75f, 1.0f, 1.0f};
constexpr int kLoadingOrder = 500;  // over the screens, under the ads' own views

// The boot screen: a dark backdrop with a bar that fills over LoadingUi's fake load time. It lets
// the pointer through, as the level below is already live when it goes.
void BuildLoadingScreen(Engine::World& world) {
    Engine::UiBuilder ui = Engine::UiBuilder::Canvas(world, "LoadingUi", kLoadingOrder);
    ui.parent().SetActive(false);  // LoadingUi wakes once its bar is in place
    ui.Panel("Background", kLoadingBack).Stretch();
    ui.Label("Title", "Kestrune", 120).Anchors({0, 0.5f}, {1, 0.5f}).Size(0, 200).At(0, 200);
    Engine::Ref<Engine::RectTransform> barBack, bar;
    ui.Panel("ProgressBg", kBarBack)
        .Anchors({0.5f, 0.5f}, {0.5f, 0.5f})
        .Size(720, 40)
        .At(0, -60)
        .Bind(barBack)
        .Children([&](Engine::UiBuilder& bg) {
            bg.Panel("ProgressBar", kBar)
                .Anchors({0, 0.5f}, {0, 0.5f})
                .Pivot({0, 0.5f})
                .Size(0, 40)
                .Bind(bar);
        });
    for (Engine::Graphic* graphic : ui.parent().GetComponentsInChildren<Engine::Graphic>(true))
        graphic->raycastTarget = false;
    auto* loading = ui.parent().AddComponent<LoadingUi>();
    loading->progressBg = barBack;
    loading->progressBar = bar;
    ui.parent().SetActive(true);
}

}  // namespace

Startup::Startup() {
    GameManager::SetStartupSteps(Steps());
    previousReport_ = Gameplay::SetLevelReport(&Startup::ReportLevel);
}

Startup::~Startup() {
    GameManager::SetStartupSteps({});
    Gameplay::SetLevelReport(std::move(previousReport_));
}

GameManager::StartupSteps Startup::Steps() {
    GameManager::StartupSteps steps;
    steps.initGameAnalytics = [] {
        if (auto* game = Platform::Service<Platform::GameAnalytics>::TryGet()) game->Initialize();
    };
    steps.initSocialPlatform = [] {
        if (auto* social = Platform::Service<Platform::SocialPlatform>::TryGet()) social->Initialize();
    };
    steps.initAttribution = [] { Attribution::Init(); };
    steps.openGameplay = [] {
        // The installation's experiment variant is settled (drawn once, stored, reported) before
        // the first level opens, so everything the level reads sees the same variant.
        ExperimentManager::Instance();
        SceneManager::OpenScene(SceneID::Gameplay);
    };
    return Config::WithConfigStage(std::move(steps));
}

void Startup::ReportLevel(Gameplay::State state) {
    switch (state) {
        case Gameplay::State::Play:
            Analytics::LogLevelStartEvent();
            return;
        case Gameplay::State::Win:
            Analytics::LogLevelCompleteEvent();
            return;
        case Gameplay::State::Lose:
            Analytics::LogLevelFailEvent();
            return;
        case Gameplay::State::Init:
            return;
    }
}

void RegisterBootScene(Engine::World& world) {
    world.scenes().Register(std::string(Startup::kBootScene), [&world](Engine::Scene&) {
        // The scene manager lives here too, so the gameplay scene asked for in GameManager's Start
        // is on its way within the same frame.
        world.CreateObject("SceneManager")->AddComponent<SceneManager>();
        Engine::GameObject* root = world.CreateObject("GameManager");
        root->AddComponent<GameManager>();
        root->AddComponent<RewardedVideoKey>();
        BuildLoadingScreen(world);
    });
}

}  // namespace Kestrune
