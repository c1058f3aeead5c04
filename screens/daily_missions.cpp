/*
 * Runs the daily missions panel, where each slot draws its state from the profile and the
 * controller shares out missions, takes claims and tracks the stars. A mission goes from the pool
 * of kinds to the profile's doing list, tied to a slot, and to the finished list once paid.
 * Opening the panel refreshes the slots through ShowSlots, and a slot whose progress has reached
 * its target turns to Finished by itself. Claiming takes two steps: the slot fills the shared
 * reward panel and registers itself as selectedButton, then the controller's claim buttons pay
 * that slot.
 */
#include "screens/daily_missions.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "battle/player_base.h"
#include "battle/utility.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/profile.h"
#include "monetisation/ads.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"
#include "screens/global_ui.h"
#include "screens/ref_controls.h"

namespace Kestrune {

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

// A slider that shows `value` of `max`; its fill goes out of sight at 0, where the capsule would
// squash to a sliver.
void SetBar(const Engine::Ref<Engine::Slider>& bar, int value, int max) {
    Engine::Slider* slider = bar.Get();
    if (slider == nullptr) return;
    slider->minValue = 0.0f;
    // A maximum of 0 or less becomes 1, so the slider never gets an empty range. The value is then
    // set without notifying, so showing progress does not count as the player moving the slider.
    slider->maxValue = static_cast<float>(std::max(max, 1));
    slider->SetValueWithoutNotify(static_cast<float>(value));
    if (Engine::RectTransform* fill = slider->fillRect.Get()) fill->gameObject().SetActive(value > 0);
}

// The mission kinds still to be handed out, as the profile's own list and not a copy. Anything
// that draws must check that it is not empty first.
std::vector<int>& Pool() {
    return Profile::ListIndexDailyMission();
}

// Draws a kind from the pool (uniformly over its entries), takes it out and returns it.
TypeMission DrawFromPool() {
    // The pool must hold at least one entry. The kind is read before the list is replaced, and the
    // removal is by position, so if a kind were listed twice only the drawn entry would go.
    std::vector<int>& pool = Pool();
    const int at = Platform::Service<Platform::Random>::Get().Pick(static_cast<int>(pool.size()));
    const int kind = pool[static_cast<size_t>(at)];
    std::vector<int> rest = pool;
    rest.erase(rest.begin() + at);
    Profile::SetListIndexDailyMission(std::move(rest));
    return static_cast<TypeMission>(kind);
}

constexpr const char* kNewMissionCaption = "+ New mission";
constexpr const char* kNoMissionCaption = "No new missions until tomorrow";

}  // namespace

