// Named analytics events with text parameters, as the game logs them ("AB_1.4_Origin"). The
// analytics work sends them to the outside services; MemoryAnalyticsEvents records them for tests
// and headless runs.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Platform {

class AnalyticsEvents {
public:
    static constexpr const char* kServiceName = "AnalyticsEvents";
    using Parameters = std::map<std::string, std::string>;
    virtual ~AnalyticsEvents() = default;

    virtual void LogEvent(std::string_view name, const Parameters& parameters = {}) = 0;
};

class MemoryAnalyticsEvents final : public AnalyticsEvents {
public:
    struct Event {
        std::string name;
        Parameters parameters;
        bool operator==(const Event&) const = default;
    };

    void LogEvent(std::string_view name, const Parameters& parameters = {}) override {
        events_.push_back({std::string(name), parameters});
    }
    const std::vector<Event>& events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace Kestrune::Platform
