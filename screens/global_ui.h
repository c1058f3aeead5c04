// The HUD over the level and its home screen: the coin and gem balances with their fly-in effects,
// the side features (card collection, daily reward, offline earnings, lucky wheel, daily missions)
// with the buttons that open them and their red dots, and the arrival routine that runs each time
// the HUD is shown: card records, offline earnings, the daily calendar and the feature gates by
// level. One per gameplay scene, reachable as GlobalUI::Instance().
#pragma once

#include <string>
#include <vector>

#include "battle/gameplay.h"
#include "engine/ref.h"
#include "engine/tween/tween_service.h"
#include "framework/scene_base.h"
#include "platform/clock.h"

namespace Kestrune {

namespace Engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace Engine

class CardInformation;
class CardSelectedInfo;
class DailyReward;
class LuckyWheel;

// Object names of the HUD's buttons (tests and the bot press them by name).
inline constexpr const char* kOpenCollectionButtonName = "OpenCollection";
inline constexpr const char* kCloseCollectionButtonName = "CloseCollection";
inline constexpr const char* kAdsMoneyButtonName = "AdsMoney";
inline constexpr const char* kCloseDailyButtonName = "CloseDaily";
inline constexpr const char* kClaimDailyButtonName = "ClaimDaily";
inline constexpr const char* kClaimBonusButtonName = "ClaimBonus";
inline constexpr const char* kClaimBonusAdButtonName = "ClaimBonusAd";
inline constexpr const char* kCloseBonusButtonName = "CloseBonus";
inline constexpr const char* kClaimOfflineButtonName = "ClaimOffline";
inline constexpr const char* kClaimOfflineAdButtonName = "ClaimOfflineAd";
inline constexpr const char* kOpenLuckyButtonName = "OpenLucky";
inline constexpr const char* kCloseLuckyButtonName = "CloseLucky";
inline constexpr const char* kTurnWheelButtonName = "TurnWheel";
inline constexpr const char* kTurnWheelAdButtonName = "TurnWheelAd";
inline constexpr const char* kClaimLuckyButtonName = "ClaimLucky";
inline constexpr const char* kClaimLuckyAdButtonName = "ClaimLuckyAd";
inline constexpr const char* kOpenMissionsButtonName = "OpenDailyMissions";
inline constexpr const char* kOpenMissionsTutorialButtonName = "OpenDailyMissionsTutorial";

// Offline earnings: whole hours (fraction dropped, negative for a leave time in the future) from
// `leave` to `now`, and the coins they pay: 2000 an hour up to 24001, or with the video three
// times 1000 an hour up to 12001 (36003); never below 0.
int OfflineHours(Platform::DateTime leave, Platform::DateTime now);
int OfflineCoins(int hours, bool withVideo);
// "07:05:09": hours, minutes and seconds of two digits each (negative spans show 00:00:00).
std::string CountdownText(int64_t seconds);

class GlobalUI : public Scene {
public:
    static GlobalUI* Instance() { return instance_; }

    // --- balances ---
    Engine::Ref<Engine::Text> moneyTxt, gemTxt;
    Engine::Ref<Engine::GameObject> moneyTarget, gemTarget;  // where the fly-in lands (the icons)
    Engine::Ref<Engine::GameObject> moneyEffect, gemEffect;  // inactive effect originals
    Engine::Ref<Engine::GameObject> parent;                  // holder of the effect instances

    // --- collection ---
    Engine::Ref<Engine::Button> btnOpenCollection, btnCloseCollection, btnAdsMoney;
    Engine::Ref<Engine::GameObject> panelCollection;
    Engine::Ref<Engine::GameObject> collectionContent;            // holds the collection's cards and slots
    Engine::Ref<Engine::GameObject> panelTutorialSelectCard;      // none: the home screen's is shown
    std::vector<Engine::Ref<CardSelectedInfo>> listSelectedCard;  // the start-card slots
    Engine::Ref<CardInformation> currentCard;                     // the selected card; none at first

    // --- daily reward ---
    Engine::Ref<Engine::GameObject> panelDaily;
    Engine::Ref<Engine::Button> btnCloseDaily, btnClaimDaily;
    Engine::Ref<Engine::Text> txtTimeCountdown;
    std::vector<Engine::Ref<DailyReward>> listDailyReward;  // day 1 first
    Engine::Ref<Engine::GameObject> panelBonusDaily, imgBonusMoney, imgBonusGem;
    Engine::Ref<Engine::Text> txtMoneyBonus, txtGemBonus;
    Engine::Ref<Engine::Button> btnClaimBonus, btnClaimBonusAd, btnClosePanelBonus;
    Engine::Ref<DailyReward> currentDailyReward;  // today's cell, known 0.5 s after the panel shows

