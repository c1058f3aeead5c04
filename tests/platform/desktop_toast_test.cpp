// Toasts: the desktop overlay keeps each message for 2 s of real time, newest last, a few at a
// time; the in-memory toast records what was shown.
#include "platform/desktop_toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::Platform {
namespace {

// Drops the remaining times, so tests can compare texts and their order alone.
std::vector<std::string> Texts(const std::vector<ActiveToast>& active) {
    std::vector<std::string> texts;
    for (const ActiveToast& t : active)
        texts.push_back(t.text);
    return texts;
}

TEST(DesktopToast, MessagesExpireAfterTwoSecondsOfRealTime) {
    double now = 100.0;  // seconds of a hand-driven real-time clock
    // The toast reads the time through this reference, so assigning to now moves its clock. The
    // variable is declared first and so outlives the toast.
    DesktopToast toast([&now] { return now; });
    toast.Show("Not enough coins");
    now = 101.0;
    toast.Show("Video not available");
    struct Step {
        double at;
        std::vector<std::string> shown;
        std::vector<double> remaining;
    };
    // Remaining time is 2 s less the age: at 101.9 the first message is 1.9 s old and has 0.1 s
    // left, the second is 0.9 s old and has 1.1 s left.
    const std::vector<Step> steps = {
        {101.0, {"Not enough coins", "Video not available"}, {1.0, 2.0}},
        {101.9, {"Not enough coins", "Video not available"}, {0.1, 1.1}},
        {102.0, {"Video not available"}, {1.0}},  // exactly 2 s after it was shown: gone
        {102.999, {"Video not available"}, {0.001}},
        {103.0, {}, {}},
    };
    for (const Step& s : steps) {
        now = s.at;
        const std::vector<ActiveToast> active = toast.Active();
        EXPECT_EQ(Texts(active), s.shown) << "at " << s.at;
        // Stops here on a mismatch, because the loop indexes both lists with one counter.
        ASSERT_EQ(active.size(), s.remaining.size());
        for (size_t i = 0; i < active.size(); ++i)
            EXPECT_NEAR(active[i].remaining, s.remaining[i], 1e-9) << "at " << s.at;
    }
}

TEST(DesktopToast, KeepsTheNewestFewAndTheSameTextOnce) {
    double now = 0.0;
    DesktopToast toast([&now] { return now; });
    // The clock stands still, so nothing expires and only the limit of four can drop a message.
    // "five" pushes out "one"; the second "five" replaces the first and does not cost "two" its
    // place.
    for (const char* text : {"one", "two", "three", "four", "five", "five"})
        toast.Show(text);
    EXPECT_EQ(Texts(toast.Active()), (std::vector<std::string>{"two", "three", "four", "five"}));
    EXPECT_EQ(DesktopToast::kMaxShown, 4u);
}

TEST(DesktopToast, ARepeatedMessageRestartsAsTheNewestAndDismissClearsTheScreen) {
    double now = 0.0;
    DesktopToast toast([&now] { return now; });
    toast.Show("No video");
    now = 0.5;
    toast.Show("Not enough coins");
    now = 1.5;
    // The first copy would have ended at 2.0 s. Showing the text again moves it behind the other
    // message and gives it a new end at 3.5 s.
    toast.Show("No video");  // a second press while the first copy is still up
    std::vector<ActiveToast> active = toast.Active();
    ASSERT_EQ(Texts(active), (std::vector<std::string>{"Not enough coins", "No video"}));
    EXPECT_NEAR(active[1].remaining, 2.0, 1e-9);
    // "Not enough coins" ended at 2.5 s, while the repeated message has half a second left.
    now = 3.0;
    EXPECT_EQ(Texts(toast.Active()), std::vector<std::string>{"No video"}) << "its time restarted at 1.5 s";
    toast.Dismiss();
    EXPECT_TRUE(toast.Active().empty());
    // The clock has not moved since the dismissal, so this fails if the toast still remembers the
    // dismissed text as a repeat.
    toast.Show("No video");
    EXPECT_EQ(Texts(toast.Active()), std::vector<std::string>{"No video"}) << "shown again after a dismissal";
}

TEST(MemoryToast, RecordsEveryMessage) {
    MemoryToast toast;
    Toast& service = toast;
    service.Show("a");
    service.Show("b");
    EXPECT_EQ(toast.messages(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace Kestrune::Platform
