// JSON-lines event logs of the desktop telemetry services, and the names of the telemetry enums.
#include "platform/desktop_telemetry.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <random>

#include "platform/log.h"
#include "platform/storage.h"

namespace Kestrune::Platform {

// Turns telemetry calls into lines of JSON, appended to one file per service. The services reduce
// their arguments to a name and pairs of strings, with enum values spelled out by the name
// functions, and JsonLinesFile::Write adds the time, quotes everything and flushes under its lock.
// Two calls also answer through a callback: the dependency check, possibly from a worker thread,
// and the advertising identifier, which lives in the storage and not in a log.
std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached when the value matches none of the cases. The switch has no default, so a compiler
    // with switch warnings on can point out an enumerator that lacks a name.
    return "unknown";
}

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
    }
    return "unknown";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part below a second: 1700000000007 ms gives 7, printed as ".007".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

// A version-4 UUID from the kernel's random source: an advertising identifier's form.
std::string NewAdvertisingId() {
    std::random_device device;
    // Drawn as int because the standard does not allow character types for this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& c : b)
        c = static_cast<unsigned char>(byte(device));
    // The high half of byte 6 is the UUID version: 0xA7 becomes 0x47.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 are the variant, binary 10: 0xFF becomes 0xBF, so this digit is
    // 8, 9, a or b.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    std::string id;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += fmt::format("{:02x}", b[i]);
    }
    return id;
}

}  // namespace

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
                else
                    out += c;
        }
    }
    return out + "\"";
}

JsonLinesFile::JsonLinesFile(const std::filesystem::path& folder, std::string_view name) {
    // The stream stays closed, which makes Write return without a word.
    if (folder.empty()) return;
    const std::filesystem::path path = folder / std::string(name);
    // Append mode keeps the lines of earlier runs.
    out_.open(path, std::ios::app);
    if (!out_.is_open())
        Log::Warning("telemetry: cannot open {} for appending; its events are not kept", path.string());
}

void JsonLinesFile::Write(std::string_view name, const EventParameters& parameters) {
    // Held from the time stamp to the flush, so lines from different threads neither mix nor land
    // out of the order in which they were stamped.
    std::lock_guard<std::mutex> hold(lock_);
    if (!out_.is_open()) return;
    std::string line =
        "{\"time\":" + JsonQuoted(UtcNow()) + ",\"name\":" + JsonQuoted(name) + ",\"parameters\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) line += ',';
        line += JsonQuoted(parameters[i].first) + ':' + JsonQuoted(parameters[i].second);
    }
    // Closes the parameters and then the event; with no parameters the line ends in
    // "parameters":{}}.
    line += "}}\n";
    out_ << line;
    out_.flush();
}

DesktopAppAnalytics::DesktopAppAnalytics(const std::filesystem::path& folder, double checkSeconds)
    : file_(folder, "analytics-app.jsonl"), checkSeconds_(checkSeconds) {}

// Destroying a joinable std::thread ends the program, so this waits for the check and its
// callback. The callback must therefore not destroy this object, as the worker would be joining
// itself.
DesktopAppAnalytics::~DesktopAppAnalytics() {
    if (check_.joinable()) check_.join();
}

void DesktopAppAnalytics::CheckAndFixDependenciesAsync(CheckDone done) {
    // Here the callback runs on the caller's thread, before the call returns.
    if (checkSeconds_ <= 0.0) {
        if (done) done(DependencyStatus::Available);
        return;
    }
    // Assigning over a joinable thread would end the program too. A second check therefore blocks
    // until the first one's callback has returned.
    if (check_.joinable()) check_.join();
    // Captures the callback and the delay by value and not the object. The callback runs on this
    // worker thread, so what it touches must allow for that.
    check_ = std::thread([done = std::move(done), seconds = checkSeconds_] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        if (done) done(DependencyStatus::Available);
    });
}

void DesktopAppAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    // Atomic, so one thread can switch collection while another is logging.
    collecting_.store(enabled);
}

void DesktopAppAnalytics::LogEvent(std::string_view name, const EventParameters& parameters) {
    // Events that arrive while collection is off are dropped, not queued for later.
    if (collecting_.load()) file_.Write(name, parameters);
}

void DesktopAppAnalytics::SetUserId(std::string_view userId) {
    file_.Write("set_user_id", {{"user_id", std::string(userId)}});
}

void DesktopGameAnalytics::AddDesignEvent(std::string_view eventId) {
    // The event id itself becomes the line's name; "kind" marks it as a design event.
    file_.Write(eventId, {{"kind", "design"}});
}

void DesktopGameAnalytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    file_.Write("progression", {{"status", std::string(ProgressionStatusName(status))},
                                {"progression01", std::string(progression01)}});
}

void DesktopGameAnalytics::AddAdEvent(AdAction action, AdType type, std::string_view sdkName,
                                      std::string_view placement) {
    file_.Write("ad", {{"action", std::string(AdActionName(action))},
                       {"ad_type", std::string(AdTypeName(type))},
                       {"ad_network", std::string(sdkName)},
                       {"placement", std::string(placement)}});
}

void DesktopAttribution::Start(const AttributionConfig& config) {
    file_.Write("start", {{"app_token", config.appToken},
                          {"environment", config.environment},
                          {"log_level", config.logLevel}});
}

void DesktopAttribution::GetAdvertisingId(std::function<void(std::string)> done) {
    std::string id;
    // An empty file counts as no identifier, and a new one is made.
    if (std::optional<std::string> kept = storage_.ReadText(kIdFile); kept && !kept->empty()) {
        id = *kept;
        // Takes off the line ending that the write below adds, so the first run and later runs
        // hand out the same text.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
    } else {
        id = NewAdvertisingId();
        if (!storage_.WriteText(kIdFile, id + "\n"))
            Log::Warning(
                "attribution: cannot keep the advertising identifier in {}; a new one is made next run",
                kIdFile);
    }
    // Called before the method returns, and also when the identifier could not be kept.
    if (done) done(id);
}

}  // namespace Kestrune::Platform
