// The key-value preference store of integers (sound switches, the experiment variant). The
// desktop implementation is a small JSON file in the data folder; the in-memory one serves tests.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Kestrune::Platform {

class Preferences {
public:
    static constexpr const char* kServiceName = "Preferences";
    virtual ~Preferences() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes pending changes to the device (the desktop store writes on every Set as well).
    virtual void Save() {}
};

class MemoryPreferences final : public Preferences {
public:
    int GetInt(std::string_view key, int defaultValue) const override {
        auto it = values_.find(std::string(key));
        return it == values_.end() ? defaultValue : it->second;
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    bool HasKey(std::string_view key) const override { return values_.count(std::string(key)) != 0; }
    void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    const std::map<std::string, int>& values() const { return values_; }

private:
    std::map<std::string, int> values_;
};

}  // namespace Kestrune::Platform
