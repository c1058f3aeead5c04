// The preference file: values survive a restart, every change is on disk at once, and an
// unreadable file is set aside with one warning while the defaults apply.
#include "platform/desktop_preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/desktop_storage.h"
#include "platform/log.h"
#include "support/temp_folder.h"

namespace Kestrune::Platform {
namespace {

using Kestrune::Testing::TempFolder;

// The inner scope destroys the first DesktopPreferences before a second one is built over the same
// storage, so the values checked at the end must have come from the file and not from memory.
TEST(DesktopPreferences, RoundTripThroughTheFile) {
    TempFolder temp;
    DesktopStorage storage(temp.path());
    {
        DesktopPreferences prefs(storage);
        EXPECT_FALSE(prefs.HasKey("Sfx"));
        EXPECT_EQ(prefs.GetInt("Sfx", 1), 1);
        prefs.SetInt("Sfx", 0);
        prefs.SetInt("Vibration", 1);
        // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int before the minus sign is applied to it.
        prefs.SetInt("AB_0.1.0", -2147483647 - 1);
        prefs.SetInt("Music", 1);
        prefs.DeleteKey("Music");
        // The file is read while prefs is still alive, so a store that saved only on destruction
        // would fail here. Comparing parsed JSON leaves key order and whitespace free. Music is
        // absent because it was set and then deleted.
        EXPECT_EQ(nlohmann::json::parse(temp.ReadFile("preferences.json")),
                  nlohmann::json({{"AB_0.1.0", -2147483648LL}, {"Sfx", 0}, {"Vibration", 1}}))
            << "every change is written at once";
    }
    DesktopPreferences reopened(storage);
    // Each default differs from the stored value (stored 0, default 1), so a store that lost the
    // key and fell back to the default would be noticed.
    EXPECT_EQ(reopened.GetInt("Sfx", 1), 0);
    EXPECT_EQ(reopened.GetInt("Vibration", 0), 1);
    EXPECT_EQ(reopened.GetInt("AB_0.1.0", 0), -2147483647 - 1);
    EXPECT_FALSE(reopened.HasKey("Music"));
    EXPECT_EQ(reopened.GetInt("Music", 7), 7);
    EXPECT_EQ(temp.Files(), std::vector<std::string>{"preferences.json"});
}

TEST(DesktopPreferences, AnUnreadableFileIsSetAsideAndDefaultsApply) {
    struct Case {
        std::string text;
        std::string why;
    };
    // Each text is paired with the reason the warning must give in parentheses. 4294967296 is
    // 2^32, which would wrap to 0 if it were cut to 32 bits, and 0.5 would truncate to 0. The
    // empty text shows that a file of zero bytes counts as unreadable, unlike a file that does not
    // exist.
    const std::vector<Case> cases = {
        {"{\"Sfx\": 0,", "not valid JSON"},
        {"[1, 2]", "expected a JSON object of integers"},
        {"{\"Sfx\": \"off\"}", "/Sfx: expected a whole number that fits 32 bits"},
        {"{\"Sfx\": 0.5}", "/Sfx: expected a whole number that fits 32 bits"},
        {"{\"Sfx\": 4294967296}", "/Sfx: expected a whole number that fits 32 bits"},
        {"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder temp;
        DesktopStorage storage(temp.path());
        temp.WriteFile("preferences.json", c.text);
        // The capture must exist before the preferences are built, or a warning logged while they
        // load would be missed.
        LogCapture log;
        DesktopPreferences prefs(storage);
        EXPECT_EQ(prefs.GetInt("Sfx", 1), 1);
        EXPECT_TRUE(prefs.values().empty());
        // This is an ASSERT because the lines below index the first log entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.lines()[0].text.find("(" + c.why + ")"), std::string::npos) << log.lines()[0].text;
        const std::vector<std::string> files = temp.Files();
        ASSERT_EQ(files.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test. The rest of
        // the name varies, so it is taken from the folder listing and then looked for in the
        // warning.
        EXPECT_EQ(files[0].rfind("preferences.json.corrupt-", 0), 0u) << files[0];
        EXPECT_NE(log.lines()[0].text.find("set aside as '" + files[0] + "'"), std::string::npos);
        EXPECT_EQ(temp.ReadFile(files[0]), c.text) << "the bad bytes are kept for a look";
        // The store works on: the next change writes a fresh file.
        prefs.SetInt("Sfx", 0);
        // A second store over the same storage reads the fresh file back. The log count staying at
        // 1 shows that this load raised no new warning.
        EXPECT_EQ(DesktopPreferences(storage).GetInt("Sfx", 1), 0);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(DesktopPreferences, WorksOverAnyStorage) {
    MemoryStorage storage;
    // The text is put straight into the file map and not through a write call, so the write
    // counter still stands at 0 below.
    storage.files()["prefs.json"] = "{\"Music\": 0}";
    DesktopPreferences prefs(storage, "prefs.json");
    EXPECT_EQ(prefs.GetInt("Music", 1), 0);
    prefs.SetInt("Music", 0);
    EXPECT_EQ(storage.writes(), 0) << "an unchanged value is not written again";
    storage.FailNextWrites(1);
    LogCapture log;
    prefs.SetInt("Music", 1);
    EXPECT_EQ(prefs.GetInt("Music", 0), 1) << "a failed write keeps the value in memory";
    EXPECT_EQ(log.Count(LogLevel::Warning, "told to fail"), 1);
    // The single requested failure was used up by SetInt, so this write goes through and brings
    // the file level with the value held in memory.
    prefs.Save();
    EXPECT_EQ(nlohmann::json::parse(storage.files()["prefs.json"]), nlohmann::json({{"Music", 1}}));
}

}  // namespace
}  // namespace Kestrune::Platform