// Hours, minutes and seconds without leading zeros: 3725 gives "1 : 2 : 5". Hours are not wrapped
// at 24, and a negative time, when the day has already run out, shows as "0 : 0 : 0".
std::string MissionCountdownText(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    return fmt::format("{} : {} : {}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Looks up the tuning record of a kind and returns the first match. The result points into the
// installed configuration, and it is null when none is installed or the kind is not listed, so
// callers have to test it.
const MissionInfo* FindMissionInfo(TypeMission kind) {
    const DataConfigSO* holder = DataConfigHolder::Installed();
    if (holder == nullptr) return nullptr;
    for (const MissionInfo& info : holder->DataConfig.listDailyMission) {
        if (info.typeMission == static_cast<int>(kind)) return &info;
    }
    return nullptr;
}

// ---------------------------------------------------------------- DailyMission

void DailyMission::Start() {
    const Engine::Ref<DailyMission> self(this);
    OnClick(btnAdMission, self, &DailyMission::AddMission);
    OnClick(btnFinishMission, self, &DailyMission::FinishMission);
    OnClick(btnSuccessMission, self, &DailyMission::OpenDailyMissionReward);
}

// The profile's record whose idSlot is this slot's index, or null when no mission occupies the
// slot. The pointer leads into the profile's list, so do not use it after a call that adds or
// removes records.
CurrentMissionInfo* DailyMission::Record() const {
    for (CurrentMissionInfo& m : Profile::TakeListMissionDoing()) {
        if (m.idSlot == index) return &m;
    }
    return nullptr;
}

// Switches the slot's controls to one state and fills in its texts. The status is stored first
// because Pay relies on it to tell whether a claim is still open.
void DailyMission::SetupMission(MissionStatus status) {
    missionStatus = status;
    switch (status) {
        case MissionStatus::Empty:
            Show(btnSuccessMission, false);
            Show(objectDoingMission, false);
            Show(btnAdMission, true);
            CheckCanAddMission();
            return;
        case MissionStatus::Doing:
            Show(btnSuccessMission, false);
            Show(btnAdMission, false);
            Show(btnFinishMission, true);
            Show(objectDoingMission, true);
            // Must stay last: if the progress already meets the target, this call goes on to
            // SetupMission(Finished), and showing the Doing controls after it would undo that
            // state.
            TakeInfoMission();
            return;
        case MissionStatus::Finished:
            Show(btnAdMission, false);
            Show(btnFinishMission, false);
            Show(objectDoingMission, true);
            Show(btnSuccessMission, true);
            ShowInfoFinished();
            return;
    }
    // Reached only by a value outside the enum, since each case above returns.
    throw std::invalid_argument(fmt::format(
        "DailyMission::SetupMission: status {} is not a MissionStatus (0..2)", static_cast<int>(status)));
}

void DailyMission::TakeInfoMission() {
    const CurrentMissionInfo* record = Record();
    const MissionInfo* info = record != nullptr ? FindMissionInfo(record->typeMission) : nullptr;
    if (info == nullptr) return;
    // Keeps a copy of the record as it was when last shown; the profile's list remains the source
    // for payment and progress.
    currentMissionInfo = *record;
    SetText(txtTitleMission, fmt::format("{} {} {}", info->title1, info->amountRequest, info->title2));
    SetText(txtProgressCurrentMission, fmt::format("{}/{}", record->currentProgress, info->amountRequest));
    SetText(txtMoneyDoing, std::to_string(info->amountReward));
    SetText(txtStarDoing, std::to_string(info->amountStarReward));
    SetBar(progressCurrentMission, record->currentProgress, info->amountRequest);
    const bool gem = info->typeReward == TypeReward::Gem;
    Show(imgGemDoing, gem);
    Show(imgMoneyDoing, !gem);
    if (Engine::GameObject* pictures = kindPictures.Get()) {
        const std::string kind = std::to_string(static_cast<int>(record->typeMission));
        // The pictures are matched by object name: the child named with the kind's number is
        // switched on and its siblings off, so renaming a child hides its picture.
        for (size_t i = 0; i < pictures->childCount(); ++i)
            pictures->child(i)->SetActive(pictures->child(i)->name() == kind);
    }
    // This is how progress earned elsewhere becomes claimable: with a target of 10, a record at 10
    // or 12 moves to Finished as soon as the slot is shown, while 9 stays in Doing.
    if (record->currentProgress >= info->amountRequest) SetupMission(MissionStatus::Finished);
}

void DailyMission::ShowInfoFinished() {
    const CurrentMissionInfo* record = Record();
    const MissionInfo* info = record != nullptr ? FindMissionInfo(record->typeMission) : nullptr;
    if (info == nullptr) return;
    SetText(txtMoneySuccess, std::to_string(info->amountReward));
    SetText(txtStarSuccess, std::to_string(info->amountStarReward));
    const bool gem = info->typeReward == TypeReward::Gem;
    Show(imgGemSuccess, gem);
    Show(imgMoneySuccess, !gem);
}

void DailyMission::CheckCanAddMission() {
    // Both ways, for every slot: an add empties the pool for the others too, and a new day fills
    // it. The caption says why a grey control does nothing.
    const bool canAdd = !Pool().empty();
    const auto refresh = [canAdd](Engine::Button* b) {
        if (b == nullptr) return;
        b->interactable = canAdd;
        if (auto* caption = b->gameObject().GetComponentInChildren<Engine::Text>(true))
            caption->SetText(canAdd ? kNewMissionCaption : kNoMissionCaption);
    };
    DailyMissionController* controller = DailyMissionController::Instance();
    // Without a controller the other slots cannot be reached, so only this slot's own control is
    // refreshed.
    if (controller == nullptr) return refresh(btnAdMission.Get());
    for (const Engine::Ref<DailyMission>& slot : controller->listDailyMissionSlot) {
        if (DailyMission* s = slot.Get()) refresh(s->btnAdMission.Get());
    }
}

// Puts a newly drawn mission with zero progress into this slot. The record must be added before
// SetupMission, which reads it back from the profile to fill the texts.
void DailyMission::AddMission() {
    if (Pool().empty() || Record() != nullptr) return;  // nothing to draw, or the slot is taken
    const TypeMission kind = DrawFromPool();
    Profile::AddDailyMissionDoing(index, kind, 0);
    SetupMission(MissionStatus::Doing);
    // Setting up Doing does not refresh the add controls, and this draw may have taken the last
    // kind, so the other slots are updated here.
    CheckCanAddMission();
}

void DailyMission::FinishMission() {
    const Engine::Ref<DailyMission> self(this);
    Ads::ShowRewardedVideo("SkipTimeDailyMission", [self](RewardedVideoState state) {
        // The video ends later, when the slot may be gone or its mission changed, so the slot is
        // reached through a Ref and its record is looked up afresh.
        DailyMission* slot = self.Get();
        if (slot == nullptr || state != RewardedVideoState::Watched) return;
        const CurrentMissionInfo* record = slot->Record();
        const MissionInfo* info = record != nullptr ? FindMissionInfo(record->typeMission) : nullptr;
        if (info == nullptr) return;
        // Completes it; progress already past the target stays as it is.
        Profile::SaveDailyMissionDoing(record->typeMission,
                                       std::max(record->currentProgress, info->amountRequest));
        slot->SetupMission(MissionStatus::Finished);
        if (GlobalUI* hud = GlobalUI::Instance()) hud->CheckAnyMissionFinished();
    });
}

void DailyMission::OpenDailyMissionReward() {
    DailyMissionController* controller = DailyMissionController::Instance();
    const CurrentMissionInfo* record = Record();
    const MissionInfo* info = record != nullptr ? FindMissionInfo(record->typeMission) : nullptr;
    if (controller == nullptr || info == nullptr) return;
    const bool gem = info->typeReward == TypeReward::Gem;
    Show(controller->imgMoneyDailyMissionReward, !gem);
    Show(controller->imgGemDailyMissionReward, gem);
    SetText(gem ? controller->txtGemDailyMissionReward : controller->txtMoneyDailyMissionReward,
            Utility::Convert(info->amountReward));
    GlobalUI::ShowPanel(controller->panelDailyMissionReward.Get());
    // The reward panel is shared by all slots; this tells Claim and ClaimAd which one to pay.
    controller->selectedButton = this;
}

// Pays the reward `times` over and empties the slot. A second call finds the status Empty and does
// nothing, so a mission cannot be paid twice.
void DailyMission::Pay(int times) {
    const CurrentMissionInfo* record = Record();
    if (missionStatus != MissionStatus::Finished || record == nullptr) return;  // claimed already
    // Copied out because removing the mission below takes away the record that `record` points to.
    const TypeMission kind = record->typeMission;
    const MissionInfo* info = FindMissionInfo(kind);
    if (info == nullptr) return;
    Profile::AddStarAmount(1);  // one star a mission, whatever the slot shows
    Profile::RemoveDailyMissionDoing(kind);
    // The finished list also stops ShowSlots from taking the day for a fresh one: once the last
    // mission is claimed the doing list is empty, and only this entry prevents a new free
    // hand-out.
    Profile::AddDailyMissionFinished(kind);
    GlobalUI* hud = GlobalUI::Instance();
    // Widened to 64 bits before multiplying so that a large reward cannot overflow int. A reward
    // of 50 claimed with the video, times 3, pays 150.
    const int64_t amount = int64_t{info->amountReward} * times;
    if (info->typeReward == TypeReward::Gem) {
        Profile::AddGemAmount(amount);
        if (hud != nullptr) hud->UpdateGem(false);
    } else {
        Profile::AddCoinAmount(amount);
        if (hud != nullptr) hud->UpdateMoney(false);
    }
    SetupMission(MissionStatus::Empty);
    if (DailyMissionController* controller = DailyMissionController::Instance()) {
        controller->UpdateStatusBigReward();
        GlobalUI::HidePanel(controller->panelDailyMissionReward.Get());
    }
    if (hud != nullptr) hud->CheckAnyMissionFinished();
}

void DailyMission::SuccessMission() {
    Pay(1);
}

// Triples the coins or gems but not the star. Pay checks the state again after the video, so a
// mission claimed in the meantime pays nothing more.
void DailyMission::SuccessMissionAd() {
    const Engine::Ref<DailyMission> self(this);
    Ads::ShowRewardedVideo("BonusDailyMissionReward", [self](RewardedVideoState state) {
        if (DailyMission* slot = self.Get(); slot != nullptr && state == RewardedVideoState::Watched)
            slot->Pay(3);
    });
}

// ---------------------------------------------------------------- DailyMissionController

void DailyMissionController::Awake() {
    instance_ = this;
}

void DailyMissionController::OnDestroy() {
    // Clears the pointer only if it is still this one, so destroying an old controller does not
    // drop a newer one that has taken its place.
    if (instance_ == this) instance_ = nullptr;
}

void DailyMissionController::Start() {
    const Engine::Ref<DailyMissionController> self(this);
    OnClick(btnClosePanelDailyMission, self, &DailyMissionController::ClosePanelDailyMission);
    OnClick(btnClaimDailyMissionReward, self, &DailyMissionController::Claim);
    OnClick(btnClaimDailyMissionRewardAd, self, &DailyMissionController::ClaimAd);
    OnClick(btnClaimBigReward, self, &DailyMissionController::ClaimBigReward);
    OnClick(btnTutorialDailyMission, self, &DailyMissionController::TutorialDailyMission);
    UpdateStatusBigReward();
}

void DailyMissionController::OnEnable() {
    if (listDailyMissionSlot.empty()) return;  // being built: its slots come after it
    if (!Profile::IsTutorialDailyMission()) Show(panelTutorialDailyMission, true);
    Show(panelDailyMissionReward, false);  // a claim left open last time starts again from its slot
    ShowSlots();
    UpdateStatusBigReward();
}

DailyMission* DailyMissionController::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(listDailyMissionSlot.size())) return nullptr;
    return listDailyMissionSlot[static_cast<size_t>(index)].Get();
}

