// The telemetry services on the desktop: each writes JSON lines in the data folder, one event a
// line with its time (UTC, ISO 8601 with milliseconds), its name and its parameters:
//   analytics-app.jsonl   DesktopAppAnalytics (the dependency check answers "available" from a
//                         worker thread after kCheckSeconds, as a phone's would; events are
//                         written once collection is enabled)
//   analytics-game.jsonl  DesktopGameAnalytics
//   attribution.jsonl     DesktopAttribution (the advertising identifier is a random id made
//                         once and kept in the data folder as advertising-id.txt)
// An empty folder (no usable data folder this run) writes nothing. Lines are flushed as written, so
// a run that ends abruptly keeps its events.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/app_analytics.h"
#include "platform/telemetry.h"

namespace Kestrune::Platform {

class Storage;

// One JSON-lines file in a folder; safe to write from several threads.
class JsonLinesFile {
public:
    JsonLinesFile(const std::filesystem::path& folder, std::string_view name);
    void Write(std::string_view name, const EventParameters& parameters);
    bool open() const { return out_.is_open(); }

private:
    std::mutex lock_;
    std::ofstream out_;
};

// `text` as a JSON string, quotes included.
std::string JsonQuoted(std::string_view text);

class DesktopAppAnalytics final : public AppAnalytics, public AppAnalyticsLog {
public:
    static constexpr double kCheckSeconds = 0.05;  // seconds the dependency check takes, default

    // checkSeconds 0: the check answers inside the call (headless runs, which must repeat exactly).
    explicit DesktopAppAnalytics(const std::filesystem::path& folder, double checkSeconds = kCheckSeconds);
    ~DesktopAppAnalytics() override;

    void CheckAndFixDependenciesAsync(CheckDone done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, const EventParameters& parameters) override;
    void SetUserId(std::string_view userId) override;

private:
    JsonLinesFile file_;
    double checkSeconds_;
    std::thread check_;
    std::atomic<bool> collecting_{false};
};

class DesktopGameAnalytics final : public GameAnalytics {
public:
    explicit DesktopGameAnalytics(const std::filesystem::path& folder)
        : file_(folder, "analytics-game.jsonl") {}
    void Initialize() override { file_.Write("initialize", {}); }
    void AddDesignEvent(std::string_view eventId) override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) override;
    void AddAdEvent(AdAction action, AdType type, std::string_view sdkName,
                    std::string_view placement) override;

private:
    JsonLinesFile file_;
};

class DesktopAttribution final : public AttributionService {
public:
    static constexpr const char* kIdFile = "advertising-id.txt";

    // `storage` keeps the advertising identifier (the data folder's storage).
    DesktopAttribution(const std::filesystem::path& folder, Storage& storage)
        : file_(folder, "attribution.jsonl"), storage_(storage) {}
    void Start(const AttributionConfig& config) override;
    void TrackEvent(std::string_view token) override {
        file_.Write("event", {{"token", std::string(token)}});
    }
    void GetAdvertisingId(std::function<void(std::string)> done) override;

private:
    JsonLinesFile file_;
    Storage& storage_;
};

class DesktopSocialPlatform final : public SocialPlatform {
public:
    void Initialize() override { initialized_ = true; }
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Kestrune::Platform
