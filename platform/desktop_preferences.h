// The preference store of integers kept as a small JSON object in the data folder
// (preferences.json: {"Sfx": 1, "Vibration": 0}). Every change is written at once through the
// storage's atomic write. A file that is not such an object is set aside as
// "<name>.corrupt-<UTC time>", with one warning, and the store starts from its defaults.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/preferences.h"
#include "platform/storage.h"

namespace Kestrune::Platform {

class DesktopPreferences final : public Preferences {
public:
    static constexpr const char* kDefaultFileName = "preferences.json";

    // Reads the file now. `storage` must outlive the store.
    explicit DesktopPreferences(Storage& storage, std::string fileName = kDefaultFileName);

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;

    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    void Load();

    Storage& storage_;
    std::string fileName_;
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace Kestrune::Platform
