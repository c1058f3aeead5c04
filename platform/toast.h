// Short messages shown over the game for a moment ("Not enough coins", "Video not available").
// On a phone these are the system's toasts; on the desktop DesktopToast keeps them for the
// renderer's overlay; MemoryToast records them for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Platform {

class Toast {
public:
    static constexpr const char* kServiceName = "Toast";
    virtual ~Toast() = default;

    virtual void Show(std::string_view text) = 0;
    // Takes every message off the screen at once (a full-screen video is about to cover them).
    virtual void Dismiss() {}
};

class MemoryToast final : public Toast {
public:
    void Show(std::string_view text) override { messages_.emplace_back(text); }
    const std::vector<std::string>& messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
};

}  // namespace Kestrune::Platform
