// Vibration on the desktop is a log line per request; the in-memory one records the requests.
#include "platform/desktop_vibration.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace Kestrune::Platform {
namespace {

// The default API level is 26, and a constructor argument replaces it. The log text is compared in
// full, so a change of wording or units must be made here too.
TEST(DesktopVibration, LogsEachRequestAndReportsCustomVibration) {
    LogCapture log;
    DesktopVibration vibration;
    EXPECT_EQ(vibration.apiLevel(), 26);
    EXPECT_EQ(DesktopVibration(25).apiLevel(), 25);
    vibration.Vibrate(20, 40);
    vibration.VibrateDefault();
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "vibrate: 20 ms at amplitude 40 of 255");
    EXPECT_EQ(log.lines()[1].text, "vibrate: the device's default vibration");
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
}

TEST(MemoryVibration, RecordsRequestsInOrder) {
    MemoryVibration vibration(25);
    Vibration& service = vibration;
    EXPECT_EQ(service.apiLevel(), 25);
    service.Vibrate(80, 255);
    service.VibrateDefault();
    // In each request the first field marks the default vibration. Such a request carries no
    // duration or amplitude of its own, so both are recorded as 0.
    EXPECT_EQ(vibration.requests(), (std::vector<MemoryVibration::Request>{{false, 80, 255}, {true, 0, 0}}));
}

}  // namespace
}  // namespace Kestrune::Platform
