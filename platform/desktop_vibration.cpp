// The log lines of the desktop vibrator.
#include "platform/desktop_vibration.h"

#include "platform/log.h"

namespace Kestrune::Platform {

void DesktopVibration::Vibrate(int milliseconds, int amplitude) {
    Log::Info("vibrate: {} ms at amplitude {} of 255", milliseconds, amplitude);
}

void DesktopVibration::VibrateDefault() {
    Log::Info("vibrate: the device's default vibration");
}

}  // namespace Kestrune::Platform
