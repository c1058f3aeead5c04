// The outside telemetry services beside the app-analytics dependency check (app_analytics.h):
//   AppAnalyticsLog   named events with text parameters, and the user id;
//   GameAnalytics     design, level-progression and ad events;
//   AttributionService start with an app token, events by token, the advertising identifier;
//   SocialPlatform    initialise only.
// On the desktop they write JSON lines in the data folder (desktop_telemetry.h); the Memory*
// versions record what was sent for tests, and MemoryAppAnalyticsLog can be told to throw.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrune::Platform {

// Name/value pairs in the order given.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class AppAnalyticsLog {
public:
    static constexpr const char* kServiceName = "AppAnalyticsLog";
    virtual ~AppAnalyticsLog() = default;

    // May throw (a service in a bad state); the caller logs and goes on.
    virtual void LogEvent(std::string_view name, const EventParameters& parameters) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AdType { RewardedVideo, Banner };

std::string_view ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"
std::string_view AdActionName(AdAction action);  // "clicked", "show", "failed_show", "reward_received"
std::string_view AdTypeName(AdType type);        // "rewarded_video", "banner"

class GameAnalytics {
public:
    static constexpr const char* kServiceName = "GameAnalytics";
    virtual ~GameAnalytics() = default;

    virtual void Initialize() = 0;
    virtual void AddDesignEvent(std::string_view eventId) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, std::string_view sdkName,
                            std::string_view placement) = 0;
};

struct AttributionConfig {
    std::string appToken;
    std::string environment;  // "production" or "sandbox"
    std::string logLevel;     // "verbose", "info", ... "suppress"
    bool allowSuppressLogLevel = false;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeepLink = true;
    std::function<void()> attributionChanged;
};

class AttributionService {
public:
    static constexpr const char* kServiceName = "AttributionService";
    virtual ~AttributionService() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(std::string_view token) = 0;
    // `done` runs once with the device's advertising identifier (possibly later, on the main thread).
    virtual void GetAdvertisingId(std::function<void(std::string)> done) = 0;
};

class SocialPlatform {
public:
    static constexpr const char* kServiceName = "SocialPlatform";
    virtual ~SocialPlatform() = default;
    virtual void Initialize() = 0;
};

// --- in memory, for tests ---

class MemoryAppAnalyticsLog final : public AppAnalyticsLog {
public:
    struct Event {
        std::string name;
        EventParameters parameters;
        bool operator==(const Event&) const = default;
    };
    void LogEvent(std::string_view name, const EventParameters& parameters) override {
        if (throwNext_ > 0) {
            --throwNext_;
            throw std::runtime_error("service not ready");
        }
        events_.push_back({std::string(name), parameters});
    }
    void SetUserId(std::string_view userId) override {
        userId_ = userId;
        ++userIdSets_;
    }
    void ThrowOnNext(int count) { throwNext_ = count; }
    const std::vector<Event>& events() const { return events_; }
    const std::string& userId() const { return userId_; }
    int userIdSets() const { return userIdSets_; }

private:
    std::vector<Event> events_;
    std::string userId_;
    int userIdSets_ = 0, throwNext_ = 0;
};

// Records every call as one line of text ("design level_1_UpgradeDmg", "progression start 7",
// "ad show rewarded_video Sdk WinBonusGems"), so a test compares whole sequences.
class MemoryGameAnalytics final : public GameAnalytics {
public:
    void Initialize() override { calls_.push_back("initialize"); }
    void AddDesignEvent(std::string_view eventId) override {
        calls_.push_back("design " + std::string(eventId));
    }
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) override {
        calls_.push_back("progression " + std::string(ProgressionStatusName(status)) + " " +
                         std::string(progression01));
    }
    void AddAdEvent(AdAction action, AdType type, std::string_view sdkName,
                    std::string_view placement) override {
        calls_.push_back("ad " + std::string(AdActionName(action)) + " " + std::string(AdTypeName(type)) +
                         " " + std::string(sdkName) + " " + std::string(placement));
    }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

class MemoryAttributionService final : public AttributionService {
public:
    // advertisingId: what GetAdvertisingId answers at once; empty: an empty identifier.
    explicit MemoryAttributionService(std::string advertisingId = "memory-ad-id")
        : advertisingId_(std::move(advertisingId)) {}
    void Start(const AttributionConfig& config) override {
        ++starts_;
        config_ = config;
    }
    void TrackEvent(std::string_view token) override { tokens_.emplace_back(token); }
    void GetAdvertisingId(std::function<void(std::string)> done) override {
        if (done) done(advertisingId_);
    }
    int starts() const { return starts_; }
    const AttributionConfig& config() const { return config_; }
    const std::vector<std::string>& tokens() const { return tokens_; }

private:
    std::string advertisingId_;
    AttributionConfig config_;
    std::vector<std::string> tokens_;
    int starts_ = 0;
};

class MemorySocialPlatform final : public SocialPlatform {
public:
    void Initialize() override { ++initializations_; }
    int initializations() const { return initializations_; }

private:
    int initializations_ = 0;
};

}  // namespace Kestrune::Platform
