// Keeping toast messages for their two seconds.
#include "platform/desktop_toast.h"

#include <chrono>
#include <utility>

namespace Kestrune::Platform {

DesktopToast::DesktopToast(std::function<double()> now) : now_(std::move(now)) {
    if (!now_) {
        now_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
}

void DesktopToast::Show(std::string_view text) {
    const double now = now_();
    // Dropping an equal text here, before the push, is what keeps a message from being listed
    // twice.
    std::erase_if(shown_, [&](const Shown& s) { return s.text == text || s.until <= now; });
    // Each entry gets the same lifetime, so with a steady clock the front is both the oldest and
    // the next to expire.
    shown_.push_back({std::string(text), now + kShownFor});
    while (shown_.size() > kMaxShown)
        shown_.pop_front();
}

std::vector<ActiveToast> DesktopToast::Active() {
    const double now = now_();
    // A message shown at 10.0 has 0.5 left at 11.5 and is gone at exactly 12.0.
    std::erase_if(shown_, [now](const Shown& s) { return s.until <= now; });
    std::vector<ActiveToast> active;
    active.reserve(shown_.size());
    for (const Shown& s : shown_)
        active.push_back({s.text, s.until - now});
    return active;
}

}  // namespace Kestrune::Platform
