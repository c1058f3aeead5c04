// The home screen's behaviour: creation steps, upgrades, tutorials and the strategy-phase offers.
// The layout is in home_ui_layout.cpp.
#include "screens/home_ui.h"

#include <fmt/format.h>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/utility.h"
#include "engine/animation/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/skin.h"
#include "framework/sound_manager.h"
#include "model/data_config.h"
#include "monetisation/ads.h"
#include "monetisation/analytics.h"
#include "screens/global_ui.h"
#include "screens/ref_controls.h"

namespace Kestrune {

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

constexpr int kBasePrice = 100;         // coins of the first upgrade of each kind
constexpr float kCheckDelay = 0.1f;     // seconds of real time before the first price check
constexpr float kHandReach = 200.0f;    // canvas units either side of the pointer's middle
constexpr float kEffectSeconds = 2.0f;  // the upgrade effect's life
constexpr float kCardInterval = 0.2f;   // seconds of real time between the three cards
constexpr int kTutorialLevel2 = 2;      // the upgrade tutorial's level
constexpr int kSelectCardLevel = 21;    // the start cards' first level

// Refreshes the HUD's coin text from the profile (the level's coins not yet paid stay apart) and
// the collection's price marks, which the new balance may change.
void RefreshHudCoins() {
    if (GlobalUI* hud = GlobalUI::Instance()) {
        hud->UpdateMoney(true);
        hud->CheckCanUpgrade();
    }
}

// "level_7_UpgradeDmg".
std::string LevelEvent(int level, const char* what) {
    return fmt::format("level_{}_{}", level, what);
}

}  // namespace

// The position of the drag is ignored; its beginning is the whole signal. With no UiController in
// the scene the drag does nothing.
void TouchField::OnBeginDrag(const Engine::PointerEvent&) {
    if (UiController* controller = UiController::Instance()) controller->OnDragStart();
}

void HomeUI::Awake() {
    instance_ = this;
}

// Each pointer is cleared just when it still names this object. If the next home screen has
// registered itself before this one is destroyed, its registration survives.
void HomeUI::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    UiController* ui = UiController::Instance();
    if (ui != nullptr && ui->homeScreen.Get() == this) ui->homeScreen = nullptr;
}

// With goldPerLvDamage at 50, damage level 3 costs 100 + 3 × 50 = 250 coins and level 4 costs 300.
// Without a tuning record the rate is 0, so the price stays at 100 whatever the level.
int HomeUI::DamagePrice() const {
    const int perLevel = dataConfigSO ? dataConfigSO->DataConfig.goldPerLvDamage : 0;
    // The level is widened to 64 bits before the multiplication, so the product of two large ints
    // does not overflow on its way into SaturatedSum.
    return SaturatedSum(kBasePrice, int64_t{Profile::LevelDamage()} * perLevel);
}

int HomeUI::HpPrice() const {
    const int perLevel = dataConfigSO ? dataConfigSO->DataConfig.goldPerLvHp : 0;
    return SaturatedSum(kBasePrice, int64_t{Profile::LevelHp()} * perLevel);
}

// Start calls this before it works out prices or opens a tutorial. The prices need dataConfigSO,
// and the tutorials switch off the canMove and the touch field that are switched on here.
void HomeUI::LinkToLevel() {
    if (UiController* ui = UiController::Instance()) {
        ui->homeScreen = this;
        ui->hand = tutorialHand;
    }
    if (PlayerController* runner = PlayerController::Instance()) {
        runner->touchFieldCanvas = touchField;
        SetTouchFieldImage(touchField.Get(), true);
        runner->canMove = true;
        // A record that is already set wins, then the runner's, then the installed one.
        if (dataConfigSO == nullptr) dataConfigSO = runner->dataConfig;
    }
    if (dataConfigSO == nullptr) dataConfigSO = DataConfigHolder::Installed();
}

