#include "screens/home_ui.h"

#include "battle/ui_controller.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/profile.h"

namespace Kestrune {

using Engine::Colour;
using Engine::UiBuilder;

namespace {
constexpr Engine::Colour kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Colour kShadow{0.0f, 0.0f, 0.0f, 0.8f};
}  // namespace

void BuildHomeUI(Engine::World& world) {
    UiBuilder ui = UiBuilder::Canvas(world, "HomeUI", 0);
    auto* home = ui.parent().AddComponent<HomeUI>();
    // The touch field covers the screen under everything else; it is what a drag lands on.
    ui.Panel("TouchField", {0, 0, 0, 0}).Stretch().Bind(home->touchField);
    home->touchField->AddComponent<TouchField>();
    ui.Label("Level", "", 96)
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(0, 140)
        .At(0, -260)
        .WithTextColour(kText)
        .WithOutline(kShadow, 4)
        .Bind(home->levelLabel);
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
    home->tutorialHand->SetActive(false);
}

void TouchField::OnBeginDrag(const Engine::PointerEvent&) {
    if (UiController* controller = UiController::Instance()) controller->OnDragStart();
}

void HomeUI::Start() {
    if (Engine::Text* label = levelLabel.Get()) label->SetText("Level " + std::to_string(Profile::Level()));
    if (UiController* controller = UiController::Instance()) controller->hand = tutorialHand;
}

void HomeUI::Update() {
    const UiController* controller = UiController::Instance();
    if (controller == nullptr || !controller->isPlay) return;
    if (Engine::GameObject* hint = startHint.Get()) hint->SetActive(false);
    if (Engine::GameObject* field = touchField.Get()) field->SetActive(false);
}

}  // namespace Kestrune
