// Desktop stand-in for the phone's vibrator: writes one info line per request, so a player can
// see in the log that the game asked for it. Reports API level 26 (custom vibration available)
// unless told otherwise, so the game's customizable path runs on the desktop.
#pragma once

#include "platform/vibration.h"

namespace Kestrune::Platform {

class DesktopVibration final : public Vibration {
public:
    explicit DesktopVibration(int apiLevel = 26) : apiLevel_(apiLevel) {}

    int apiLevel() const override { return apiLevel_; }
    void Vibrate(int milliseconds, int amplitude) override;
    void VibrateDefault() override;

private:
    int apiLevel_;
};

}  // namespace Kestrune::Platform
