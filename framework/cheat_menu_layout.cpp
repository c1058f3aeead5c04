// The cheat menu's default content, built with the game's skin so that it reads as a tester's
// panel of the same game: a dark strip under the HUD with the level, the variant and five buttons,
// and (toggled by two of them) the level list and the variant chooser as light windows with a
// ribbon. Drawn on its own canvas above every screen.
#include <string>

#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/cheat_menu.h"
#include "framework/experiment_manager.h"
#include "framework/level_button.h"
#include "framework/skin.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

constexpr int kSortingOrder = 90;     // above the screens (0 to 20) and their popups
constexpr float kStripTop = 170.0f;   // canvas units from the top: under the HUD's balances
constexpr float kRowHeight = 130.0f;  // one row of the level list, canvas units
constexpr float kListWidth = 820.0f;  // the level list's rows, canvas units
constexpr float kWindowTop = 420.0f;  // the two windows' top edge from the screen's top

UiElement Top(UiElement e, float y) {
    return e.Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).At(0, -y);
}

// The strip, and the tab it folds into (so that it never hides what lies under it for long).
void BuildStrip(UiBuilder& ui, CheatMenu& menu) {
    UiElement strip = Top(Skin::Panel(ui, "CheatStrip", PanelStyle::Dark), kStripTop).Size(1040, 200);
    UiBuilder s(strip.object());
    Top(Skin::Label(s, "Status", "Tester menu", 36, TextStyle::Light), 14)
        .Size(1000, 46)
        .Bind(menu.statusText);
    const struct {
        const char* name;
        const char* caption;
        ButtonStyle style;
        Engine::Ref<Engine::Button>& field;
    } buttons[] = {
        {CheatMenu::kRestartName, "Restart", ButtonStyle::Primary, menu.restartButton},
        {CheatMenu::kPrevName, "< Level", ButtonStyle::Secondary, menu.prevButton},
        {CheatMenu::kNextName, "Level >", ButtonStyle::Secondary, menu.nextButton},
        {CheatMenu::kLevelsName, "Levels", ButtonStyle::Secondary, menu.levelButton},
        {CheatMenu::kExperimentsName, "A/B", ButtonStyle::Secondary, menu.experimentButton},
    };
    float x = -440.0f;
    for (const auto& b : buttons) {
        Skin::Button(s, b.name, b.caption, b.style)
            .Anchors({0.5f, 0}, {0.5f, 0})
            .Pivot({0.5f, 0})
            .Size(168, 120)
            .At(x, 18)
            .WithFontSize(38)
            .Bind(b.field);
        x += 174.0f;
    }
    UiElement tab = Skin::Button(ui, CheatMenu::kTabName, "Tester", ButtonStyle::Secondary)
                        .Anchors({0, 1}, {0, 1})
                        .Pivot({0, 1})
                        .Size(180, 80)
                        .At(36, -kStripTop)
                        .WithFontSize(36)
                        .Active(false);
    Engine::GameObject* stripObject = &strip.object();
    Engine::GameObject* tabObject = &tab.object();
    Engine::Ref<Engine::GameObject> stripRef = stripObject, tabRef = tabObject;
    Engine::Ref<CheatMenu> owner = &menu;
    // Folding puts the two lists away too; unfolding brings back the strip only.
    const auto fold = [stripRef, tabRef, owner](bool folded) {
        if (Engine::GameObject* o = stripRef.Get()) o->SetActive(!folded);
        if (Engine::GameObject* o = tabRef.Get()) o->SetActive(folded);
        CheatMenu* m = owner.Get();
        if (!folded || m == nullptr) return;
        if (LevelSelector* list = m->levelSelector.Get()) list->gameObject().SetActive(false);
        if (ExperimentSelector* chooser = m->experimentSelector.Get()) chooser->gameObject().SetActive(false);
    };
    Skin::Button(s, CheatMenu::kFoldName, "", ButtonStyle::Close)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .At(430, 28)
        .OnClick([fold] { fold(true); });
    tab.OnClick([fold] { fold(false); });
}

// The level list: a window with a scroll area whose rows are copies of a LevelButton template.
void BuildLevelList(UiBuilder& ui, CheatMenu& menu) {
    Engine::World& world = *Engine::World::Current();
    Engine::GameObject* row = world.CreateTemplate("CheatLevelRow");
    auto* rect = row->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {kListWidth, kRowHeight};
    UiBuilder r(*row);
    Skin::Button(r, "LevelRow", "", ButtonStyle::Secondary)
        .Size(kListWidth - 20, kRowHeight - 14)
        .WithFontSize(48);
    row->AddComponent<LevelButton>();

    UiElement window = Top(Skin::Panel(ui, "CheatLevelList", PanelStyle::Light), kWindowTop).Size(900, 1160);
    UiBuilder w(window.object());
    UiElement scroll = w.ScrollView("Rows", true)
                           .Size(kListWidth, 980)
                           .Anchors({0.5f, 0}, {0.5f, 0})
                           .Pivot({0.5f, 0})
                           .At(0, 30);
    scroll.object().GetComponentInChildren<Engine::UiImage>(true)->colour = Palette::kInset;
    auto* list = window.object().AddComponent<LevelSelector>();
    list->scroll = scroll.Get<Engine::ScrollRect>();
    list->itemTemplate = row;
    list->padding = 20.0f;
    Skin::Ribbon(w, "Ribbon", "Levels").Anchors({0.5f, 1}, {0.5f, 1}).At(0, -8);
    menu.levelSelector = list;
}

// The variant chooser: one button per variant as the window's first children, laid out here (the
// selector only labels them); the selector is the window itself, so a choice closes all of it.
void BuildExperimentChooser(UiBuilder& ui, CheatMenu& menu) {
    UiElement window =
        Top(Skin::Panel(ui, "CheatExperimentList", PanelStyle::Light), kWindowTop).Size(720, 560);
    UiBuilder w(window.object());
    const size_t variants = ExperimentManager::Experiments().size();
    for (size_t i = 0; i < variants; ++i) {
        UiElement button = Skin::Button(w, "Variant" + std::to_string(i), "", ButtonStyle::Secondary)
                               .Size(560, 140)
                               .At(0, 40.0f - 170.0f * static_cast<float>(i))
                               .WithFontSize(52);
        button.object().AddComponent<ExperimentButton>();
    }
    Skin::Ribbon(w, "Ribbon", "A/B test").Anchors({0.5f, 1}, {0.5f, 1}).At(0, -8);
    menu.experimentSelector = window.object().AddComponent<ExperimentSelector>();
}

}  // namespace

void BuildCheatMenuContent(CheatMenu& menu) {
    Engine::World& world = menu.gameObject().world();
    Skin::Paint(world.Get<Engine::RenderAssets>());
    Engine::GameObject* root = world.CreateObject("CheatMenuCanvas", &menu.gameObject());
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    menu.canvas = canvas;
    UiBuilder ui(*root);
    BuildStrip(ui, menu);
    BuildLevelList(ui, menu);
    BuildExperimentChooser(ui, menu);
}

}  // namespace Kestrune
