// The home screen over a freshly loaded level: the level number and the drag hint over the touch
// field whose first drag starts the run, the damage and health upgrades (coins, or a rewarded
// video when the coins do not suffice), level 2's upgrade tutorial, level 5's chicken tutorial,
// the start cards from level 21 and, in the strategy phase, the three-cards video offer.
// One per gameplay scene, reachable as HomeUI::Instance().
#pragma once

#include <string>
#include <vector>

#include "battle/ui_controller.h"
#include "engine/ref.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/pointer_target.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class Button;
class Text;
class World;
}  // namespace Engine

struct DataConfigSO;
class SelectingCard;

// Object names of the home screen's buttons (tests and the bot press them by name).
inline constexpr const char* kUpgradeDamageButtonName = "UpgradeDamage";
inline constexpr const char* kUpgradeHpButtonName = "UpgradeHp";
inline constexpr const char* kTutorialDamageButtonName = "TutorialUpgradeDamage";
inline constexpr const char* kTutorialHpButtonName = "TutorialUpgradeHp";
inline constexpr const char* kChickenConfirmButtonName = "UnderstandTutorialChicken";
inline constexpr const char* kSelectCardConfirmButtonName = "CloseTutorialSelectCard";
inline constexpr const char* kAds3CardsButtonName = "Ads3Cards";

// The home screen's touch field: the start of a drag on it is the run's start.
class TouchField : public Engine::PointerTarget {
public:
    bool handlesDrag() const override { return true; }
    void OnBeginDrag(const Engine::PointerEvent&) override;
};

class HomeUI : public Scene, public HomeScreen {
public:
    static HomeUI* Instance() { return instance_; }

    // The running level's coins, earned less lost: set by GlobalUI::UpdateMoney, paid into the
    // balance by the result screens; 0 when a home screen starts.
    static inline int amountMoney = 0;

    Engine::Ref<Engine::GameObject> panelAutoAds;  // strategy-phase panel (shown by the runner)
    Engine::Ref<Engine::GameObject> rootAutoAds;   // its countdown, kept hidden
    Engine::Ref<Engine::Button> btnUpDmg, btnUpHp;
    Engine::Ref<Engine::Button> btnAds3Cards;
    Engine::Ref<Engine::GameObject> updateUIGO;     // the upgrade panel: both upgrades, the drag hint
    Engine::Ref<Engine::GameObject> adsDmg, adsHp;  // video marks, shown while coins < price
    Engine::Ref<Engine::GameObject> hand;           // the sweeping pointer of the drag hint
    Engine::Ref<Engine::GameObject> panelTutorialLevel2;
    Engine::Ref<Engine::Button> btnUpHpTutorialLv2, btnUpDamageTutorialLv2;
    Engine::Ref<Engine::GameObject> panelTutorialChicken;
    Engine::Ref<Engine::Button> btnUnderstandTutorialChicken;
    Engine::Ref<Engine::Text> txtLvDmgOld, txtLvHpOld, txtLvDmgNew, txtLvHpNew;
    Engine::Ref<Engine::Text> txtPriceDmg, txtPriceHp;
    int dmgPriceInt = 0, hpPriceInt = 0;         // coins
    const DataConfigSO* dataConfigSO = nullptr;  // default: the installed tuning record
    Engine::Ref<Engine::GameObject> panelSelectCardStart;
    std::vector<Engine::Ref<SelectingCard>> listSlotPickCard;  // the start cards shown, slot 0 first
    Engine::Ref<Engine::GameObject> panelTutorialSelectCard;   // a TutorialSelectCard
    Engine::Tween tweener1, tweener2;                          // the pointer's two movements

    // Parts of the layout the rules leave to the screen.
    Engine::Ref<Engine::Text> levelLabel;
    Engine::Ref<Engine::GameObject> touchField;
    Engine::Ref<Engine::GameObject> tutorialHand;             // level 1's pointer from the hand to the army
    Engine::Ref<Engine::GameObject> priceRowDmg, priceRowHp;  // coin and price, hidden with the mark
    Engine::Ref<Engine::Text> reasonDmg, reasonHp;            // "Need 250 coins" in the marks

    // The upgrade controls' actions: pay the price, or offer the video when the balance (read
    // now, not when the button was drawn) is below it.
    void OnDamageUpgrade();
    void OnHpUpgrade();
    // Level 2's tutorial: the damage step, then the health step, which ends it.
    void TutorialUpgradeDamage();
    void TutorialUpgradeHp();
    // One upgrade level more, the panel refreshed.
    void LogicUpgradeDamage();
    void LogicUpgradeHp();
    // Both prices from the profile and the video marks.
    void CheckUpdateButton();
    // The three-cards video: three random cards 0.2 s apart when watched.
    void Ads3Cards();
    // The pointer: to x -200 in 1 s, then between -200 and +200 in 2 s each way, for ever.
    void AnimHand();
    void UnderstandTutoChicken();

    // HomeScreen
    void CloseUpdate() override;
    void Close() override;
    void ShowStrategyOffers() override;
    void ShowChickenTutorial(bool show) override;
    bool chickenTutorialShown() const override;
    void ShowChickenConfirm() override;

    // Coins, in 32-bit arithmetic: LevelDamage × goldPerLvDamage + 100, LevelHp × goldPerLvHp + 100.
    int DamagePrice() const;
    int HpPrice() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Upgrade { Damage, Hp };
    // `tutorial`: the upgrade tutorial's step, which gives the upgrade when the coins do not suffice
    // rather than offering a video the player never asked for.
    void OnUpgrade(Upgrade kind, bool tutorial = false);
    void SpawnUpgradeEffect() const;
    void ShowLevels();
    void ShowMark(Upgrade kind, bool unaffordable, int price);
    void LinkToLevel();

    static inline HomeUI* instance_ = nullptr;
};

// Builds the home screen's canvas in the scene being loaded (registered by RegisterScreens).
void BuildHomeUI(Engine::World& world);

}  // namespace Kestrune
