// Whether another application can be launched, by its package id ("com.example.game"). On a phone
// the package manager answers; DesktopAppLauncher answers by looking for an executable of that
// name on PATH; MemoryAppLauncher is scripted by tests (installed ids, or a platform failure).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace Kestrune::Platform {

class AppLauncher {
public:
    static constexpr const char* kServiceName = "AppLauncher";
    virtual ~AppLauncher() = default;

    // True when an application with that package id can be launched. May throw on a platform
    // failure; callers treat a failure as "not installed".
    virtual bool CanLaunch(std::string_view packageId) = 0;
};

class MemoryAppLauncher final : public AppLauncher {
public:
    MemoryAppLauncher() = default;
    explicit MemoryAppLauncher(std::set<std::string, std::less<>> installed)
        : installed_(std::move(installed)) {}

    bool CanLaunch(std::string_view packageId) override {
        ++queries_;
        if (failing_) throw std::runtime_error("package manager unavailable (scripted failure)");
        return installed_.find(packageId) != installed_.end();
    }

    // true: every query fails with a platform error, as a package manager that cannot be reached.
    void SetFailing(bool failing) { failing_ = failing; }
    int queries() const { return queries_; }

private:
    std::set<std::string, std::less<>> installed_;
    bool failing_ = false;
    int queries_ = 0;
};

// The desktop has no package ids: an id counts as launchable when a folder of PATH holds an
// executable file of exactly that name. An id with a path separator is never launchable (it
// would name a file, not an application).
class DesktopAppLauncher final : public AppLauncher {
public:
    bool CanLaunch(std::string_view packageId) override {
        if (packageId.empty() || packageId.find('/') != std::string_view::npos) return false;
        const char* path = std::getenv("PATH");
        if (path == nullptr) return false;
        std::string_view rest = path;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            if (folder.empty()) continue;  // an empty entry would mean the working folder: not an app
            const std::filesystem::path candidate = std::filesystem::path(folder) / packageId;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace Kestrune::Platform
