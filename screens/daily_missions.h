// The daily-mission panel of the HUD: three mission slots (DailyMission) and their controller
// (DailyMissionController). A fresh day hands out up to three missions drawn from the pool of
// kinds (Profile::ListIndexDailyMission); the battle raises their progress; a finished mission is
// claimed for its coins or gems (three times as much after a video) and one star. 30 stars pay the
// big reward, the card SpiderMiles, once: claiming it moves the count to 31, past the star bar.
// The panel's tutorial pays 1 coin and 1 star. The countdown shows the time to the next day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/user_data.h"
#include "model/data_config.h"
#include "model/type_mission.h"

namespace Kestrune {

namespace Engine {
class Button;
class GameObject;
class Slider;
class Text;
class UiBuilder;
}  // namespace Engine

// Object names of the panel's buttons (tests and the bot press them by name); a slot's buttons end
// with its index ("MissionClaim0").
inline constexpr const char* kMissionAddButtonName = "MissionAdd";
inline constexpr const char* kMissionFinishButtonName = "MissionFinish";
inline constexpr const char* kMissionClaimButtonName = "MissionClaim";
inline constexpr const char* kClaimMissionRewardButtonName = "ClaimMissionReward";
inline constexpr const char* kClaimMissionRewardAdButtonName = "ClaimMissionRewardAd";
inline constexpr const char* kClaimBigRewardButtonName = "ClaimBigReward";
inline constexpr const char* kMissionTutorialButtonName = "MissionTutorialOk";
inline constexpr const char* kCloseMissionsButtonName = "CloseDailyMissions";

inline constexpr int kBigRewardStars = 30;

// "7 : 5 : 9": hours, minutes and seconds without leading zeros (a negative span shows 0 : 0 : 0).
std::string MissionCountdownText(int64_t seconds);
// The catalogue entry of a kind: the first with that typeMission, or null.
const MissionInfo* FindMissionInfo(TypeMission kind);

class DailyMission : public Engine::Component {
public:
    int index = 0;  // the slot, 0, 1 or 2 (matches CurrentMissionInfo::idSlot)
    MissionStatus missionStatus = MissionStatus::Empty;
    Engine::Ref<Engine::Button> btnAdMission;
    Engine::Ref<Engine::GameObject> objectDoingMission;
    Engine::Ref<Engine::GameObject> imgMoneyDoing, imgGemDoing;
    Engine::Ref<Engine::Button> btnFinishMission;
    Engine::Ref<Engine::Slider> progressCurrentMission;
    Engine::Ref<Engine::Text> txtTitleMission, txtProgressCurrentMission;
    Engine::Ref<Engine::Text> txtMoneyDoing, txtStarDoing;
    Engine::Ref<Engine::Button> btnSuccessMission;
    Engine::Ref<Engine::GameObject> imgMoneySuccess, imgGemSuccess;
    Engine::Ref<Engine::Text> txtMoneySuccess, txtStarSuccess;
    // The kind's picture of the mission view (one child per kind, named by its TypeMission value).
    Engine::Ref<Engine::GameObject> kindPictures;
    CurrentMissionInfo currentMissionInfo;

    void SetupMission(MissionStatus status);
    void TakeInfoMission();
    void ShowInfoFinished();
    // Every slot's add control is pressable exactly while the pool holds a kind.
    void CheckCanAddMission();
    void AddMission();
    void FinishMission();
    void OpenDailyMissionReward();
    void SuccessMission();
    void SuccessMissionAd();

    void Start() override;

private:
    // The in-progress record of this slot, or null.
    CurrentMissionInfo* Record() const;
    // Claims the mission, paying its reward `times` times and one star.
    void Pay(int times);
};

class DailyMissionController : public Engine::Component {
public:
    static DailyMissionController* Instance() { return instance_; }

    Engine::Ref<Engine::Text> txtResetTimeCountdown;
    Engine::Ref<Engine::Slider> sliderProgressBigReward;
    Engine::Ref<Engine::Text> txtCurrentProgressBigReward;
    Engine::Ref<Engine::Button> btnClosePanelDailyMission;
    std::vector<Engine::Ref<DailyMission>> listDailyMissionSlot;  // slot 0 first
    Engine::Ref<Engine::GameObject> panelDailyMissionReward;
    Engine::Ref<Engine::Button> btnClaimDailyMissionReward, btnClaimDailyMissionRewardAd;
    Engine::Ref<Engine::Text> txtMoneyDailyMissionReward, txtGemDailyMissionReward;
    Engine::Ref<Engine::GameObject> imgMoneyDailyMissionReward, imgGemDailyMissionReward;
    Engine::Ref<Engine::GameObject> panelDailyMissionBigReward;
    Engine::Ref<Engine::Button> btnClaimBigReward;
    std::vector<Engine::Ref<Engine::GameObject>> starProgressElements;  // hidden past 30 stars
    Engine::Ref<Engine::GameObject> bigRewardTaken;                     // shown in their place
    Engine::Ref<Engine::GameObject> panelTutorialDailyMission;
    Engine::Ref<Engine::Button> btnTutorialDailyMission;
    Engine::Ref<DailyMission> selectedButton;

    void Claim();
    void ClaimAd();
    void ClaimBigReward();
    void ClosePanelDailyMission();
    void TutorialDailyMission();
    void UpdateStatusBigReward();
    void InitDataDailyMission() {}
    // Sets up the slots for the missions of the day (the hand-out of a fresh day included).
    void ShowSlots();
    DailyMission* Slot(int index) const;

    void Awake() override;
    void OnEnable() override;  // the panel is shown
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline DailyMissionController* instance_ = nullptr;
};

// Fills the mission panel: `content` is the window's inner area (920 x 1000 canvas units), `panel`
// the dimmed layer that holds the window (the claim, big-reward and tutorial popups go over it).
void BuildDailyMissionPanel(Engine::UiBuilder& panel, Engine::UiBuilder& content,
                            DailyMissionController& controller);

}  // namespace Kestrune