void HomeUI::Start() {
    // 1. The actions (the upgrade controls and the tutorial steps too: their wiring is ours).
    OnClick(btnAds3Cards, this, &HomeUI::Ads3Cards);
    OnClick(btnUnderstandTutorialChicken, this, &HomeUI::UnderstandTutoChicken);
    OnClick(btnUpDmg, this, &HomeUI::OnDamageUpgrade);
    OnClick(btnUpHp, this, &HomeUI::OnHpUpgrade);
    OnClick(btnUpDamageTutorialLv2, this, &HomeUI::TutorialUpgradeDamage);
    OnClick(btnUpHpTutorialLv2, this, &HomeUI::TutorialUpgradeHp);
    // 2. The offer waits for the strategy phase; the touch field takes the first drag.
    Show(btnAds3Cards, false);
    // This must come before steps 4 and 5: run after them, it would give back the movement that
    // they have just taken away.
    LinkToLevel();
    PlayerController* runner = PlayerController::Instance();
    const int level = Profile::Level();
    SetText(levelLabel, "Level " + std::to_string(level));
    // 3. Nothing to buy before the first fight.
    if (level == 1) {
        Show(btnUpDmg, false);
        Show(btnUpHp, false);
    }
    // 4. The start cards, or their tutorial first.
    if (level >= kSelectCardLevel) {
        // The flag is true once the tutorial is done, and then the cards open at once. Otherwise
        // the tutorial panel opens and the runner is held.
        if (Profile::IsTutorialSelectCard()) {
            Show(panelSelectCardStart, true);
        } else {
            if (runner != nullptr) runner->canMove = false;
            Show(panelTutorialSelectCard, true);
        }
    }
    // 5. The upgrade tutorial holds everything else until its health step.
    if (level == kTutorialLevel2 && !Profile::IsTutorialLevel2()) {
        // The ordinary upgrade buttons, the touch field and the runner are all locked, which
        // leaves the tutorial's own buttons to press. TutorialUpgradeHp undoes each of these
        // locks, so a lock added here needs its release there.
        SetInteractable(btnUpDmg, false);
        SetInteractable(btnUpHp, false);
        SetTouchFieldImage(touchField.Get(), false);
        if (runner != nullptr) runner->canMove = false;
        Show(panelTutorialLevel2, true);
        Show(btnUpDamageTutorialLv2, true);
        Show(btnUpHpTutorialLv2, false);
    }
    // 6. A new level owes nothing yet.
    amountMoney = 0;
    ShowLevels();
    dmgPriceInt = DamagePrice();
    hpPriceInt = HpPrice();
    SetText(txtPriceDmg, Utility::Convert(dmgPriceInt));
    SetText(txtPriceHp, Utility::Convert(hpPriceInt));
    // 7, 8.
    AnimHand();
    // The delayed call can outlive this screen, so it holds a Ref and looks the screen up again
    // when it fires, instead of using a bare this.
    Engine::Ref<HomeUI> self = this;
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .DelayedCall(
            kCheckDelay,
            [self] {
                if (HomeUI* home = self.Get()) home->CheckUpdateButton();
            },
            /*realTime=*/true)
        .SetTarget(*this);
}

void HomeUI::ShowLevels() {
    SetText(txtLvDmgOld, std::to_string(Profile::LevelDamage()));
    SetText(txtLvDmgNew, std::to_string(SaturatedSum(Profile::LevelDamage(), 1)));
    SetText(txtLvHpOld, std::to_string(Profile::LevelHp()));
    SetText(txtLvHpNew, std::to_string(SaturatedSum(Profile::LevelHp(), 1)));
}

void HomeUI::Update() {
    // Outside the strategy phase the whole panel is switched off on each update, so
    // ShowStrategyOffers has a lasting effect on it just during that phase. Within the phase the
    // countdown alone is kept hidden.
    const GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->currentState != GameState::Strategy) {
        Show(panelAutoAds, false);
    } else {
        Show(rootAutoAds, false);
    }
}

void HomeUI::AnimHand() {
    Engine::GameObject* pointer = hand.Get();
    if (pointer == nullptr) return;
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    Engine::Ref<HomeUI> self = this;
    // The first leg leads into the endless sweep. The speeds match if the pointer starts at x 0:
    // 200 units in 1 s, then 400 units in 2 s, both linear, so there is no jerk where the second
    // movement takes over.
    tweener1 = tweens.MoveAxis(pointer->transform(), 0, -kHandReach, 1.0f, /*local=*/true)
                   .SetEase(Engine::Ease::Linear)
                   .OnComplete([self, pointer] {
                       HomeUI* home = self.Get();
                       if (home == nullptr) return;
                       home->tweener2 =
                           home->gameObject()
                               .world()
                               .Get<Engine::TweenService>()
                               .MoveAxis(pointer->transform(), 0, kHandReach, 2.0f, /*local=*/true)
                               .SetEase(Engine::Ease::Linear)
                               .SetLoops(-1, Engine::LoopType::Yoyo);
                   });
}

