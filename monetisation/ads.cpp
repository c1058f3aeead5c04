// Rewarded videos, their load back-off, the banner; see ads.h.
#include "monetisation/ads.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "framework/build_settings.h"
#include "framework/scene_manager.h"
#include "framework/skin.h"
#include "framework/sound_manager.h"
#include "monetisation/analytics.h"
#include "monetisation/attribution.h"
#include "platform/ad_mediation.h"
#include "platform/assert.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/services.h"
#include "platform/toast.h"

namespace Kestrune {

namespace {

// Runs one rewarded video request at a time, plus the banner, through a mediation service that is
// looked up at each use and may be absent. Init leads to InitSDK, and the SDK's answer reaches
// OnInitialized, which hooks up the events and starts the first load. Request stores the caller's
// callback; while it is stored, a request counts as in progress, until Finish takes it out and
// reports the outcome. Closed, failed and timed-out videos go through Finish and then load the
// next one. SDK and timer callbacks hold a Ref, so they do nothing once the Ads object is gone.
Platform::AdMediation* Mediation() {
    return Platform::Service<Platform::AdMediation>::TryGet();
}

// Runs `step` on the live Ads of this run (a notification may come after the run has ended).
template <class F>
auto OnAds(Engine::Ref<Ads> ads, F step) {
    return [ads, step] {
        if (Ads* self = ads.Get()) (self->*step)();
    };
}

}  // namespace

std::string_view RewardedVideoStateName(RewardedVideoState state) {
    switch (state) {
        case RewardedVideoState::Closed:
            return "Closed";
        case RewardedVideoState::NotReady:
            return "NotReady";
        case RewardedVideoState::Failed:
            return "Failed";
        case RewardedVideoState::Watched:
            return "Watched";
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return "RewardedVideoState(?)";
}

// Doubles the wait with each failure up to the cap: 3 failures give 2^3 = 8 s, and 9 failures are
// cut to power 6, so 64 s.
double Ads::RetryDelay(int failedLoads) {
    KESTRUNE_ASSERT(failedLoads >= 1, "RetryDelay is asked after a failed load: count the failure first");
    return std::ldexp(1.0, std::min(kMaxBackoffPower, failedLoads));
}

void Ads::Init() {
    Ads* self = Instance();
    if (self == nullptr || self->_state != State::NotInitialized) return;
    // Set before InitSDK, so a repeated Init returns early and an SDK that answers inside
    // Initialize finds the state already moved on.
    self->_state = State::Initializing;
    self->InitSDK();
}

void Ads::InitSDK() {
    SetEnabled(false);  // nothing per frame: timers run on the tween service
    // Comes before the mediation check, so attribution starts even in a run without ads.
    Attribution::Init();
    Platform::AdMediation* mediation = Mediation();
    if (mediation == nullptr) {
        Platform::Log::Warning(
            "[Ads] no ad mediation service is installed: no rewarded video or banner this run (install a "
            "Platform::AdMediation)");
        // The state stays Initializing, so RewardedVideoReady keeps answering false and requests
        // end as NotReady.
        return;
    }
    mediation->SetSdkKey(BuildSettings::AdSdkKey());
    mediation->Initialize(OnAds(Engine::Ref<Ads>(this), &Ads::OnInitialized));
}

void Ads::OnInitialized() {
    if (_state == State::Initialized) return;  // an SDK that answers twice
    SetUpRewardedVideo();
    SetUpBanner();
    // Set last: RewardedVideoReady stays false until both ad kinds have been set up.
    _state = State::Initialized;
}

void Ads::SetUpRewardedVideo() {
    Platform::AdMediation* mediation = Mediation();
    if (mediation == nullptr) return;
    const Engine::Ref<Ads> self(this);
    Platform::RewardedAdEvents events;
    events.loaded = OnAds(self, &Ads::OnLoaded);
    events.loadFailed = [self](const std::string&) {
        if (Ads* ads = self.Get()) ads->OnLoadFailed();
    };
    events.displayFailed = [self](const std::string&) {
        if (Ads* ads = self.Get()) ads->OnDisplayFailed();
    };
    events.displayed = OnAds(self, &Ads::OnDisplayed);
    events.clicked = [] {};
    events.hidden = OnAds(self, &Ads::OnHidden);
    events.rewardReceived = OnAds(self, &Ads::OnRewardReceived);
    mediation->SetRewardedAdEvents(std::move(events));
    // The handlers must be registered by now, as the outcome of this first load arrives through
    // them.
    LoadRewardedVideo();
}

void Ads::SetUpBanner() {
    Platform::AdMediation* mediation = Mediation();
    if (mediation == nullptr) return;
    mediation->SetBannerEvents({[] {}, [](const std::string&) {}, [] {}, [](double) {}});
    mediation->CreateBanner(BuildSettings::BannerAdUnitId(), Platform::BannerPosition::BottomCenter,
                            {0.0f, 0.0f, 0.0f, 1.0f});
    mediation->ShowBanner(BuildSettings::BannerAdUnitId());
}

void Ads::LoadRewardedVideo() {
    // A load may start while a retry is still scheduled, for example after a video closes;
    // dropping the timer avoids a second load for the same slot.
    retry_.Kill();
    if (Platform::AdMediation* mediation = Mediation())
        mediation->LoadRewardedAd(BuildSettings::RewardedAdUnitId());
}

void Ads::OnLoaded() {
    // The next failure counts as the first again and waits 2 s.
    _rwLoadAttempts = 0;
}

void Ads::OnLoadFailed() {
    // Counted before RetryDelay is asked, which asserts at least 1.
    ++_rwLoadAttempts;
    retry_.Kill();
    const Engine::Ref<Ads> self(this);
    retry_ = gameObject()
                 .world()
                 .Get<Engine::TweenService>()
                 .DelayedCall(
                     static_cast<float>(RetryDelay(_rwLoadAttempts)),
                     [self] {
                         if (Ads* ads = self.Get()) ads->LoadRewardedVideo();
                     },
                     /*realTime=*/true)
                 .SetTarget(*this);
}

// Works from the retry tween itself: 3 s into an 8 s wait it gives 5.
double Ads::retryScheduledIn() const {
    if (!retry_.IsActive()) return -1.0;
    return static_cast<double>(retry_.duration() - retry_.elapsed());
}

bool Ads::RewardedVideoReady() {
    Ads* self = Instance();
    if (self == nullptr || self->_state != State::Initialized) return false;
    Platform::AdMediation* mediation = Mediation();
    return mediation != nullptr && mediation->IsRewardedAdReady(BuildSettings::RewardedAdUnitId());
}

void Ads::ShowRewardedVideo(std::string_view place, RewardedVideoCallback callback) {
    if (Ads* self = Instance()) {
        self->Request(place, std::move(callback));
    } else if (callback) {
        callback(RewardedVideoState::NotReady);  // quitting: no service to ask
    }
}

void Ads::Request(std::string_view place, RewardedVideoCallback callback) {
    // A stored callback means a video is pending or playing. The newcomer is turned away before
    // any member changes.
    if (_rewardedVideoCallback) {
        // The running video's shown and watched reports stay filed under its own placement.
        if (callback) callback(RewardedVideoState::Closed);
        return;
    }
    _rewardedVideoPlace = place;
    // Nothing has been stored as pending yet, so this path answers the caller directly and needs
    // no Finish.
    if (!RewardedVideoReady()) {
        Analytics::LogRewardedVideoFailedEvent(place);
        if (callback) callback(RewardedVideoState::NotReady);
        ShowRewardedVideoFailMessage();
        return;
    }
    Analytics::LogRewardVideoClickedEvent(place);
    _rewardedVideoState = RewardedVideoState::Closed;
    // A caller without a callback gets an empty one that does nothing, because an unset member
    // would read as no request in progress.
    _rewardedVideoCallback = callback ? std::move(callback) : [](RewardedVideoState) {};
    displayed_ = false;
    SceneManager::ShowLoading(true, 0.7f);
    const Engine::Ref<Ads> self(this);
    // The deadline is armed before the video is asked for, so an event raised inside
    // ShowRewardedAd finds a timer to cancel.
    timeout_.Kill();
    timeout_ = gameObject()
                   .world()
                   .Get<Engine::TweenService>()
                   .DelayedCall(
                       static_cast<float>(kDisplayTimeout),
                       [self] {
                           if (Ads* ads = self.Get()) ads->OnDisplayTimedOut();
                       },
                       /*realTime=*/true)
                   .SetTarget(*this);
    // Readiness is asked again after the steps above. A true answer also means the service exists,
    // so the pointer needs no check of its own; on a false one the deadline ends the request.
    if (RewardedVideoReady()) Mediation()->ShowRewardedAd(BuildSettings::RewardedAdUnitId());
}

void Ads::Finish(RewardedVideoState state) {
    timeout_.Kill();
    // The callback is moved out and the member cleared before the call, so the callback itself may
    // make a new request without being refused as busy. With displayed_ already false, it may also
    // show a toast.
    RewardedVideoCallback callback = std::move(_rewardedVideoCallback);
    _rewardedVideoCallback = nullptr;
    displayed_ = false;
    if (callback) callback(state);
}

void Ads::OnDisplayed() {
    timeout_.Kill();
    Analytics::LogRewardedVideoShownEvent(_rewardedVideoPlace);
    SceneManager::HideLoading();
    SoundManager::Pause();
    displayed_ = true;
    if (auto* toast = Platform::Service<Platform::Toast>::TryGet()) toast->Dismiss();
}

// Only records the reward; the caller hears of it when the video is closed, in OnHidden.
void Ads::OnRewardReceived() {
    _rewardedVideoState = RewardedVideoState::Watched;
}

void Ads::OnHidden() {
    if (_rewardedVideoState == RewardedVideoState::Watched)
        Analytics::LogRewardVideoWatchedEvent(_rewardedVideoPlace);
    SceneManager::HideLoading();
    SoundManager::Resume();
    // Still Closed, as Request set it, unless a reward was reported in between.
    Finish(_rewardedVideoState);
    _rewardedVideoState = RewardedVideoState::Closed;
    LoadRewardedVideo();
}

void Ads::OnDisplayFailed() {
    Analytics::LogRewardedVideoFailedEvent(_rewardedVideoPlace);
    ShowRewardedVideoFailMessage();
    SceneManager::HideLoading();
    // Must run before Finish, which clears displayed_.
    if (displayed_) SoundManager::Resume();  // a failure after the display muted the sound
    Finish(RewardedVideoState::Failed);
    LoadRewardedVideo();
}

// Ends the request along the same path as a failure reported by the SDK, so the shield, callback
// and next load are handled alike.
void Ads::OnDisplayTimedOut() {
    if (!_rewardedVideoCallback || displayed_) return;
    Platform::Log::Warning(
        "[Ads] the rewarded video for '{}' neither displayed nor failed within {} s; it counts as failed",
        _rewardedVideoPlace, kDisplayTimeout);
    OnDisplayFailed();
}

void Ads::ShowMessage(std::string_view msg) {
    const Ads* self = Instance();
    if (self != nullptr && self->displayed_) return;  // nothing is drawn over a playing video
    if (auto* toast = Platform::Service<Platform::Toast>::TryGet()) toast->Show(msg);
}

void Ads::ShowRewardedVideoFailMessage() {
    const Platform::Network* network = Platform::Service<Platform::Network>::TryGet();
    // Without a network service the connection is taken as present, which selects the no-video
    // message.
    const bool reachable = network == nullptr || network->reachable();
    ShowMessage(reachable ? kNoVideoMessage : kNoInternetMessage);
}

Platform::AdStartup::State AdsStartup::state() const {
    const Ads* ads = Ads::Instance();
    // The state crosses over by its number, so both State enumerations must keep equal values for
    // equal states.
    return ads == nullptr ? State::NotInitialized : static_cast<State>(static_cast<int32_t>(ads->state()));
}

void RewardedVideoOffer::Update() {
    // Asked every frame; ShowWaiting returns at once unless the answer has changed.
    ShowWaiting(!Ads::RewardedVideoReady());
}

void RewardedVideoOffer::OnDisable() {
    ShowWaiting(false);  // a button that stops offering a video looks as its screen sets it
}

void RewardedVideoOffer::ShowWaiting(bool waiting) {
    if (waiting == waiting_) return;
    waiting_ = waiting;
    if (auto* button = gameObject().GetComponent<Engine::Button>()) {
        // The tint is saved only on the change into waiting, so the dimmed colour is never stored
        // as the normal one.
        if (waiting) normalColour_ = button->normalColour;
        button->normalColour = waiting ? kWaitingTint : normalColour_;
        button->ApplyState();
    }
    if (Engine::GameObject* mark = gameObject().FindChild(kVideoLoadingName)) mark->SetActive(waiting);
}

void RewardedVideoKey::Update() {
    if (!gameObject().world().input().keyDown(Engine::Key::V)) return;
    Ads::ShowRewardedVideo(kPlace, [](RewardedVideoState outcome) {
        // For NotReady, the failure toast is requested right after this one, since Request calls
        // back first.
        Ads::ShowMessage("Rewarded video: " + std::string(RewardedVideoStateName(outcome)));
    });
}

}  // namespace Kestrune