void DailyMissionController::ShowSlots() {
    const std::vector<CurrentMissionInfo> doing = Profile::TakeListMissionDoing();  // a copy: hand-outs add
    const int slots = static_cast<int>(listDailyMissionSlot.size());
    // Missions are handed out only when nothing is in progress, nothing was finished and the pool
    // has kinds left. Otherwise the existing missions keep their slots.
    if (doing.empty() && !Pool().empty() && Profile::TakeListMissionFinish().empty()) {
        // A fresh day: up to three missions, fewer as the pool runs short (6 or 5 kinds give 3,
        // 4 or 3 give 2, 2 or 1 give 1).
        for (int i = 0; i < slots && i < std::min<int>(4, static_cast<int>(Pool().size())); ++i) {
            // Each draw shrinks the pool and the loop's limit is worked out again: from 4 kinds,
            // slot 0 leaves 3, slot 1 leaves 2, and slot 2 fails the test 2 < 2, so two missions
            // are given.
            Profile::AddDailyMissionDoing(i, DrawFromPool(), 0);
        }
    }
    // Every slot no mission occupies is empty (its add control pressable while the pool holds a
    // kind); every occupied one shows its mission.
    const std::vector<CurrentMissionInfo>& now = Profile::TakeListMissionDoing();
    for (int i = 0; i < slots; ++i) {
        const bool occupied =
            std::any_of(now.begin(), now.end(), [i](const CurrentMissionInfo& m) { return m.idSlot == i; });
        if (DailyMission* slot = Slot(i))
            slot->SetupMission(occupied ? MissionStatus::Doing : MissionStatus::Empty);
    }
}

