// The ad mediation stand-in of the desktop. It answers like an SDK, on the main thread from
// Poll() (called once a frame), timed by the clock it is given (the player's real time):
//   - initialises kInitSeconds after Initialize;
//   - a rewarded load answers kLoadSeconds after it is asked: a loaded video, or a failure when
//     made with failLoads (to watch the load back-off);
//   - a shown video is displayed at the next Poll, or fails to display kFailSeconds later when
//     made with failDisplays; the reward is earned kVideoSeconds after display, and the video is
//     hidden when the viewer closes it (CloseVideo: the player's overlay button);
//   - the banner is kept as created and shown for the player to draw.
// The player draws the video and the banner from video() and banner().
#pragma once

#include <functional>
#include <string>

#include "platform/ad_mediation.h"

namespace Kestrune::Platform {

struct DesktopAdOptions {
    bool failLoads = false;     // every rewarded load fails
    bool failDisplays = false;  // every rewarded show fails to display
};

class DesktopAdMediation final : public AdMediation {
public:
    static constexpr double kInitSeconds = 0.5;   // seconds until the SDK reports initialised
    static constexpr double kLoadSeconds = 1.0;   // seconds a rewarded load takes
    static constexpr double kFailSeconds = 0.3;   // seconds until a display failure is reported
    static constexpr double kVideoSeconds = 5.0;  // length of the stand-in video

    struct Video {
        bool onScreen = false;
        double secondsLeft = 0.0;  // of the countdown, 0 once the reward is earned
        bool rewardEarned = false;
    };
    struct Banner {
        bool shown = false;
        std::string adUnitId;
        AdColour background;
    };

    // `now`: seconds of real time, any origin.
    DesktopAdMediation(std::function<double()> now, DesktopAdOptions options = {});

    void SetSdkKey(std::string_view key) override { sdkKey_ = key; }
    void Initialize(std::function<void()> onInitialized) override;
    void SetRewardedAdEvents(RewardedAdEvents events) override { rewarded_ = std::move(events); }
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view) const override { return ready_; }
    void ShowRewardedAd(std::string_view adUnitId) override;
    void SetBannerEvents(BannerEvents events) override { bannerEvents_ = std::move(events); }
    void CreateBanner(std::string_view adUnitId, BannerPosition position, AdColour background) override;
    void ShowBanner(std::string_view adUnitId) override;

    // Delivers what is due; once a frame.
    void Poll();
    // The viewer closes the video on screen (before or after the reward).
    void CloseVideo();

    Video video() const;
    const Banner& banner() const { return banner_; }

private:
    enum class Show { None, Displaying, Failing, OnScreen };

    std::function<double()> now_;
    DesktopAdOptions options_;
    std::string sdkKey_;
    std::function<void()> onInitialized_;
    double initAt_ = -1.0;
    RewardedAdEvents rewarded_;
    BannerEvents bannerEvents_;
    bool loading_ = false, ready_ = false;
    double loadDoneAt_ = 0.0;
    Show show_ = Show::None;
    double showAt_ = 0.0;  // when the display (or its failure) is due, then when it was displayed
    bool rewardEarned_ = false;
    Banner banner_;
};

}  // namespace Kestrune::Platform
