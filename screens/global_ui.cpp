// The HUD's behaviour: balances and fly-ins, the arrival routine, the offline and collection
// panels, the daily-reward claims, the wheel's prize claims, the developer keys and the countdowns.
// The layout is global_ui_layout.cpp.
#include "screens/global_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "battle/level.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/utility.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/simple_tween.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "monetisation/analytics.h"
#include "platform/services.h"
#include "screens/card_collection.h"
#include "screens/daily_reward.h"
#include "screens/home_ui.h"
#include "screens/hud_panel.h"
#include "screens/lucky_wheel.h"
#include "screens/money_effect_canvas.h"
#include "screens/ref_controls.h"

namespace Kestrune {

using Platform::DateTime;

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

// Every time decision here goes through this one clock service: leave time, calendar day and
// countdown stay comparable because they read the same source.
DateTime Now() {
    return Platform::Service<Platform::Clock>::Get().Now();
}

// An analytics event whose name holds the level number at {}.
void LogLevelEvent(const char* pattern) {
    Analytics::LogEvent(fmt::format(fmt::runtime(pattern), Profile::Level()));
}

// Saturates instead of wrapping: a span or balance of 3000000000 becomes 2147483647, so a huge
// positive value can't turn negative.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Division truncates toward zero, so 3599 s gives 0 and a leave time 30 minutes ahead of now also
// gives 0; only a full hour ahead gives -1. Callers treat everything below 1 as no offer.
int OfflineHours(DateTime leave, DateTime now) {
    return ClampToInt((now.seconds - leave.seconds) / 3600);  // truncates: 1 h 59 min is 1
}

// Five hours pay 10000, or 3 * 5000 = 15000 with the video. Both caps first bite at 13 hours:
// min(26000, 24001) pays 24001, and 3 * min(13000, 12001) pays 36003. The hours are widened to 64
// bits first, since the largest int times 2000 would overflow before the cap applies.
int OfflineCoins(int hours, bool withVideo) {
    if (hours <= 0) return 0;
    const int64_t h = hours;
    return static_cast<int>(withVideo ? 3 * std::min<int64_t>(h * 1000, 12001)
                                      : std::min<int64_t>(h * 2000, 24001));
}

std::string CountdownText(int64_t seconds) {
    // Clamped before splitting, because a negative remainder would print a minus sign in each
    // field. For 25509 the fields are 7, 425 % 60 = 5 and 9. Hours are not wrapped at 24, so 90000
    // shows 25:00:00.
    seconds = std::max<int64_t>(seconds, 0);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// ---------------------------------------------------------------- lifecycle

void GlobalUI::Awake() {
    instance_ = this;
    // The hooks are handed to Gameplay and kept there, so they capture a Ref and look the HUD up
    // on each call; when it is gone they do nothing.
    Engine::Ref<GlobalUI> self(this);
    Gameplay::HudHooks hooks;
    hooks.hideSideButtons = [self] {
        if (GlobalUI* hud = self.Get()) {
            Show(hud->btnOpenCollection, false);
            Show(hud->btnOpenLuckyPanel, false);
            Show(hud->btnOpenDailyMissionPanel, false);
        }
    };
    hooks.updateMoney = [self](bool notShowEff) {
        if (GlobalUI* hud = self.Get()) hud->UpdateMoney(notShowEff);
    };
    hooks.updateGem = [self](bool notShowEff) {
        if (GlobalUI* hud = self.Get()) hud->UpdateGem(notShowEff);
    };
    // Installing returns the hooks that were there before; they are kept so that OnDestroy can put
    // them back.
    previousHooks_ = Gameplay::SetHudHooks(std::move(hooks));
}

void GlobalUI::OnDestroy() {
    // If another HUD has awakened since, the instance and the installed hooks are its own, and
    // clearing them here would cut it off.
    if (instance_ != this) return;
    instance_ = nullptr;
    Gameplay::SetHudHooks(std::move(previousHooks_));
}

void GlobalUI::Start() {
    // The balances before the level's coins count (the 0.1 s refresh of the level adds them).
    SetText(moneyTxt, Utility::Convert(Profile::CoinAmount()));
    SetText(gemTxt, Utility::Convert(Profile::GemAmount()));
    // Must run once only: each call adds another listener to every button, and one press would
    // then run its action twice.
    RegisterActions();
    // From here on OnEnable runs the arrival. Start makes the first one itself, because the
    // OnEnable before it was skipped.
    started_ = true;
    ToDoOnSceneOn();
}

void GlobalUI::OnEnable() {
    // The first arrival waits for Start: when the component is added its canvas is not built yet.
    if (started_) ToDoOnSceneOn();
}

// Binds each button to a member function through one table. A button the layout left unset is
// skipped, so a HUD without it still starts.
void GlobalUI::RegisterActions() {
    struct Binding {
        Engine::Ref<Engine::Button>& button;
        void (GlobalUI::*action)();
    };
    const Binding bindings[] = {
        {btnOpenCollection, &GlobalUI::OpenCollection},
        {btnCloseCollection, &GlobalUI::CloseCollection},
        {btnAdsMoney, &GlobalUI::AdsMoney},
        {btnCloseDaily, &GlobalUI::CloseDaily},
        {btnClaimDaily, &GlobalUI::ClaimDaily},
        {btnClosePanelBonus, &GlobalUI::CloseBonusPanel},
        {btnClaimBonus, &GlobalUI::ClaimBonus},
        {btnClaimBonusAd, &GlobalUI::ClaimBonusAd},
        {btnClaimOffline, &GlobalUI::ClaimOfflineReward},
        {btnClaimOfflineAd, &GlobalUI::ClaimOfflineRewardAd},
        {btnOpenLuckyPanel, &GlobalUI::OpenPanelLucky},
        {btnCloseLuckyPanel, &GlobalUI::ClosePanelLucky},
        {btnClaimBonusLucky, &GlobalUI::ClaimLucky},
        {btnClaimBonusLuckyAd, &GlobalUI::ClaimLuckyAd},
        {btnOpenDailyMissionPanel, &GlobalUI::OpenDailyMissionPanel},
        {btnOpenDailyMissionPanelTutorial, &GlobalUI::OpenDailyMissionPanelTutorial},
    };
    Engine::Ref<GlobalUI> self(this);
    for (const Binding& b : bindings) {
        if (Engine::Button* button = b.button.Get()) {
            // The action is copied into the listener: the table and the loop variable are locals
            // that end with this function, while the listener lives on with the button.
            button->onClick.AddListener([self, action = b.action] {
                if (GlobalUI* hud = self.Get()) (hud->*action)();
            });
        }
    }
}

void GlobalUI::OnApplicationPause(bool paused) {
    // Only leaving is handled. On return the stored time and the hold stay as they are, so the
    // next arrival can still measure the absence.
    if (!paused) return;
    Profile::SetLogOutTime(Now());
    leaveTimeHeld_ = true;
}

void GlobalUI::FollowLeaveTime() {
    constexpr float kPeriod = 60.0f;  // seconds of real time
    // Unscaled time keeps this running when the game's time is slowed or stopped. The counter also
    // runs while the leave time is held, so after a release the next store comes within a minute.
    sinceLeaveTimeStored_ += Engine::Time::unscaledDeltaTime();
    if (sinceLeaveTimeStored_ < kPeriod) return;
    sinceLeaveTimeStored_ = 0.0f;
    // Storing once a minute means that a game ended without a pause leaves a time at most about a
    // minute old, unless the time is held.
    if (!leaveTimeHeld_) Profile::SetLogOutTime(Now());
}

// ---------------------------------------------------------------- balances

void GlobalUI::UpdateMoney(bool notShowEff) {
    const Gameplay* gameplay = Gameplay::Instance();
    // Widened before subtracting, and 0 when no level is running. With 500 in the profile, 120
    // earned and 20 lost, the text shows 600 and HomeUI receives 100.
    const int64_t earned = gameplay ? int64_t{gameplay->CoinsEarned} - gameplay->CoinsLost : 0;
    SetText(moneyTxt, Utility::Convert(static_cast<double>(int64_t{Profile::CoinAmount()} + earned)));
    if (!notShowEff) PlayEffect(true);
    // Assigned, not added, so any number of refreshes during a level hands over the same net
    // amount. It is negative when more was lost than earned.
    HomeUI::amountMoney = ClampToInt(earned);
}

void GlobalUI::UpdateGem(bool notShowEff) {
    SetText(gemTxt, Utility::Convert(Profile::GemAmount()));
    if (!notShowEff) PlayEffect(false);
}

void GlobalUI::PlayEffect(bool coins) {
    const Engine::GameObject* original = (coins ? moneyEffect : gemEffect).Get();
    Engine::GameObject* target = (coins ? moneyTarget : gemTarget).Get();
    // Checked before the copy is made, so a missing icon or original leaves no stray object
    // behind; the balance text has been updated by then.
    if (original == nullptr || target == nullptr) return;
    // Made under the HUD, then moved under the holder: it draws over the panels and goes with the HUD.
    Engine::GameObject* copy = gameObject().world().Instantiate(*original, &gameObject());
    copy->SetParent(parent.Get() != nullptr ? parent.Get() : &gameObject(), false);
    // The original is kept inactive, so its copy has to be switched on before the flight is set
    // up.
    copy->SetActive(true);
    if (auto* effect = copy->GetComponent<MoneyEffectCanvas>()) effect->Init(target->transform());
}

// ---------------------------------------------------------------- arrival

void GlobalUI::ToDoOnSceneOn() {
    bool complete = false;
    if (!Profile::CheckAmountCardType(kCardTypeCount, complete)) {
        for (int i = 0; i < kCardTypeCount; ++i)
            Profile::CreateDataCard(static_cast<CardType>(i), false, 1);
    }
    // The order matters. The calendar may start a new day, which resets the wheel's spins and the
    // mission list; the gates then read those spins, and the red dot is worked out last from the
    // new list.
    ArriveOffline();
    // Below level 3 no calendar day is counted, so the spin and mission resets inside it don't
    // happen either.
    if (Profile::Level() >= 3) ArriveDailyCalendar();
    ArriveFeatureGates();
    CheckAnyMissionFinished();
}

void GlobalUI::ArriveOffline() {
    const DateTime now = Now();
    // Without a valid stored leave time the absence counts as 0 hours. Under a full hour there is
    // no offer either, and the stored time moves to now: two absences of 50 minutes don't add up
    // to one hour.
    const int hours = Profile::CheckLogoutTime() ? OfflineHours(Profile::LogOutTime(), now) : 0;
    leaveTimeHeld_ = hours >= 1;  // until claimed, the offer counts from the stored time
    if (hours >= 1) {
        SetText(txtAmountOffline, Utility::Convert(OfflineCoins(hours, false)));
        SetText(txtAmountOfflineAd, "Watch a video: " + Utility::Convert(OfflineCoins(hours, true)));
        ShowPanel(panelOffline.Get());
        return;
    }
    // No panel: the time from here on is play, not absence, until the next pause or quit.
    Profile::SetLogOutTime(now);
}

void GlobalUI::ArriveDailyCalendar() {
    Profile::CreateTimeFirstLogin();
    // Dates are compared, not elapsed hours: a visit at 23:00 and the next at 00:10 are one day
    // apart. A clock set back gives a negative count and changes nothing.
    const DateTime today = Now().Date();
    const int64_t days = (today.seconds - Profile::TakeTimeLoginToday().seconds) / 86400;
    if (days >= 1) {
        // Several days away count as one step: each index rises by one, a waiting cell is passed over.
        Profile::SaveTimeLoginToday(today);
        // The maximum is the last cell open so far, the index the next one to take. If cell 2 was
        // left waiting (index 2, maximum 2), both become 3. If it was taken (index 3, maximum 2),
        // they become 4 and 3, and the clamp below brings the index back to 3.
        Profile::AddMaxIndexDailyReward(1);
        Profile::AddIndexDailyReward(1);
        // Set rather than added, so spins left from earlier days don't pile up.
        Profile::SetCheckTimeSpinWheel(2);
        // Cleared before the refill, so that no mission of the old day carries into the new one.
        Profile::ClearListMission();
        Profile::RefillDailyMissionPool();  // the new day's missions come from every kind
        if (Profile::IndexDailyReward() > Profile::MaxIndexDailyReward())
            Profile::SetIndexDailyReward(Profile::MaxIndexDailyReward());
    }
    const int index = Profile::IndexDailyReward(), max = Profile::MaxIndexDailyReward();
    // Past the seventh cell the calendar is over and its panel no longer opens by itself. The
    // daily step above has already run, so spins and missions still renew.
    if (max > 6) return;
    if (index > max) {
        // Taken today: the panel stays closed; the next cell is marked for tomorrow.
        if (index >= 0 && index < static_cast<int>(listDailyReward.size())) {
            if (DailyReward* cell = listDailyReward[static_cast<size_t>(index)].Get()) cell->NextDayReward();
        }
        return;
    }
    ShowPanel(panelDaily.Get());
}

// Applies the level gates on each arrival. The level 21 step comes last on purpose: it hides the
// wheel button that the level 12 branch has just shown.
void GlobalUI::ArriveFeatureGates() {
    const int level = Profile::Level();
    if (level <= 7) Show(btnOpenDailyMissionPanel, false);
    if (level >= 8 && !Profile::IsTutorialDailyMission()) Show(panelTutorialDailyMission, true);
    if (level >= 12) {
        Show(btnOpenLuckyPanel, true);
        CheckFreeSpin();
        // At level 12 exactly, the wheel opens by itself while a spin is left; at later levels
        // only the button and its red dot call for it.
        if (level == 12 && Profile::CheckTimeSpinWheel() >= 1) ShowPanel(panelLuckyWheel.Get());
    } else {
        Show(btnOpenLuckyPanel, false);
    }
    if (level <= 20) Show(btnOpenCollection, false);
    // Until the card tutorial is done the three side buttons stay hidden, and slots 0 to 2 are
    // filled with starting cards. OnFinishTutorialSelectCard shows the buttons again.
    if (level == 21 && !Profile::IsTutorialSelectCard()) {
        Show(btnOpenCollection, false);
        Show(btnOpenLuckyPanel, false);
        Show(btnOpenDailyMissionPanel, false);
        Profile::SaveInformationSelectedCard(0, CardType::PlusN);
        Profile::SaveInformationSelectedCard(1, CardType::Evolve);
        Profile::SaveInformationSelectedCard(2, CardType::IronArmor);
    }
}

void GlobalUI::CheckAnyMissionFinished() {
    const DataConfigSO* holder = DataConfigHolder::Installed();
    const std::vector<CurrentMissionInfo>& doing = Profile::TakeListMissionDoing();
    // Without the installed configuration the required amounts are unknown, so the dot keeps its
    // present state.
    if (holder == nullptr) return;
    // Any finished mission calls for the player's attention, not only the last one of the list;
    // with none in progress (the last one just claimed) nothing waits, and the dot goes.
    bool anyFinished = false;
    for (const CurrentMissionInfo& mission : doing) {
        for (const MissionInfo& info : holder->DataConfig.listDailyMission) {
            // The first entry of the same kind decides, and reaching the amount is enough: 20 of
            // 20 counts as finished. A mission whose kind has no entry counts as unfinished.
            if (info.typeMission != static_cast<int>(mission.typeMission)) continue;
            anyFinished = anyFinished || mission.currentProgress >= info.amountRequest;
            break;
        }
    }
    Show(imgRedDotDailyMission, anyFinished);
}

// ---------------------------------------------------------------- panels

void GlobalUI::ShowPanel(Engine::GameObject* panel) {
    // Null is accepted, so callers can pass a Ref's Get() straight in. A panel without a HudPanel
    // has no animation and is simply switched on.
    if (panel == nullptr) return;
    if (HudPanel* animated = panel->GetComponent<HudPanel>()) return animated->Show();
    panel->SetActive(true);
}

void GlobalUI::HidePanel(Engine::GameObject* panel) {
    if (panel == nullptr) return;
    if (HudPanel* animated = panel->GetComponent<HudPanel>()) return animated->Hide();
    panel->SetActive(false);
}

bool GlobalUI::PanelShown(const Engine::GameObject* panel) {
    // A panel popping out is still active, so the active flag alone is not enough. The claims rely
    // on the closing check below to refuse a second press during the animation.
    if (panel == nullptr || !panel->activeSelf()) return false;
    const HudPanel* animated = panel->GetComponent<HudPanel>();
    return animated == nullptr || !animated->closing();
}

bool GlobalUI::AnyPanelUp() const {
    for (const Engine::Ref<Engine::GameObject>* panel :
         {&panelOffline, &panelCollection, &panelDaily, &panelBonusDaily, &panelLuckyWheel, &panelRewardLucky,
          &panelDailyMission}) {
        // Tests the active flag and not PanelShown, so a panel still popping out counts as up.
        if (const Engine::GameObject* p = panel->Get(); p != nullptr && p->activeSelf()) return true;
    }
    return false;
}

void GlobalUI::OpenCollection() {
    ShowPanel(panelCollection.Get());
    if (!Profile::TakeListSelectedCard().empty()) {
        for (const Engine::Ref<CardSelectedInfo>& slot : listSelectedCard)
            if (CardSelectedInfo* s = slot.Get()) s->SetupSelectedCard();
    }
    // The runner is held still while the collection is open; CloseCollection lets it move again.
    if (PlayerController* runner = PlayerController::Instance()) runner->canMove = false;
    if (Engine::Button* ads = btnAdsMoney.Get()) {
        // The old pulse is stopped and the scale set back to 1 before a new one starts; otherwise
        // reopening in mid-beat would build the new pulse on an enlarged button.
        adsMoneyPulse_.Kill();
        ads->transform().SetLocalScale(glm::vec3(1.0f));
        adsMoneyPulse_ = SimpleTween::HeartBeat(ads->transform(), 1.1f, 0.5f);
    }
}

void GlobalUI::CloseCollection() {
    HidePanel(panelCollection.Get());
    if (PlayerController* runner = PlayerController::Instance()) runner->canMove = true;
}

void GlobalUI::AdsMoney() {
    Engine::Ref<GlobalUI> self(this);
    Ads::ShowRewardedVideo("AddMoneyCollection", [self](RewardedVideoState state) {
        GlobalUI* hud = self.Get();
        // A video that was not watched to the end pays nothing and leaves the button and its pulse
        // as they were.
        if (hud == nullptr || state != RewardedVideoState::Watched) return;
        Profile::AddCoinAmount(3000);
        hud->UpdateMoney(false);
        // Runs after the coins are added, since the price marks depend on the new balance.
        hud->CheckCanUpgrade();
        hud->adsMoneyPulse_.Kill();
        Show(hud->btnAdsMoney, false);
    });
}

void GlobalUI::CheckCanUpgrade() {
    for (CardInformation* card : gameObject().GetComponentsInChildren<CardInformation>()) {
        // The lock is tested first, so a locked card gets its unlock check even when it is the
        // current one.
        if (!card->cardInfo.isUnlock) {
            card->CheckCanUnlock();
        } else if (card == currentCard.Get()) {
            card->OnSelectedCard();  // its level-up offer comes and goes with the balance
        } else {
            card->CheckCanBuy();
        }
    }
}

void GlobalUI::OpenPanelLucky() {
    ShowPanel(panelLuckyWheel.Get());
}

void GlobalUI::CheckFreeSpin() {
    Show(imgRedDotLucky, Profile::CheckTimeSpinWheel() > 0);
}

void GlobalUI::OpenDailyMissionPanel() {
    ShowPanel(panelDailyMission.Get());
}

void GlobalUI::OpenDailyMissionPanelTutorial() {
    ShowPanel(panelDailyMission.Get());
    // Only the overlay is closed here. ArriveFeatureGates brings it back on each arrival for as
    // long as the profile's tutorial flag is unset.
    Show(panelTutorialDailyMission, false);
}

void GlobalUI::OnFinishTutorialSelectCard() {
    Show(btnOpenCollection, true);
    Show(btnOpenLuckyPanel, true);
    Show(btnOpenDailyMissionPanel, true);
}

// ---------------------------------------------------------------- offline earnings

void GlobalUI::ClaimOfflineReward() {
    // One reading serves both the payment and the new leave time, so no moment between the two is
    // lost or paid twice.
    const DateTime now = Now();
    // The hours are counted again at the press, from the held leave time. An offer shown at 1 h 59
    // min as 2000 pays 4000 when claimed two minutes later.
    Profile::AddCoinAmount(OfflineCoins(OfflineHours(Profile::LogOutTime(), now), false));
    UpdateMoney(false);
    // This is also what stops a second payment: with the leave time at now, another press counts 0
    // hours and pays 0.
    Profile::SetLogOutTime(now);
    leaveTimeHeld_ = false;
    HidePanel(panelOffline.Get());
}

void GlobalUI::ClaimOfflineRewardAd() {
    // Fixed now: showing a full-screen video pauses the app, which stores the leave time as now,
    // so the hours counted after the video would be 0.
    offlineAdCoins_ = OfflineCoins(OfflineHours(Profile::LogOutTime(), Now()), true);
    Engine::Ref<GlobalUI> self(this);
    Ads::ShowRewardedVideo("BonusOfflineAds", [self](RewardedVideoState state) {
        GlobalUI* hud = self.Get();
        if (hud == nullptr || state != RewardedVideoState::Watched) return;
        // The amount is -1 when no offer is pending; the floor of 0 keeps that marker from being
        // taken off the balance.
        Profile::AddCoinAmount(std::max(hud->offlineAdCoins_, 0));
        hud->offlineAdCoins_ = -1;
        hud->UpdateMoney(false);
        // The clock is read again here, because the time spent on the video is not absence.
        Profile::SetLogOutTime(Now());
        hud->leaveTimeHeld_ = false;
        HidePanel(hud->panelOffline.Get());
        LogLevelEvent("level_{}_claim_bonus_offline_reward");
    });
}

// ---------------------------------------------------------------- daily reward

void GlobalUI::CloseDaily() {
    HidePanel(panelDaily.Get());
}

void GlobalUI::ClaimDaily() {
    DailyReward* cell = currentDailyReward.Get();
    if (cell == nullptr || cell->id > 6) return;  // today's cell is known 0.5 s after the panel shows
    // Card days have no doubling offer and are claimed at once. On coin and gem days this press
    // only opens the offer; the payment waits for ClaimBonus or ClaimBonusAd.
    if (DailyReward::IsCardDay(cell->id)) {
        cell->OnClickDailyReward();
        HidePanel(panelDaily.Get());
        return;
    }
    const bool money = cell->typeReward == DailyReward::TypeReward::Money;
    Show(imgBonusMoney, money);
    Show(imgBonusGem, !money);
    const std::string amount = Utility::Convert(static_cast<int>(cell->amountIncome));
    // The fraction is dropped before doubling, so 12.7 shows as 12 and 24, not 25. Multiplying by
    // 2.0 doubles it as a floating-point number, which keeps a large amount from overflowing int.
    const std::string doubled = Utility::Convert(2.0 * static_cast<int>(cell->amountIncome));
    SetText(money ? txtMoneyBonus : txtGemBonus, amount);
    if (Engine::Button* ad = btnClaimBonusAd.Get()) {
        if (Engine::Text* caption = ad->gameObject().GetComponentInChildren<Engine::Text>(true))
            caption->SetText("Watch a video: " + doubled);
    }
    ShowPanel(panelBonusDaily.Get());
}

void GlobalUI::ClaimBonus() {
    DailyReward* cell = currentDailyReward.Get();
    // Hidden first: a second press during the pop-out finds the panel closing and pays nothing.
    if (cell == nullptr || !PanelShown(panelBonusDaily.Get())) return;
    cell->OnClickDailyReward();
    HidePanel(panelDaily.Get());
    HidePanel(panelBonusDaily.Get());
}

void GlobalUI::CloseBonusPanel() {
    ClaimBonus();  // closing the offer still takes the single reward
}

void GlobalUI::ClaimBonusAd() {
    Engine::Ref<GlobalUI> self(this);
    Ads::ShowRewardedVideo("BonusDailyAds", [self](RewardedVideoState state) {
        GlobalUI* hud = self.Get();
        // Unless the video was watched the offer stays open, and the single reward can still be
        // taken.
        if (hud == nullptr || state != RewardedVideoState::Watched) return;
        DailyReward* cell = hud->currentDailyReward.Get();
        // Asked again after the video, because the single reward may have been taken in the
        // meantime and the offer closed.
        if (cell == nullptr || !PanelShown(hud->panelBonusDaily.Get())) return;
        cell->OnClickDailyReward(2);
        HidePanel(hud->panelDaily.Get());
        HidePanel(hud->panelBonusDaily.Get());
        LogLevelEvent("level_{}_claim_bonus_daily_reward");
    });
}

// ---------------------------------------------------------------- lucky wheel prizes

void GlobalUI::ClosePanelLucky() {
    HidePanel(panelLuckyWheel.Get());
    // The prize pictures are switched off too, so the last prize isn't still showing when the
    // wheel is opened again.
    Show(imgMoneyLucky, false);
    Show(imgGemLucky, false);
}

void GlobalUI::ClaimLucky() {
    if (!PanelShown(panelRewardLucky.Get())) return;  // one claim per prize
    // The prize's kind and amount are only read here, so both must be set before the prize panel
    // is shown.
    if (isMoneySpinWheel) {
        Profile::AddCoinAmount(amountLuckey);
        UpdateMoney(false);
    } else {
        Profile::AddGemAmount(amountLuckey);
        UpdateGem(false);
    }
    // Hiding the panel closes the claim: PanelShown is false from here on, for this button and for
    // the video claim.
    HidePanel(panelRewardLucky.Get());
}

void GlobalUI::ClaimLuckyAd() {
    Engine::Ref<GlobalUI> self(this);
    Ads::ShowRewardedVideo("BonusSpinWheelAds", [self](RewardedVideoState state) {
        GlobalUI* hud = self.Get();
        if (hud == nullptr || state != RewardedVideoState::Watched ||
            !PanelShown(hud->panelRewardLucky.Get()))
            return;
        // Widened before tripling: 800000000 times 3 is 2400000000, which no longer fits an int.
        const int64_t amount = 3 * int64_t{hud->amountLuckey};
        if (hud->isMoneySpinWheel) {
            Profile::AddCoinAmount(amount);
            hud->UpdateMoney(false);
        } else {
            Profile::AddGemAmount(amount);
            hud->UpdateGem(false);
        }
        HidePanel(hud->panelRewardLucky.Get());
        LogLevelEvent("level_{}_claim_bonus_spin_wheel_reward");
    });
}

// ---------------------------------------------------------------- per frame

void GlobalUI::Update() {
    DeveloperKeys();
    RefreshCountdowns();
    FollowLeaveTime();
    FitPlatesToSky();
}

// The balance plates are dark over the day skies; under a night sky they would sink into it, so
// they turn light (their counters keep the outline that reads on either).
void GlobalUI::FitPlatesToSky() {
    const int night = LevelUnderNightSky() ? 1 : 0;
    // Runs every frame, so it leaves at once unless the sky has changed. The starting value of -1
    // matches neither look, which makes the first frame set the plates.
    if (night == platesNight_) return;
    // Recorded before the plates are looked up, so a missing one is not tried again until the sky
    // changes.
    platesNight_ = night;
    for (const Engine::Ref<Engine::Text>* text : {&moneyTxt, &gemTxt}) {
        // The plate is the object directly above the balance text, so moving a text to another
        // parent in the layout would change which image is restyled.
        Engine::GameObject* plate = text->Get() ? text->Get()->gameObject().parent() : nullptr;
        if (auto* image = plate ? plate->GetComponent<Engine::UiImage>() : nullptr)
            image->sprite = Skin::PanelSprite(night ? PanelStyle::Light : PanelStyle::Dark);
    }
}

void GlobalUI::DeveloperKeys() {
    const Engine::Input& input = gameObject().world().input();
    if (input.keyDown(Engine::Key::I)) UpdateMoney(false);
    if (input.keyDown(Engine::Key::U)) {
        std::vector<CurrentMissionInfo> doing = Profile::TakeListMissionDoing();  // a copy: saving edits it
        // The loop below reads the first three entries by index, so with fewer missions in
        // progress the key does nothing.
        if (doing.size() >= 3) {
            for (size_t i = 0; i < 3; ++i)
                Profile::SaveDailyMissionDoing(doing[i].typeMission, 20);
            Profile::SetStarAmount(28);
        }
    }
}

void GlobalUI::RefreshCountdowns() {
    // Before the last day the countdown keeps its authored text ("Come back tomorrow").
    if (Profile::IndexDailyReward() < 6) return;
    // Counts to the start of the day after the last stored login day: at 16:54:51 on that day it
    // shows 07:05:09. If midnight passes during play it stays at 00:00:00 until the next arrival
    // stores the new day.
    const int64_t left = Profile::TakeTimeLoginToday().AddDays(1).seconds - Now().seconds;
    SetText(txtTimeCountdown, "Next reward in " + CountdownText(left));
}

}  // namespace Kestrune
