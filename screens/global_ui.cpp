#include "screens/global_ui.h"

#include "battle/gameplay.h"
#include "battle/utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "screens/home_ui.h"

namespace Kestrune {

using Engine::UiBuilder;

void BuildGlobalUI(Engine::World& world) {
    UiBuilder ui = UiBuilder::Canvas(world, "GlobalUI", 10);
    auto* hud = ui.parent().AddComponent<GlobalUI>();
    ui.Panel("Coins", {0, 0, 0, 0.35f})
        .Anchors({0, 1}, {0, 1})
        .Pivot({0, 1})
        .Size(360, 100)
        .At(30, -40)
        .Children([&](UiBuilder& b) {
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

void GlobalUI::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GlobalUI::UpdateMoney(bool /*notShowEff*/) {
    const Gameplay* gameplay = Gameplay::Instance();
    const int earned = gameplay ? gameplay->CoinsEarned - gameplay->CoinsLost : 0;
    const int coins = Profile::CoinAmount() + earned;
    if (Engine::Text* text = coinText.Get(); text && coins != shownCoins_) {
        text->SetText("Coins " + Utility::Convert(coins));
        shownCoins_ = coins;
    }
    HomeUI::amountMoney = earned;
}

void GlobalUI::UpdateGem(bool /*notShowEff*/) {
    const int gems = Profile::GemAmount();
    if (Engine::Text* text = gemText.Get(); text && gems != shownGems_) {
        text->SetText("Gems " + Utility::Convert(gems));
        shownGems_ = gems;
    }
}

void GlobalUI::Update() {
    UpdateMoney(true);
    UpdateGem(true);
}

}  // namespace Kestrune
