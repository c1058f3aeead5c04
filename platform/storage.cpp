/*
 * Keeps files as a map from name to text, and finds unused names for any storage through its
 * virtual Exists.
 */
#include "platform/storage.h"

#include "platform/log.h"

namespace Kestrune::Platform {

std::optional<std::string> MemoryStorage::ReadText(std::string_view name) const {
    auto it = files_.find(std::string(name));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStorage::WriteText(std::string_view name, std::string_view text) {
    if (failWrites_ > 0) {
        // Failing before the map is touched keeps the old text; after FailNextWrites(2) the third
        // write succeeds.
        --failWrites_;
        Log::Warning("writing '{}' failed: the in-memory storage was told to fail", name);
        return false;
    }
    files_[std::string(name)] = std::string(text);
    ++writes_;
    return true;
}

std::string Storage::FreeName(std::string_view base) const {
    std::string name(base);
    // With "save" and "save-2" taken, this gives "save-3"; the name is not reserved.
    for (int n = 2; Exists(name); ++n)
        name = std::string(base) + "-" + std::to_string(n);
    return name;
}

bool MemoryStorage::Rename(std::string_view from, std::string_view to) {
    auto it = files_.find(std::string(from));
    // This also refuses renaming a file to itself.
    if (it == files_.end() || files_.count(std::string(to)) != 0) return false;
    files_[std::string(to)] = std::move(it->second);
    files_.erase(it);
    return true;
}

}  // namespace Kestrune::Platform