// The video mark and the price row are opposites, so exactly one of the two is asked to show for
// each kind of upgrade.
void HomeUI::ShowMark(Upgrade kind, bool unaffordable, int price) {
    const bool damage = kind == Upgrade::Damage;
    Show(damage ? adsDmg : adsHp, unaffordable);
    Show(damage ? priceRowDmg : priceRowHp, !unaffordable);
    SetText(damage ? reasonDmg : reasonHp, fmt::format("Need {} coins", Utility::Convert(price)));
    // Greyed while the coins do not suffice; still pressable, for the video.
    if (Engine::Button* button = (damage ? btnUpDmg : btnUpHp).Get()) {
        const ButtonLook look = unaffordable ? ButtonLook::Disabled : ButtonLook::Normal;
        button->normalSprite = Skin::ButtonSprite(ButtonStyle::Secondary, look);
        button->ApplyState();
    }
    // The video offer on the button is enabled together with the mark, because a press leads to a
    // video just when the coins fall short.
    if (Engine::Button* button = (damage ? btnUpDmg : btnUpHp).Get()) {
        if (auto* offer = button->gameObject().GetComponent<RewardedVideoOffer>())
            offer->SetEnabled(unaffordable);
    }
}

// Having exactly the price counts as enough: with 250 coins and a price of 250 the test 250 < 250
// is false and the price row shows. OnUpgrade uses the same comparison, so the marks and the
// presses agree.
void HomeUI::CheckUpdateButton() {
    dmgPriceInt = DamagePrice();
    hpPriceInt = HpPrice();
    const int coins = Profile::CoinAmount();
    ShowMark(Upgrade::Damage, coins < dmgPriceInt, dmgPriceInt);
    ShowMark(Upgrade::Hp, coins < hpPriceInt, hpPriceInt);
}

// This is decoration: when the level, the runner, the record or the template is absent it returns
// quietly, and the upgrade goes on without it.
void HomeUI::SpawnUpgradeEffect() const {
    Gameplay* gameplay = Gameplay::Instance();
    const PlayerController* runner = PlayerController::Instance();
    if (gameplay == nullptr || runner == nullptr || dataConfigSO == nullptr) return;
    Engine::World& world = gameObject().world();
    const Engine::GameObject* effect = world.FindTemplate(dataConfigSO->DataConfig.effectUpgrade);
    if (effect == nullptr) return;
    // The copy hangs under the gameplay object, not under this screen, and is destroyed after its
    // two seconds.
    Engine::GameObject* copy = world.Instantiate(*effect, &gameplay->gameObject());
    copy->SetActive(true);
    if (const Engine::GameObject* anchor = runner->cardFirstPos.Get())
        copy->transform().SetPosition(anchor->transform().position());
    world.Destroy(copy, kEffectSeconds);
}

// There are three ways out: a tutorial step short of coins gets the upgrade free, an ordinary
// press short of coins asks for a video, and otherwise the price is paid.
void HomeUI::OnUpgrade(Upgrade kind, bool tutorial) {
    const bool damage = kind == Upgrade::Damage;
    if (!damage) hpPriceInt = HpPrice();
    SpawnUpgradeEffect();
    SoundManager::PlaySfx("evolve");
    // The damage price is the stored one, which Start, CheckUpdateButton and LogicUpgradeDamage
    // keep up to date.
    const int price = damage ? dmgPriceInt : hpPriceInt;
    // The level is read before any video starts, so the event carries the level at which the
    // button was pressed.
    const int level = Profile::Level();
    // The balance as it is now: a press queued behind a spend must not drive it below zero.
    if (Profile::CoinAmount() < price && tutorial) {
        damage ? LogicUpgradeDamage() : LogicUpgradeHp();
        RefreshHudCoins();
        return;
    }
    if (Profile::CoinAmount() < price) {
        Engine::Ref<HomeUI> self = this;
        Ads::ShowRewardedVideo(
            damage ? "UpgradeDmgAds" : "UpgradeHpAds", [self, damage, level](RewardedVideoState s) {
                HomeUI* home = self.Get();
                // A video that was not watched to the end gives nothing, and a screen that has
                // gone by then is not touched.
                if (s != RewardedVideoState::Watched || home == nullptr) return;
                damage ? home->LogicUpgradeDamage() : home->LogicUpgradeHp();
                Analytics::LogEvent(LevelEvent(level, damage ? "Upgrade_dmg_ads" : "Upgrade_hp_ads"));
                RefreshHudCoins();
            });
        return;
    }
    // Pay first, then upgrade, because the upgrade redraws the marks from the balance. With 300
    // coins, a price of 250 and a rate of 50, the balance drops to 50 and the next price of 300 is
    // marked as out of reach. In the other order 300 would be compared with 300 and look
    // affordable.
    Profile::AddCoinAmount(-int64_t{price});
    damage ? LogicUpgradeDamage() : LogicUpgradeHp();
    Analytics::LogEvent(LevelEvent(level, damage ? "UpgradeDmg" : "UpgradeHp"));
    RefreshHudCoins();
}

