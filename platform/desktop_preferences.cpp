// Reading and writing the preference file. The file is rewritten whole on every change; it holds
// a handful of keys, so that costs nothing and a crash can never leave half a file.
#include "platform/desktop_preferences.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace Kestrune::Platform {

namespace {

// "20261223T015000Z": sorts by time and is a valid file name everywhere.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Empty when `document` is an object of integers in int range; else what is wrong.
std::string Problem(const nlohmann::json& document) {
    if (!document.is_object()) return "expected a JSON object of integers";
    for (const auto& item : document.items()) {
        const auto& v = item.value();
        const bool fits =
            v.is_number_integer() &&
            (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                    : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                          v.get<int64_t>() <= std::numeric_limits<int>::max());
        if (!fits) return "/" + item.key() + ": expected a whole number that fits 32 bits";
    }
    return {};
}

}  // namespace

DesktopPreferences::DesktopPreferences(Storage& storage, std::string fileName)
    : storage_(storage), fileName_(std::move(fileName)) {
    Load();
}

void DesktopPreferences::Load() {
    const auto text = storage_.ReadText(fileName_);
    if (!text) return;  // first run: defaults
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    const std::string problem = document.is_discarded() ? "not valid JSON" : Problem(document);
    if (problem.empty()) {
        for (const auto& item : document.items())
            values_[item.key()] = item.value().get<int>();
        return;
    }
    const std::string asideName = fileName_ + ".corrupt-" + UtcStamp();
    const bool setAside = storage_.Rename(fileName_, asideName);
    Log::Warning("preferences file '{}/{}' is unreadable ({}); {} and the defaults are used",
                 storage_.dataPath(), fileName_, problem,
                 setAside ? "it was set aside as '" + asideName + "'" : "it could not be set aside");
}

int DesktopPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void DesktopPreferences::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[std::string(key)] = value;
    Save();
}

bool DesktopPreferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void DesktopPreferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

void DesktopPreferences::Save() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        document[key] = value;
    // The storage logs a failed write; the values stay in memory and go out with the next change.
    storage_.WriteText(fileName_, document.dump(2) + "\n");
}

}  // namespace Kestrune::Platform
