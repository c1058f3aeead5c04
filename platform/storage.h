// The per-application data folder: whole-file text read and atomic whole-file write. The desktop
// implementation keeps files in $XDG_DATA_HOME/kestrune (or --data-dir); the in-memory one serves
// tests and can be told to fail.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune::Platform {

class Storage {
public:
    static constexpr const char* kServiceName = "Storage";
    virtual ~Storage() = default;

    // Folder path as the game shows it in messages ("persistent data path").
    virtual std::string dataPath() const = 0;
    // Whole file, or nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> ReadText(std::string_view name) const = 0;
    // Replaces the whole file atomically: after a crash at any moment the file holds either the
    // old or the new text, never a mix. Returns false (and logs why) on failure.
    virtual bool WriteText(std::string_view name, std::string_view text) = 0;
    virtual bool Exists(std::string_view name) const = 0;
    // Renames a file inside the folder (used to set an unreadable file aside). False on failure,
    // and when a file named `to` exists: a rename never replaces one.
    virtual bool Rename(std::string_view from, std::string_view to) = 0;
    virtual bool Remove(std::string_view name) = 0;

    // `base` when no file has that name, else the first free one of base-2, base-3, ...
    std::string FreeName(std::string_view base) const;
};

// Files in memory, for tests.
class MemoryStorage final : public Storage {
public:
    std::string dataPath() const override { return "memory:"; }
    std::optional<std::string> ReadText(std::string_view name) const override;
    bool WriteText(std::string_view name, std::string_view text) override;
    bool Exists(std::string_view name) const override { return files_.count(std::string(name)) != 0; }
    bool Rename(std::string_view from, std::string_view to) override;
    bool Remove(std::string_view name) override { return files_.erase(std::string(name)) != 0; }

    // The next `n` writes fail (as a full disk would), leaving the old file as it was.
    void FailNextWrites(int n) { failWrites_ = n; }
    int writes() const { return writes_; }  // successful writes so far
    const std::map<std::string, std::string>& files() const { return files_; }
    std::map<std::string, std::string>& files() { return files_; }

private:
    std::map<std::string, std::string> files_;
    int failWrites_ = 0;
    int writes_ = 0;
};

}  // namespace Kestrune::Platform