    // --- offline earnings ---
    Engine::Ref<Engine::GameObject> panelOffline;
    Engine::Ref<Engine::Text> txtAmountOffline, txtAmountOfflineAd;
    Engine::Ref<Engine::Button> btnClaimOffline, btnClaimOfflineAd;

    // --- lucky wheel ---
    Engine::Ref<Engine::Button> btnOpenLuckyPanel, btnCloseLuckyPanel;
    Engine::Ref<Engine::GameObject> panelLuckyWheel;
    Engine::Ref<LuckyWheel> luckyWheel;
    Engine::Ref<Engine::Button> btnClaimBonusLucky, btnClaimBonusLuckyAd;
    Engine::Ref<Engine::GameObject> imgMoneyLucky, imgGemLucky, panelRewardLucky;
    Engine::Ref<Engine::Text> txtMoneyLucky, txtGemLucky, txtCountdownTimeLucky;
    Engine::Ref<Engine::GameObject> imgRedDotLucky;
    bool isMoneySpinWheel = true;
    int amountLuckey = 0;

    // --- daily missions ---
    Engine::Ref<Engine::Button> btnOpenDailyMissionPanel, btnOpenDailyMissionPanelTutorial;
    Engine::Ref<Engine::GameObject> panelDailyMission, panelTutorialDailyMission;
    Engine::Ref<Engine::GameObject> imgRedDotDailyMission;

    // --- balances ---
    // The coin balance as the player counts it during a level: the profile's plus what the level
    // has earned less what it has lost; also hands the level's part to HomeUI::amountMoney, which
    // the result screens pay in. notShowEff: no fly-in.
    void UpdateMoney(bool notShowEff = false);
    void UpdateGem(bool notShowEff = false);

    // --- arrival and panels ---
    void ToDoOnSceneOn();
    void OpenCollection();
    void CloseCollection();
    void AdsMoney();
    // Refreshes the price marks of the collection's cards shown (the selected one's offer too).
    void CheckCanUpgrade();
    void OpenPanelLucky();
    void CheckFreeSpin();
    void OpenDailyMissionPanel();
    void OpenDailyMissionPanelTutorial();
    void CheckAnyMissionFinished();
    void ClaimOfflineReward();
    void ClaimOfflineRewardAd();
    void OnFinishTutorialSelectCard();
    void CloseDaily();
    void ClaimDaily();
    void ClaimBonus();
    void CloseBonusPanel();
    void ClaimBonusAd();
    void ClosePanelLucky();
    void ClaimLucky();
    void ClaimLuckyAd();

    // Shows a panel with its pop-in, hides it with its pop-out (then switches it off). Whether it
    // is shown: active and not on its way out.
    static void ShowPanel(Engine::GameObject* panel);
    static void HidePanel(Engine::GameObject* panel);
    static bool PanelShown(const Engine::GameObject* panel);
    // Whether any of the HUD's panels over the screens is up, popping in or out included (what
    // lies under it is covered until it is gone).
    bool AnyPanelUp() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void RegisterActions();
    void ArriveOffline();
    void ArriveDailyCalendar();
    void ArriveFeatureGates();
    void PlayEffect(bool coins);
    void DeveloperKeys();
    void RefreshCountdowns();
    void FollowLeaveTime();
    void FitPlatesToSky();

    static inline GlobalUI* instance_ = nullptr;
    bool started_ = false;
    int offlineAdCoins_ = -1;  // the video claim's amount, fixed when its offer is pressed
    // While the game is played the leave time follows now (once a minute), so playing is never
    // paid as offline time; a pause (leaving) stops it until the next arrival or offline claim.
    float sinceLeaveTimeStored_ = 0.0f;  // seconds of real time
    bool leaveTimeHeld_ = false;
    int platesNight_ = -1;  // the balance plates' look: 1 light (night sky), 0 dark, -1 not set yet
    Engine::Tween adsMoneyPulse_;
    Gameplay::HudHooks previousHooks_;  // put back when this HUD goes
};

// Builds the HUD's canvas in the scene being loaded (registered by RegisterScreens).
void BuildGlobalUI(Engine::World& world);

}  // namespace Kestrune
