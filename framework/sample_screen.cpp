// The sample popup's layout (as a tree with the builder) and behaviour.
#include "framework/sample_screen.h"

#include <fmt/format.h>

#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/popup_animation.h"
#include "framework/scene_manager.h"

namespace Kestrune {

using Engine::Colour;
using Engine::GameObject;
using Engine::UiBuilder;

namespace {

constexpr Colour kWindow{0.13f, 0.15f, 0.22f, 0.97f};
constexpr Colour kText{0.96f, 0.96f, 0.92f, 1.0f};
constexpr Colour kCloseColour{0.80f, 0.25f, 0.25f, 1.0f};

// The row view copied for the list's pool: 120 units high, the list's full width.
GameObject* MakeRowTemplate(Engine::World& world, SampleScreen& screen) {
    GameObject* row = world.CreateTemplate("SampleRow");
    auto* rt = row->AddComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 120};
    auto* view = row->AddComponent<SampleRow>();
    view->screen = &screen;
    UiBuilder b(*row);
    b.Panel("Stripe", {1, 1, 1, 0.06f}).Stretch(4).Bind(view->stripe);
    b.Label("Label", "", 44)
        .Anchors({0, 0}, {0.6f, 1})
        .Pivot({0, 0.5f})
        .Size(0, 0)
        .At(32, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .WithTextColour(kText)
        .Bind(view->label);
    b.Button("Pick", "Pick")
        .Anchors({1, 0.5f}, {1, 0.5f})
        .Pivot({1, 0.5f})
        .Size(180, 88)
        .At(-24, 0)
        .WithFontSize(40)
        .Bind(view->pick);
    return row;
}

// Creates the canvas and the SampleScreen first, because the row template and the Bind calls below
// refer to that component. The listeners come last: they dereference references that the Children
// callbacks have filled by then.
void BuildSample(Engine::World& world) {
    UiBuilder ui = UiBuilder::Canvas(world, "SampleScreen");
    auto* screen = ui.parent().AddComponent<SampleScreen>();
    GameObject* rowTemplate = MakeRowTemplate(world, *screen);

    ui.Panel("Window", kWindow).Size(920, 1500).Children([&](UiBuilder& w) {
        // Offsets count down from the window's top edge: title 30 to 140, buttons 160 to 280,
        // volume label 310 to 370, slider 390 to 438, picked label 460 to 516. A change of one
        // height has to be carried through to those under it.
        w.Label("Title", "Sample", 72)
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(0, 110)
            .At(0, -30)
            .WithTextColour(kText)
            .WithOutline({0, 0, 0, 1}, 3)
            .Bind(screen->title);
        w.Node("Buttons")
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(0, 120)
            .At(0, -160)
            .Children([&](UiBuilder& r) {
                r.Button("Top", "Top").Size(260, 110).At(-290, 0).Bind(screen->topButton);
                r.Button("Louder", "Louder").Size(260, 110).At(0, 0).Bind(screen->louderButton);
                r.Button("Close", "Close", kCloseColour).Size(260, 110).At(290, 0).Bind(screen->closeButton);
            });
        w.Label("Volume Label", "", 44)
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(0, 60)
            .At(0, -310)
            .WithTextColour(kText)
            .Bind(screen->volumeLabel);
        w.Slider("Volume", 0, 100, 50)
            .Anchors({0.5f, 1}, {0.5f, 1})
            .Pivot({0.5f, 1})
            .Size(760, 48)
            .At(0, -390)
            .Bind(screen->volume);
        w.Label("Picked", "", 40)
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(0, 56)
            .At(0, -460)
            .WithTextColour(kText)
            .Bind(screen->pickedLabel);
        // Hung from the bottom edge instead: 30 up and 900 high in a window of 1500, so the list's
        // top lies 570 below the window's top, clear of the picked label ending at 516.
        Engine::UiElement scroll =
            w.ScrollView("List").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(-60, 900).At(0, 30);
        auto* list = scroll.object().AddComponent<OptimizedScrollViewY>();
        list->scroll = scroll.Get<Engine::ScrollRect>();
        list->itemTemplate = rowTemplate;
        screen->list = list;

        // The window pops in and out with the popup.
        auto* pop = w.parent().AddComponent<PopupPoppingAnimation>();
        // Both links are needed: Popup::AnimateIn and AnimateOut look for screen->animation, and
        // the animation knows its screen through popup.
        pop->popup = screen;
        screen->animation = pop;
    });

    // The listeners hold a Ref and test it at each call, so one that fires after the screen is
    // destroyed does nothing.
    Engine::Ref<SampleScreen> self(screen);
    screen->closeButton->onClick.AddListener([] { SceneManager::ClosePopup(); });
    screen->topButton->onClick.AddListener([self] {
        if (SampleScreen* s = self.Get()) s->list->MoveTo(0);
    });
    screen->louderButton->onClick.AddListener([self] {
        if (SampleScreen* s = self.Get()) s->volume->SetValue(s->volume->value() + 10);
    });
    screen->volume->onValueChanged.AddListener([self](float v) {
        if (SampleScreen* s = self.Get()) s->volumeLabel->text = fmt::format("Volume {:.0f}", v);
    });
}

}  // namespace

// The pointer form of any_cast gives null for an empty value or a type other than std::string, and
// the title then stays as built.
void SampleScreen::Init(const std::any& data) {
    if (const auto* text = std::any_cast<std::string>(&data); text && title) title->text = *text;
}

void SampleScreen::Start() {
    if (list) list->Init(kRows);
    // onValueChanged writes this label on later changes; the first text comes from here, "Volume
    // 50" with the slider as built.
    if (volume && volumeLabel) volumeLabel->text = fmt::format("Volume {:.0f}", volume->value());
    if (pickedLabel) pickedLabel->text = "Pick a row";
}

void SampleScreen::OnBackButtonPressed() {
    SceneManager::ClosePopup();
}

void SampleScreen::Pick(int row) {
    pickedRow = row;
    if (pickedLabel) pickedLabel->text = fmt::format("Picked row {}", row + 1);
}

void SampleRow::Awake() {
    OptimizedScrollItem::Awake();
    Engine::Ref<SampleRow> self(this);
    if (pick) {
        pick->onClick.AddListener([self] {
            SampleRow* r = self.Get();
            // index is read at the click, not captured, because the list reuses a row view for
            // different rows and OnVisible changes it.
            if (r != nullptr && r->screen) r->screen->Pick(r->index);
        });
    }
}

// Whatever depends on the row number has to be set again here, as the view may come from another
// row. Row 0 gets "Row 1" and stripe opacity 0.06, row 1 "Row 2" and 0.14.
void SampleRow::OnVisible(int i) {
    index = i;
    if (label) label->text = fmt::format("Row {}", i + 1);
    if (stripe) stripe->colour.w = i % 2 == 0 ? 0.06f : 0.14f;
}

void RegisterSampleScreen(Engine::World& world, SceneID as) {
    world.scenes().Register(std::string(SceneNames::GetSceneName(as)),
                            [](Engine::Scene&) { BuildSample(*Engine::World::Current()); });
}

void ShowSampleScreen(Engine::World& world, SceneID as) {
    RegisterSampleScreen(world, as);
    // Registration has to come first, since loading an unregistered name fails and drops the
    // request. The title is wrapped as std::string because Init accepts no other type, not even a
    // plain literal.
    SceneManager::OpenPopup(as, std::string("Sample popup"));
}

}  // namespace Kestrune
