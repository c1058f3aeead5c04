// Ads: rewarded videos with their one-callback-per-request contract, and the permanent banner,
// over the platform's ad mediation service (Platform::AdMediation).
//
//   NotInitialized -> Initializing (Init, once) -> Initialized (the SDK answered; both ad kinds set up)
//
// ShowRewardedVideo(place, callback) calls the callback exactly once:
//   Closed    at once when another request is still in progress (that one keeps its callback and
//             its placement), or when the video was closed before the reward;
//   NotReady  at once before Initialized or with no video loaded; the failure toast follows;
//   Failed    when the video fails to display (toast first), or when it has neither displayed nor
//             failed within kDisplayTimeout seconds of real time (an SDK that never answers);
//   Watched   when the video is closed after the reward was reported.
// Between display and close the sound effects are muted (SoundManager Pause / Resume); the loading
// shield covers the wait for the display. Failed loads are retried after 2, 4, 8, 16, 32, then
// 64 s of real time; a loaded video resets the sequence.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_types.h"
#include "framework/singleton.h"
#include "platform/ad_startup.h"

namespace Kestrune {

enum class RewardedVideoState : int32_t { Closed = 0, NotReady = 1, Failed = 2, Watched = 3 };

std::string_view RewardedVideoStateName(RewardedVideoState state);

class Ads final : public Singleton<Ads> {
public:
    enum class State : int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };
    using RewardedVideoCallback = std::function<void(RewardedVideoState)>;

    static constexpr double kDisplayTimeout = 60.0;  // seconds of real time
    static constexpr int kMaxBackoffPower = 6;       // retries wait at most 2^6 = 64 s
    static constexpr const char* kNoVideoMessage = "No video available at the moment. Try again later";
    static constexpr const char* kNoInternetMessage = "No internet connection. Try again";

    static void Init();
    static void ShowRewardedVideo(std::string_view place, RewardedVideoCallback callback);
    static bool RewardedVideoReady();
    static void ShowMessage(std::string_view msg);
    static void ShowRewardedVideoFailMessage();
    // Seconds before the next load after `failedLoads` consecutive failures (1 or more).
    static double RetryDelay(int failedLoads);

    State state() const { return _state; }
    int rwLoadAttempts() const { return _rwLoadAttempts; }
    bool requestInProgress() const { return static_cast<bool>(_rewardedVideoCallback); }
    const std::string& rewardedVideoPlace() const { return _rewardedVideoPlace; }
    // Seconds of real time until the scheduled load, or a negative value when none is scheduled.
    double retryScheduledIn() const;

private:
    void InitSDK();
    void OnInitialized();
    void SetUpRewardedVideo();
    void SetUpBanner();
    void LoadRewardedVideo();
    void Request(std::string_view place, RewardedVideoCallback callback);
    void Finish(RewardedVideoState state);

    void OnLoaded();
    void OnLoadFailed();
    void OnDisplayed();
    void OnRewardReceived();
    void OnHidden();
    void OnDisplayFailed();
    void OnDisplayTimedOut();

    State _state = State::NotInitialized;
    int _rwLoadAttempts = 0;
    RewardedVideoCallback _rewardedVideoCallback;
    RewardedVideoState _rewardedVideoState = RewardedVideoState::Closed;
    std::string _rewardedVideoPlace;
    bool displayed_ = false;  // the pending request's video is on screen (sound is muted)
    Engine::Tween retry_;     // the scheduled load
    Engine::Tween timeout_;   // the pending request's display deadline
};

// Ads as the advertising service that the configuration stage starts (Config reaches it through
// Platform::AdStartup, as the framework may not include this layer).
class AdsStartup final : public Platform::AdStartup {
public:
    State state() const override;
    void Start() override { Ads::Init(); }
};

// Marks a button that offers a rewarded video for `place` (the autoplay bot presses such buttons
// and watches the video to the end). While no video is loaded the button is dimmed and shows its
// "loading..." mark; it stays pressable, and a press then gives the no-video toast.
class RewardedVideoOffer final : public Engine::Component {
public:
    static constexpr Engine::Colour kWaitingTint{0.6f, 0.6f, 0.6f, 1.0f};
    std::string place;

    bool showsWaiting() const { return waiting_; }
    void Update() override;
    void OnDisable() override;

private:
    void ShowWaiting(bool waiting);
    bool waiting_ = false;
    Engine::Colour normalColour_{1.0f};  // the button's own tint, given back once a video is ready
};

// Developer key V: requests a rewarded video ("DeveloperKey") and toasts its outcome.
class RewardedVideoKey final : public Engine::Component {
public:
    static constexpr const char* kPlace = "DeveloperKey";
    void Update() override;
};

}  // namespace Kestrune
