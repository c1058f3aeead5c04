// The on-screen report of a level that cannot start, built with the UI toolkit.
#include "player/level_failure.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"

namespace Kestrune::Player {

namespace {

constexpr Engine::Colour kBand{0.08f, 0.02f, 0.02f, 0.92f};
constexpr Engine::Colour kTitle{1.0f, 0.45f, 0.35f, 1.0f};
constexpr Engine::Colour kLines{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// Joins at most maxLines errors with newlines, none trailing; an empty list gives an empty string.
std::string LevelErrorText(const std::vector<std::string>& errors, size_t maxLines) {
    std::string text;
    for (size_t i = 0; i < errors.size() && i < maxLines; ++i)
        text += (i > 0 ? "\n" : "") + errors[i];
    // With 5 errors and maxLines 3, the three lines are followed by "... and 2 more"; exactly 3
    // errors get no such tail.
    if (errors.size() > maxLines) text += "\n... and " + std::to_string(errors.size() - maxLines) + " more";
    return text;
}

Engine::GameObject* ShowLevelError(Engine::World& world, const std::vector<std::string>& errors,
                                   Engine::Ref<Engine::GameObject>& shown) {
    const std::string text = LevelErrorText(errors);
    // While the canvas from an earlier call still resolves, only its text is replaced, so repeated
    // failures don't stack canvases.
    if (Engine::GameObject* canvas = shown.Get()) {
        // These names must match the ones given to Panel and Label below; if a lookup fails, the
        // canvas is returned with its old text.
        const Engine::GameObject* band = canvas->FindChild("Band");
        Engine::GameObject* lines = band != nullptr ? band->FindChild("Lines") : nullptr;
        if (auto* label = lines != nullptr ? lines->GetComponent<Engine::Text>() : nullptr)
            label->SetText(text);
        return canvas;
    }
    Engine::UiBuilder ui = Engine::UiBuilder::Canvas(world, kLevelErrorCanvasName, kLevelErrorSortingOrder);
    // The x anchors span the canvas, so width 0 means full width; the y anchors coincide, so 700
    // is the band's whole height.
    ui.Panel("Band", kBand).Anchors({0, 0.5f}, {1, 0.5f}).Size(0, 700).Children([&](Engine::UiBuilder& band) {
        band.Label("Title", "The level cannot start", 64)
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(-40, 120)
            .WithTextColour(kTitle);
        band.Label("Lines", text, 32)
            .Anchors({0, 0}, {1, 1})
            .Size(-60, -200)  // inset 30 each side, 150 at the top under the title, 50 below
            .At(0, -50)
            .WithTextColour(kLines)
            .WithAlignment(Engine::TextAlignment::MiddleLeft);
    });
    // Remembered in the caller's reference so that the next call takes the update path above.
    shown = &ui.parent();
    return &ui.parent();
}

}  // namespace Kestrune::Player