void DailyMissionController::Claim() {
    if (!GlobalUI::PanelShown(panelDailyMissionReward.Get())) return;  // on its way out: paid already
    if (DailyMission* slot = selectedButton.Get()) slot->SuccessMission();
}

void DailyMissionController::ClaimAd() {
    if (!GlobalUI::PanelShown(panelDailyMissionReward.Get())) return;
    if (DailyMission* slot = selectedButton.Get()) slot->SuccessMissionAd();
}

void DailyMissionController::ClaimBigReward() {
    // Paid once: the stars then move past the bar, where nothing shows the offer again.
    if (Profile::StarAmount() == kBigRewardStars) {
        bool unlocked = false;
        Profile::CheckDataCardIsUnlock(CardType::SpiderMiles, unlocked);
        if (!unlocked) {
            Profile::CreateDataCard(CardType::SpiderMiles, true, 1);  // no record yet: a new one
            Profile::SaveDataCard(CardType::SpiderMiles, true, 1);
        }
        Profile::AddStarAmount(1);
    }
    GlobalUI::HidePanel(panelDailyMissionBigReward.Get());
    UpdateStatusBigReward();
}

void DailyMissionController::ClosePanelDailyMission() {
    GlobalUI::HidePanel(&gameObject());
}

void DailyMissionController::TutorialDailyMission() {
    // The gift of one coin and one star is given once, guarded by the profile's flag, which also
    // keeps OnEnable from opening the tutorial again. Later presses only close it.
    if (!Profile::IsTutorialDailyMission()) {
        Profile::SetIsTutorialDailyMission(true);
        Profile::AddCoinAmount(1);
        Profile::AddStarAmount(1);
        UpdateStatusBigReward();
        if (GlobalUI* hud = GlobalUI::Instance()) hud->UpdateMoney(false);
    }
    Show(panelTutorialDailyMission, false);
    // The HUD's callout pointed here: with the panel learnt (opened by either button) it goes too.
    if (GlobalUI* hud = GlobalUI::Instance()) Show(hud->panelTutorialDailyMission, false);
}

// Call this after every change to the star count. Below the target the bar fills, at the target
// the reward panel opens, and past it the progress parts give way to bigRewardTaken.
void DailyMissionController::UpdateStatusBigReward() {
    const int stars = Profile::StarAmount();
    SetBar(sliderProgressBigReward, std::min(stars, kBigRewardStars), kBigRewardStars);
    SetText(txtCurrentProgressBigReward, fmt::format("{}/{}", stars, kBigRewardStars));
    if (stars == kBigRewardStars) GlobalUI::ShowPanel(panelDailyMissionBigReward.Get());
    for (const Engine::Ref<Engine::GameObject>& element : starProgressElements)
        Show(element, stars <= kBigRewardStars);
    Show(bigRewardTaken, stars > kBigRewardStars);
}

void DailyMissionController::Update() {
    const Platform::DateTime now = Platform::Service<Platform::Clock>::Get().Now();
    // Worked out from the clock each time instead of being counted down, so it stays right after a
    // pause. The end is one day after the stored login time.
    const int64_t left = Profile::TakeTimeLoginToday().AddDays(1).seconds - now.seconds;
    SetText(txtResetTimeCountdown, MissionCountdownText(left));
}

}  // namespace Kestrune
