// Facts about the installed application that the game reads: its version text ("1.4"). On a phone
// the package reports it; FixedAppInfo serves tests and the desktop (the build's version).
#pragma once

#include <string>

namespace Kestrune::Platform {

class AppInfo {
public:
    static constexpr const char* kServiceName = "AppInfo";
    virtual ~AppInfo() = default;

    virtual std::string version() const = 0;
};

class FixedAppInfo final : public AppInfo {
public:
    explicit FixedAppInfo(std::string version) : version_(std::move(version)) {}
    std::string version() const override { return version_; }

private:
    std::string version_;
};

}  // namespace Kestrune::Platform
