/*
 * Builds the home, HUD, win and lose scenes in code and drives them while they are open. Each
 * registered builder makes a canvas, adds the screen's component to it, then creates the widgets
 * and binds them to the component's references, so the component has to exist before the widgets.
 * From then on the components poll shared state: the profile for level and balances, UiController
 * for whether play has begun, Gameplay for the level's coins. Input flows back through a drag on
 * the touch field, which reaches UiController, and through the result button, which closes the
 * screens and reloads the gameplay scene.
 */
#include "screens/basic_screens.h"

#include "battle/gameplay.h"
#include "battle/ui_controller.h"
#include "battle/utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"

namespace Kestrune {

using Engine::Colour;
using Engine::UiBuilder;

namespace {

constexpr Colour kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kShadow{0.0f, 0.0f, 0.0f, 0.8f};

void BuildHome(Engine::World& world) {
    UiBuilder ui = UiBuilder::Canvas(world, "HomeUI", 0);
    auto* home = ui.parent().AddComponent<HomeUI>();
    // The touch field covers the screen under everything else; it is what a drag lands on.
    ui.Panel("TouchField", {0, 0, 0, 0}).Stretch().Bind(home->touchField);
    // Goes through the reference that Bind filled in the statement above, so the two can't change
    // places.
    home->touchField->AddComponent<TouchField>();
    ui.Label("Level", "", 96)
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(0, 140)
        .At(0, -260)
        .WithTextColour(kText)
        .WithOutline(kShadow, 4)
        .Bind(home->levelLabel);
    // The node is bound, not its label, so switching the node off in HomeUI::Update takes the text
    // with it.
    ui.Node("StartHint")
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 200)
        .At(0, 380)
        .Bind(home->startHint)
        .Children([](UiBuilder& hint) {
            hint.Label("Text", "Drag to start", 72).Stretch().WithTextColour(kText).WithOutline(kShadow, 4);
        });
    // The first level's pointer: shown when the battlefield comes into view with cards in hand,
    // gone once a card is picked up (the runner switches it).
    ui.Node("TutorialHand")
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 260)
        .At(0, 520)
        .Bind(home->tutorialHand)
        .Children([](UiBuilder& hand) {
            hand.Label("Arrow", "\u25B2", 110)
                .Anchors({0, 1}, {1, 1})
                .Pivot({0.5f, 1})
                .Size(0, 130)
                .WithTextColour(kText)
                .WithOutline(kShadow, 4);
            hand.Label("Text", "Drag a card onto your army", 56)
                .Anchors({0, 0}, {1, 0})
                .Pivot({0.5f, 0})
                .Size(0, 110)
                .WithTextColour(kText)
                .WithOutline(kShadow, 4);
        });
    // Built active and hidden here, once Bind has filled the reference. HomeUI::Start hands the
    // same object to UiController, which decides when it shows.
    home->tutorialHand->SetActive(false);
}

void BuildHud(Engine::World& world) {
    UiBuilder ui = UiBuilder::Canvas(world, "GlobalUI", 10);
    auto* hud = ui.parent().AddComponent<GlobalUI>();
    ui.Panel("Coins", {0, 0, 0, 0.35f})
        .Anchors({0, 1}, {0, 1})
        .Pivot({0, 1})
        .Size(360, 100)
        .At(30, -40)
        .Children([&](UiBuilder& b) {
            // Left empty on purpose: GlobalUI::Update writes the first balance, because even a
            // balance of 0 differs from the initial shown value of -1.
            b.Label("Text", "", 56).Stretch(10).WithTextColour({1.0f, 0.85f, 0.2f, 1}).Bind(hud->coinText);
        });
    ui.Panel("Gems", {0, 0, 0, 0.35f})
        .Anchors({1, 1}, {1, 1})
        .Pivot({1, 1})
        .Size(360, 100)
        .At(-30, -40)
        .Children([&](UiBuilder& b) {
            b.Label("Text", "", 56).Stretch(10).WithTextColour({0.5f, 0.9f, 1.0f, 1}).Bind(hud->gemText);
        });
}

