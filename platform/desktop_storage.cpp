// POSIX file calls for the data folder. Temporary files are named ".<name>.tmp": hidden, in the
// same folder (so the rename never crosses file systems) and recognisable after a crash.
#include "platform/desktop_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Kestrune::Platform {

namespace fs = std::filesystem;

namespace {

// The constructor's clean-up and WriteTemporary both use this suffix, so they must keep agreeing
// on it or leftovers would go unrecognised.
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string Errno() {
    return std::strerror(errno);
}

// In the browser the data folder is a mount of the page's IndexedDB held in memory: each change
// is written through to IndexedDB (the page's syncfs, web/pre.js), so a reload keeps it.
void WriteThroughToBrowser() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.kestruneWriteThrough) Module.kestruneWriteThrough();
    });
#endif
}

// rename(2) that never replaces an existing target: one call on Linux. The browser's file system
// has no renameat2, and there the program is the folder's only user (one thread, the tab's own
// copy in memory), so a look before the rename is as good.
int RenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
    if (::access(to, F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
#else
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

// Writes all of `text` to `fd`, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view text) {
    // One call may take only part of the text: of 10 bytes it may accept 6, and the next round
    // then offers the remaining 4. Empty text skips the loop and succeeds. On failure errno is
    // left for the caller's message.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<fs::path> DesktopStorage::DefaultFolder() {
    // A relative or empty XDG_DATA_HOME is passed over as if it were unset, so the data never
    // depends on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "kestrune";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "kestrune";
    }
    Log::Error("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
    return std::nullopt;
}

DesktopStorage::DesktopStorage(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    ok_ = fs::is_directory(folder_, ec);
    if (!ok_) {
        Log::Error(
            "data folder '{}' cannot be created ({}): check the path and its permissions, or pass --data-dir "
            "DIR",
            folder_.string(), ec ? ec.message() : "not a folder");
        return;
    }
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > 1 + kTemporarySuffix.size() && file.front() == '.' &&
            file.ends_with(kTemporarySuffix)) {
            fs::remove(entry.path(), ec);  // an unfinished write of an earlier run; the old file is whole
        }
    }
}

std::string DesktopStorage::CheckName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    // Tested before the general leading-dot rule, which would also catch these two but with a less
    // fitting reason.
    if (name == "." || name == "..") return "the name points out of the data folder";
    if (name.front() == '.') return "names starting with '.' are kept for temporary files";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return "the name holds a path separator; give a plain file name";
    }
    // The path reaches the system calls as a C string, which would end at the NUL and name a
    // different file.
    if (name.find('\0') != std::string_view::npos) return "the name holds a NUL character";
    return {};
}

// The gate that reading, writing, renaming and removing pass through. The name is checked before
// the folder's state, so a bad name is reported as such even when the folder is unusable.
std::optional<fs::path> DesktopStorage::PathOf(std::string_view name, std::string_view action) const {
    if (const std::string problem = CheckName(name); !problem.empty()) {
        Log::Error("{} '{}' refused: {} (files stay inside the data folder)", action, name, problem);
        return std::nullopt;
    }
    if (!ok_) {
        Log::Error("{} '{}' failed: the data folder '{}' is not usable", action, name, folder_.string());
        return std::nullopt;
    }
    return folder_ / fs::path(std::string(name));
}

std::optional<std::string> DesktopStorage::ReadText(std::string_view name) const {
    const auto path = PathOf(name, "reading");
    if (!path) return std::nullopt;
    std::error_code ec;
    // A missing file is an ordinary result and gives nullopt without a log line; an existing empty
    // file gives an empty string instead, so callers can tell the two apart.
    if (!fs::is_regular_file(*path, ec)) return std::nullopt;  // missing, or a folder of that name
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        Log::Warning("reading '{}' failed part-way", path->string());
        return std::nullopt;
    }
    return text.str();
}

std::optional<fs::path> DesktopStorage::WriteTemporary(std::string_view name, std::string_view text) {
    const auto path = PathOf(name, "writing");
    if (!path) return std::nullopt;
    std::string temporaryName = ".";
    temporaryName.append(name).append(kTemporarySuffix);
    const fs::path temporary = folder_ / temporaryName;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("writing '{}' failed: cannot create '{}' ({})", path->string(), temporary.string(),
                   Errno());
        return std::nullopt;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const std::string why = written ? "" : Errno();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::Error("writing '{}' failed ({}); the old file is unchanged", path->string(),
                   written ? Errno() : why);
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return temporary;
}

bool DesktopStorage::CommitTemporary(const fs::path& temporary, std::string_view name) {
    const auto path = PathOf(name, "writing");
    if (!path) return false;
    // POSIX rename replaces an existing target in one step, so a reader finds either the whole old
    // file or the whole new one.
    if (::rename(temporary.c_str(), path->c_str()) != 0) {
        Log::Error("writing '{}' failed: rename from '{}' ({}); the old file is unchanged", path->string(),
                   temporary.string(), Errno());
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder();
}

bool DesktopStorage::WriteText(std::string_view name, std::string_view text) {
    // When the first half fails it has already logged the reason, and the commit is skipped.
    const auto temporary = WriteTemporary(name, text);
    return temporary && CommitTemporary(*temporary, name);
}

bool DesktopStorage::SyncFolder() const {
    WriteThroughToBrowser();
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("flushing the data folder '{}' failed ({}); the last write may not survive a power cut",
                     folder_.string(), Errno());
        return true;  // the file itself is written and renamed; only its durability is in doubt
    }
    if (::fsync(fd) != 0) {
        Log::Warning("flushing the data folder '{}' failed ({}); the last write may not survive a power cut",
                     folder_.string(), Errno());
    }
    ::close(fd);
    return true;
}

bool DesktopStorage::Exists(std::string_view name) const {
    // Asks CheckName directly instead of PathOf, so a question about a bad name is answered with
    // false and no error line.
    if (!CheckName(name).empty() || !ok_) return false;
    std::error_code ec;
    return fs::is_regular_file(folder_ / fs::path(std::string(name)), ec);
}

bool DesktopStorage::Rename(std::string_view from, std::string_view to) {
    const auto source = PathOf(from, "renaming");
    const auto target = source ? PathOf(to, "renaming to") : std::nullopt;
    if (!source || !target) return false;
    // RENAME_NOREPLACE: an existing target (an older file set aside) is never lost.
    if (RenameNoReplace(source->c_str(), target->c_str()) != 0) {
        Log::Error("renaming '{}' to '{}' failed ({})", source->string(), target->string(), Errno());
        return false;
    }
    return SyncFolder();
}

bool DesktopStorage::Remove(std::string_view name) {
    const auto path = PathOf(name, "removing");
    if (!path) return false;
    std::error_code ec;
    const bool removed = fs::remove(*path, ec);
    if (removed) WriteThroughToBrowser();
    return removed;
}

}  // namespace Kestrune::Platform