void HomeUI::OnDamageUpgrade() {
    OnUpgrade(Upgrade::Damage);
}

void HomeUI::OnHpUpgrade() {
    OnUpgrade(Upgrade::Hp);
}

// This takes no coins; OnUpgrade settles payment beforehand. The profile's level must rise first,
// since the labels and the new price are read from it.
void HomeUI::LogicUpgradeDamage() {
    Profile::AddLevelDamage(1);
    ShowLevels();
    dmgPriceInt = DamagePrice();
    SetText(txtPriceDmg, Utility::Convert(dmgPriceInt));
    // Both kinds are checked again, as coins spent on damage can put the health upgrade out of
    // reach too.
    CheckUpdateButton();
}

void HomeUI::LogicUpgradeHp() {
    Profile::AddLevelHp(1);
    ShowLevels();
    hpPriceInt = HpPrice();
    SetText(txtPriceHp, Utility::Convert(hpPriceInt));
    SoundManager::PlaySfx("upgrade");
    CheckUpdateButton();
}

void HomeUI::TutorialUpgradeDamage() {
    // With the tutorial flag set no video is requested, so the upgrade is already given when this
    // returns and the health step can show at once.
    OnUpgrade(Upgrade::Damage, /*tutorial=*/true);
    Show(btnUpHpTutorialLv2, true);
    Show(btnUpDamageTutorialLv2, false);
}

void HomeUI::TutorialUpgradeHp() {
    OnUpgrade(Upgrade::Hp, /*tutorial=*/true);
    SetInteractable(btnUpDmg, true);
    SetInteractable(btnUpHp, true);
    // The flag is saved at the second step. A player who leaves after the damage step and starts
    // level 2 again gets the tutorial from its beginning.
    Profile::SetIsTutorialLevel2(true);
    Show(panelTutorialLevel2, false);
    SetTouchFieldImage(touchField.Get(), true);
    if (PlayerController* runner = PlayerController::Instance()) runner->canMove = true;
}

void HomeUI::UnderstandTutoChicken() {
    Show(panelTutorialChicken, false);
    PlayerController* runner = PlayerController::Instance();
    if (runner == nullptr) return;
    runner->GetSelectedCard(CardType::Chicken);
    SetTouchFieldImage(touchField.Get(), true);
    runner->isTutorial = false;
}

void HomeUI::Ads3Cards() {
    Engine::Ref<HomeUI> self = this;
    Ads::ShowRewardedVideo("Ads3Card", [self](RewardedVideoState s) {
        HomeUI* home = self.Get();
        if (s != RewardedVideoState::Watched || home == nullptr) return;
        Engine::TweenService& tweens = home->gameObject().world().Get<Engine::TweenService>();
        for (int i = 0; i < 3; ++i) {
            // The calls fire at 0, 0.2 and 0.4 s. Each looks up the runner when it fires and uses
            // nothing of this screen, so the cards do not depend on the screen still being there.
            tweens.DelayedCall(
                kCardInterval * static_cast<float>(i),
                [] {
                    if (PlayerController* runner = PlayerController::Instance()) runner->GetRandomCard();
                },
                /*realTime=*/true);
        }
        if (PlayerController* runner = PlayerController::Instance()) {
            if (Engine::Animator* handAnim = runner->handAnim.Get()) handAnim->Play("HandGetCard");
        }
        // The offer is withdrawn just after a watched video; a video broken off leaves the button
        // in place for another try.
        home->Close();
    });
}

void HomeUI::CloseUpdate() {
    // Either movement may be the one running, depending on whether the first second has passed, so
    // both are stopped.
    tweener1.Kill();
    tweener2.Kill();
    Show(updateUIGO, false);
    Show(panelSelectCardStart, false);
}

void HomeUI::Close() {
    Show(btnAds3Cards, false);
}

// The two offers end differently: Update hides the panel when the phase is over, while the
// three-cards button stays until Close is called.
void HomeUI::ShowStrategyOffers() {
    Show(btnAds3Cards, true);
    Show(panelAutoAds, true);
}

void HomeUI::ShowChickenTutorial(bool show) {
    Show(panelTutorialChicken, show);
    // The tutorial opens without its confirm button, which appears when ShowChickenConfirm is
    // called. The panel therefore cannot be confirmed before that.
    if (show) Show(btnUnderstandTutorialChicken, false);
}

bool HomeUI::chickenTutorialShown() const {
    const Engine::GameObject* panel = panelTutorialChicken.Get();
    return panel != nullptr && panel->activeSelf();
}

void HomeUI::ShowChickenConfirm() {
    Show(btnUnderstandTutorialChicken, true);
}

}  // namespace Kestrune