// The identifier is used twice: it names the canvas, and it is kept in the component so that
// Continue closes the screen that was really opened.
void BuildResult(Engine::World& world, SceneID id, const char* title, const char* button, Colour colour) {
    UiBuilder ui = UiBuilder::Canvas(world, std::string(SceneNames::GetSceneName(id)), 20);
    auto* result = ui.parent().AddComponent<ResultUI>();
    result->screen = id;
    ui.Panel("Window", {0.1f, 0.12f, 0.18f, 0.95f}).Size(860, 700).Children([&](UiBuilder& w) {
        w.Label("Title", title, 96)
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(0, 160)
            .At(0, -80)
            .WithTextColour(kText)
            .WithOutline(kShadow, 4);
        w.Button(kResultButtonName, button, colour)
            .Anchors({0.5f, 0}, {0.5f, 0})
            .Pivot({0.5f, 0})
            .Size(560, 150)
            .At(0, 90)
            .WithFontSize(64)
            .OnClick([result] { result->Continue(); });
    });
}

}  // namespace

void TouchField::OnBeginDrag(const Engine::PointerEvent&) {
    if (UiController* controller = UiController::Instance()) controller->OnDragStart();
}

// Both steps run once. The level is not polled, so the label keeps this number until the home
// screen is built again, and without a UiController at this moment the pointer is not handed over
// later.
void HomeUI::Start() {
    if (Engine::Text* label = levelLabel.Get()) label->SetText("Level " + std::to_string(Profile::Level()));
    if (UiController* controller = UiController::Instance()) controller->hand = tutorialHand;
}

// Polls isPlay and repeats the switching on each frame of the run, which changes nothing after the
// first. Nothing here turns the two objects on again; a new home screen brings fresh ones.
void HomeUI::Update() {
    const UiController* controller = UiController::Instance();
    if (controller == nullptr || !controller->isPlay) return;
    if (Engine::GameObject* hint = startHint.Get()) hint->SetActive(false);
    if (Engine::GameObject* field = touchField.Get()) field->SetActive(false);
}

void GlobalUI::Update() {
    const Gameplay* gameplay = Gameplay::Instance();
    // The level's coins are added for display only: with 100 in the profile, 30 earned and 5 lost
    // the HUD shows 125, and without a Gameplay instance it shows 100.
    const int coins = Profile::CoinAmount() + (gameplay ? gameplay->CoinsEarned - gameplay->CoinsLost : 0);
    const int gems = Profile::GemAmount();
    // The shown value is updated only together with the text, so a missing label doesn't mark the
    // balance as already drawn.
    if (Engine::Text* text = coinText.Get(); text && coins != shownCoins_) {
        text->SetText("Coins " + Utility::Convert(coins));
        shownCoins_ = coins;
    }
    if (Engine::Text* text = gemText.Get(); text && gems != shownGems_) {
        text->SetText("Gems " + Utility::Convert(gems));
        shownGems_ = gems;
    }
}

// The first call closes the scene this object belongs to. The member `screen` is read before that,
// and the later lines use constants only; keep it so when adding steps.
void ResultUI::Continue() {
    SceneManager::CloseScene(screen);
    SceneManager::CloseScene(SceneID::HomeUI);
    SceneManager::CloseScene(SceneID::GlobalUI);
    SceneManager::ReloadScene(SceneID::Gameplay);
}

// The builders hold `world` by reference, so it must outlive the registrations. Win and lose
// differ only in the arguments given to BuildResult.
void RegisterBasicScreens(Engine::World& world) {
    auto name = [](SceneID id) { return std::string(SceneNames::GetSceneName(id)); };
    world.scenes().Register(name(SceneID::HomeUI), [&world](Engine::Scene&) { BuildHome(world); });
    world.scenes().Register(name(SceneID::GlobalUI), [&world](Engine::Scene&) { BuildHud(world); });
    world.scenes().Register(name(SceneID::WinUI), [&world](Engine::Scene&) {
        BuildResult(world, SceneID::WinUI, "Victory!", "Next level", {0.2f, 0.7f, 0.3f, 1});
    });
    world.scenes().Register(name(SceneID::LoseUI), [&world](Engine::Scene&) {
        BuildResult(world, SceneID::LoseUI, "Defeat", "Try again", {0.8f, 0.3f, 0.25f, 1});
    });
}

}  // namespace Kestrune
