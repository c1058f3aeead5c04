// The desktop ad stand-in's timing; see desktop_ad_mediation.h.
#include "platform/desktop_ad_mediation.h"

#include <algorithm>

namespace Kestrune::Platform {

// Plays out ad requests as timed state. Initialise, load and show requests only record a flag and
// a due time read from now_, and Poll later compares those times with the clock and calls the
// handlers. Loading and showing meet in ready_: a finished load sets it and a show consumes it.
// ShowBanner is the exception, calling its handler at once.
DesktopAdMediation::DesktopAdMediation(std::function<double()> now, DesktopAdOptions options)
    : now_(std::move(now)), options_(options) {}

void DesktopAdMediation::Initialize(std::function<void()> onInitialized) {
    onInitialized_ = std::move(onInitialized);
    initAt_ = now_() + kInitSeconds;
}

void DesktopAdMediation::LoadRewardedAd(std::string_view) {
    if (loading_ || ready_) return;  // one video at a time, as the SDKs keep it
    loading_ = true;
    loadDoneAt_ = now_() + kLoadSeconds;
}

void DesktopAdMediation::ShowRewardedAd(std::string_view) {
    if (show_ != Show::None) return;
    const bool fails = !ready_ || options_.failDisplays;
    // Spent even when the display will fail, so a new load can start while this show is still
    // pending.
    ready_ = false;
    show_ = fails ? Show::Failing : Show::Displaying;
    showAt_ = now_() + (fails ? kFailSeconds : 0.0);
    rewardEarned_ = false;
}

void DesktopAdMediation::CreateBanner(std::string_view adUnitId, BannerPosition, AdColour background) {
    banner_.adUnitId = adUnitId;
    banner_.background = background;
}

void DesktopAdMediation::ShowBanner(std::string_view adUnitId) {
    if (adUnitId != banner_.adUnitId) return;
    banner_.shown = true;
    if (bannerEvents_.loaded) bannerEvents_.loaded();
}

void DesktopAdMediation::Poll() {
    const double now = now_();
    if (initAt_ >= 0.0 && now >= initAt_) {
        // Cleared before the handler runs, so an Initialize made inside it keeps its new due time.
        initAt_ = -1.0;
        if (auto done = std::move(onInitialized_)) {
            onInitialized_ = nullptr;
            done();
        }
    }
    if (loading_ && now >= loadDoneAt_) {
        loading_ = false;
        if (options_.failLoads) {
            if (rewarded_.loadFailed) rewarded_.loadFailed("no fill (--ads-fail-loads)");
        } else {
            ready_ = true;
            if (rewarded_.loaded) rewarded_.loaded();
        }
    }
    // One step a Poll: a video displayed here can earn its reward in a later call at the earliest.
    if (show_ == Show::Failing && now >= showAt_) {
        show_ = Show::None;
        if (rewarded_.displayFailed)
            rewarded_.displayFailed(options_.failDisplays ? "display failed (--ads-fail-display)"
                                                          : "no video loaded");
    } else if (show_ == Show::Displaying && now >= showAt_) {
        show_ = Show::OnScreen;
        // From here showAt_ is the countdown's start: displayed at 20.0, rewarded from 25.0 on.
        showAt_ = now;
        if (rewarded_.displayed) rewarded_.displayed();
    } else if (show_ == Show::OnScreen && !rewardEarned_ && now - showAt_ >= kVideoSeconds) {
        rewardEarned_ = true;
        if (rewarded_.rewardReceived) rewarded_.rewardReceived();
    }
}

void DesktopAdMediation::CloseVideo() {
    if (show_ != Show::OnScreen) return;
    show_ = Show::None;
    if (rewarded_.hidden) rewarded_.hidden();
}

DesktopAdMediation::Video DesktopAdMediation::video() const {
    Video v;
    v.onScreen = show_ == Show::OnScreen;
    if (v.onScreen) {
        v.rewardEarned = rewardEarned_;
        // Two seconds in, 5.0 - 2.0 leaves 3.0; the clamp covers the gap between the countdown's
        // end and the Poll that grants the reward.
        v.secondsLeft = rewardEarned_ ? 0.0 : std::max(0.0, kVideoSeconds - (now_() - showAt_));
    }
    return v;
}

}  // namespace Kestrune::Platform
