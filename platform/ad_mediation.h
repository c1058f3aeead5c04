// The ad mediation service: initialisation with an SDK key, rewarded videos (load, is-ready, show,
// and their notifications) and a bottom banner. On a phone this is the mediation SDK; on the
// desktop DesktopAdMediation plays a countdown stand-in drawn by the player; MemoryAdMediation
// serves tests, which script how the next loads and shows end.
//
// Notifications arrive on the main thread, possibly inside the call that causes them (a memory
// load that fails at once), so a listener must not assume it is called later.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Platform {

struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(std::string error)> loadFailed;
    std::function<void(std::string error)> displayFailed;
    std::function<void()> displayed;
    std::function<void()> clicked;
    std::function<void()> hidden;          // the video was closed, watched or not
    std::function<void()> rewardReceived;  // before `hidden`, when the video was watched to its end
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(std::string error)> loadFailed;
    std::function<void()> clicked;
    std::function<void(double revenue)> revenuePaid;
};

enum class BannerPosition { BottomCenter };

struct AdColour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    bool operator==(const AdColour&) const = default;
};

class AdMediation {
public:
    static constexpr const char* kServiceName = "AdMediation";
    virtual ~AdMediation() = default;

    virtual void SetSdkKey(std::string_view key) = 0;
    // Starts the SDK; `onInitialized` runs once when it has answered.
    virtual void Initialize(std::function<void()> onInitialized) = 0;

    virtual void SetRewardedAdEvents(RewardedAdEvents events) = 0;
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

    virtual void SetBannerEvents(BannerEvents events) = 0;
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position, AdColour background) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
};

// How the next shown video ends.
enum class AdShowScript {
    Watch,         // displayed; EndVideo() reports the reward, then hidden
    CloseEarly,    // displayed; EndVideo() reports hidden without a reward
    FailDisplay,   // display failed at once
    NeverDisplay,  // nothing is ever reported
};

class MemoryAdMediation final : public AdMediation {
public:
    // answerInitialize: the SDK answers inside Initialize; false: when FinishInitialize() is called.
    explicit MemoryAdMediation(bool answerInitialize = true) : answerInitialize_(answerInitialize) {}

    void SetSdkKey(std::string_view key) override { sdkKey_ = key; }
    void Initialize(std::function<void()> onInitialized) override {
        ++initializations_;
        onInitialized_ = std::move(onInitialized);
        if (answerInitialize_) FinishInitialize();
    }
    void SetRewardedAdEvents(RewardedAdEvents events) override { rewarded_ = std::move(events); }
    // Answers at once: a failure while failures are scripted, a loaded video otherwise.
    void LoadRewardedAd(std::string_view adUnitId) override {
        ++loads_;
        lastRewardedUnit_ = adUnitId;
        if (failLoads_ > 0) {
            --failLoads_;
            if (rewarded_.loadFailed) rewarded_.loadFailed("no fill");
            return;
        }
        ready_ = true;
        if (rewarded_.loaded) rewarded_.loaded();
    }
    bool IsRewardedAdReady(std::string_view) const override { return ready_; }
    void ShowRewardedAd(std::string_view) override;
    void SetBannerEvents(BannerEvents events) override { banner_ = std::move(events); }
    void CreateBanner(std::string_view adUnitId, BannerPosition position, AdColour background) override {
        bannerUnit_ = adUnitId;
        bannerPosition_ = position;
        bannerBackground_ = background;
    }
    void ShowBanner(std::string_view adUnitId) override { bannerShown_ = bannerUnit_ == adUnitId; }

    // --- scripting ---
    void FinishInitialize() {
        if (auto done = std::move(onInitialized_)) {
            onInitialized_ = nullptr;
            done();
        }
    }
    void FailNextLoads(int count) { failLoads_ = count; }
    void ScriptNextShow(AdShowScript script) { shows_.push_back(script); }
    // Ends the video on screen as its script says; false when none is on screen.
    bool EndVideo();
    // The video on screen fails (a player error after the display); false when none is on screen.
    bool FailVideoOnScreen() {
        if (!onScreen_) return false;
        onScreen_ = false;
        if (rewarded_.displayFailed) rewarded_.displayFailed("playback failed");
        return true;
    }
    // Drops the loaded video (it expired), so the service has none ready.
    void ExpireVideo() { ready_ = false; }

    // --- what happened ---
    const std::string& sdkKey() const { return sdkKey_; }
    int initializations() const { return initializations_; }
    int loads() const { return loads_; }
    int showsAsked() const { return showsAsked_; }
    const std::string& lastRewardedUnit() const { return lastRewardedUnit_; }
    bool videoOnScreen() const { return onScreen_; }
    const std::string& bannerUnit() const { return bannerUnit_; }
    bool bannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    AdColour bannerBackground() const { return bannerBackground_; }

private:
    bool answerInitialize_;
    std::function<void()> onInitialized_;
    RewardedAdEvents rewarded_;
    BannerEvents banner_;
    std::string sdkKey_, lastRewardedUnit_, bannerUnit_;
    std::deque<AdShowScript> shows_;
    AdShowScript playing_ = AdShowScript::Watch;
    int initializations_ = 0, loads_ = 0, showsAsked_ = 0, failLoads_ = 0;
    bool ready_ = false, onScreen_ = false, bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    AdColour bannerBackground_;
};

inline void MemoryAdMediation::ShowRewardedAd(std::string_view) {
    ++showsAsked_;
    const AdShowScript script = shows_.empty() ? AdShowScript::Watch : shows_.front();
    if (!shows_.empty()) shows_.pop_front();
    if (!ready_ || script == AdShowScript::FailDisplay) {
        const char* why = ready_ ? "display failed" : "no video loaded";
        ready_ = false;
        if (rewarded_.displayFailed) rewarded_.displayFailed(why);
        return;
    }
    ready_ = false;  // a video plays once
    if (script == AdShowScript::NeverDisplay) return;
    playing_ = script;
    onScreen_ = true;
    if (rewarded_.displayed) rewarded_.displayed();
}

inline bool MemoryAdMediation::EndVideo() {
    if (!onScreen_) return false;
    onScreen_ = false;
    if (playing_ == AdShowScript::Watch && rewarded_.rewardReceived) rewarded_.rewardReceived();
    if (rewarded_.hidden) rewarded_.hidden();
    return true;
}

}  // namespace Kestrune::Platform
