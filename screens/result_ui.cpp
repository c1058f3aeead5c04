/*
 * Puts up a plain result window in which only the title, the caption and the button's colour
 * differ between a win and a defeat. The builder stores the scene identifier in the ResultUI it
 * adds to the canvas. A click on the button hands over to Continue, which uses that identifier to
 * close the right screen.
 */
#include "screens/result_ui.h"

#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/scene_manager.h"

namespace Kestrune {

using Engine::Colour;
using Engine::UiBuilder;

namespace {
constexpr Engine::Colour kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Colour kShadow{0.0f, 0.0f, 0.0f, 0.8f};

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

void BuildResultUI(Engine::World& world, SceneID id) {
    // Any identifier other than WinUI builds the defeat screen and is stored as LoseUI.
    if (id == SceneID::WinUI) {
        BuildResult(world, SceneID::WinUI, "Victory!", "Next level", {0.2f, 0.7f, 0.3f, 1});
    } else {
        BuildResult(world, SceneID::LoseUI, "Defeat", "Try again", {0.8f, 0.3f, 0.25f, 1});
    }
}

void ResultUI::Continue() {
    // Relies on BuildResult having set `screen`; the field's default would close WinUI even after
    // a defeat.
    SceneManager::CloseScene(screen);
    SceneManager::CloseScene(SceneID::HomeUI);
    SceneManager::CloseScene(SceneID::GlobalUI);
    SceneManager::ReloadScene(SceneID::Gameplay);
}

}  // namespace Kestrune
