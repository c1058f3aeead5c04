// The desktop data folder: $XDG_DATA_HOME/kestrune, else ~/.local/share/kestrune, or a folder
// given on the command line (--data-dir). Whole-file reads, and whole-file writes that are atomic
// on POSIX file systems: the text goes to a temporary file in the same folder, is flushed to disk
// (fsync), renamed over the old file, and the folder itself is flushed so the rename survives a
// power cut. File names are plain names inside the folder: "..", absolute paths and separators
// are refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage.h"

namespace Kestrune::Platform {

class DesktopStorage final : public Storage {
public:
    // $XDG_DATA_HOME/kestrune when XDG_DATA_HOME is set to an absolute path, else
    // $HOME/.local/share/kestrune; nullopt (with one log line) when neither is usable.
    static std::optional<std::filesystem::path> DefaultFolder();

    // Creates the folder (and its parents) when missing; `ok()` says whether it is usable.
    // Temporary files left by an earlier crash are removed.
    explicit DesktopStorage(std::filesystem::path folder);

    bool ok() const { return ok_; }
    const std::filesystem::path& folder() const { return folder_; }

    std::string dataPath() const override { return folder_.string(); }
    std::optional<std::string> ReadText(std::string_view name) const override;
    bool WriteText(std::string_view name, std::string_view text) override;
    bool Exists(std::string_view name) const override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool Remove(std::string_view name) override;

    // The two halves of WriteText, apart so a test can stop between them as a crash would.
    // WriteTemporary writes and flushes the temporary file and returns its path (nullopt and a
    // log line on failure); CommitTemporary renames it over `name` and flushes the folder.
    std::optional<std::filesystem::path> WriteTemporary(std::string_view name, std::string_view text);
    bool CommitTemporary(const std::filesystem::path& temporary, std::string_view name);

    // Empty when `name` is a plain file name of this folder; otherwise what is wrong with it.
    static std::string CheckName(std::string_view name);

private:
    // The full path, or nullopt (and one log line naming `action`) for a name that is refused.
    std::optional<std::filesystem::path> PathOf(std::string_view name, std::string_view action) const;
    bool SyncFolder() const;

    std::filesystem::path folder_;
    bool ok_ = false;
};

}  // namespace Kestrune::Platform
