// Desktop toasts: each message stays on screen for 2 seconds of real time (a paused game or a
// time scale of 0 does not hold it), newest last. The renderer's overlay asks for the active
// messages each frame and draws them with their remaining time (for a fade-out). A message is on
// screen once at a time: showing it again while it is up restarts its time as the newest.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toast.h"

namespace Kestrune::Platform {

struct ActiveToast {
    std::string text;
    double remaining;  // seconds of real time left on screen, 0 < remaining <= shownFor
};

class DesktopToast final : public Toast {
public:
    static constexpr double kShownFor = 2.0;  // seconds of real time
    static constexpr size_t kMaxShown = 4;    // older messages make room for newer ones

    // `now` gives real time in seconds (any origin); default: the steady clock.
    explicit DesktopToast(std::function<double()> now = {});

    void Show(std::string_view text) override;
    void Dismiss() override { shown_.clear(); }
    // Messages still on screen, oldest first; expired ones are dropped.
    std::vector<ActiveToast> Active();

private:
    struct Shown {
        std::string text;
        double until;  // real time, seconds
    };

    std::function<double()> now_;
    std::deque<Shown> shown_;
};

}  // namespace Kestrune::Platform
