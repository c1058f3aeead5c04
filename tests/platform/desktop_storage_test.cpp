// The desktop data folder: whole-file round trips, the atomic write surviving a crash between
// the temporary write and the rename, names that would leave the folder, and where the folder is.
#include "platform/desktop_storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "support/temp_folder.h"

namespace Kestrune::Platform {
namespace {

using Kestrune::Testing::TempFolder;

TEST(DesktopStorage, WritesReadsRenamesAndRemovesWholeFiles) {
    TempFolder temp;
    // Two levels are missing here, so creating only the last folder would not be enough.
    const auto folder = temp.path() / "nested" / "kestrune";
    DesktopStorage storage(folder);
    ASSERT_TRUE(storage.ok()) << "missing parent folders are created";
    EXPECT_EQ(storage.dataPath(), folder.string());
    // A missing file reads as no value, which callers can tell from the empty string that an empty
    // file gives further down.
    EXPECT_FALSE(storage.ReadText("save.dat"));
    EXPECT_FALSE(storage.Exists("save.dat"));

    // The explicit length of 31 keeps the text after the NUL. Built from the literal alone, the
    // string would stop at 17 characters and the NUL would go untested.
    const std::string binaryish = std::string("line one\nline two\0 after a NUL\n", 31);
    ASSERT_TRUE(storage.WriteText("save.dat", binaryish));
    EXPECT_EQ(storage.ReadText("save.dat"), binaryish);
    ASSERT_TRUE(storage.WriteText("save.dat", "short"));
    EXPECT_EQ(storage.ReadText("save.dat"), "short") << "a shorter text replaces the whole file";
    ASSERT_TRUE(storage.WriteText("empty.txt", ""));
    EXPECT_EQ(storage.ReadText("empty.txt"), "");

    ASSERT_TRUE(storage.Rename("save.dat", "save.dat.old"));
    EXPECT_FALSE(storage.Exists("save.dat"));
    EXPECT_EQ(storage.ReadText("save.dat.old"), "short");
    ASSERT_TRUE(storage.WriteText("save.dat", "newer"));
    // Both names exist at this point. The refused rename has to leave the older copy as it was,
    // which the next line checks.
    EXPECT_FALSE(storage.Rename("save.dat", "save.dat.old")) << "a rename never replaces a file";
    EXPECT_EQ(storage.ReadText("save.dat.old"), "short");
    // A taken name gets a numeric suffix that starts at 2; a free name comes back unchanged.
    EXPECT_EQ(storage.FreeName("save.dat.old"), "save.dat.old-2");
    EXPECT_EQ(storage.FreeName("other"), "other");
    EXPECT_TRUE(storage.Remove("save.dat"));
    EXPECT_TRUE(storage.Remove("save.dat.old"));
    // Removing a file that is already gone reports false, so true means that a file was really
    // deleted.
    EXPECT_FALSE(storage.Remove("save.dat.old"));
    // The listing reads the folder directly instead of asking the storage, so a temporary file
    // left by any of the writes above would show up here.
    EXPECT_EQ(TempFolder::Files(folder), std::vector<std::string>{"empty.txt"})
        << "no temporary file is left";
}

TEST(DesktopStorage, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    TempFolder temp;
    {
        // The inner scope stands for the first run of the program. It ends with the temporary file
        // written but never committed.
        DesktopStorage storage(temp.path());
        ASSERT_TRUE(storage.WriteText("save.dat", "old record"));
        // WriteTemporary is the first half of WriteText and returns the path of the file it made.
        // The new text is longer than the old one, so a partial overwrite of save.dat would show.
        const auto temporary = storage.WriteTemporary("save.dat", "new record, longer than the old one");
        ASSERT_TRUE(temporary);
        // The process dies here: the rename never happens.
        EXPECT_EQ(temp.ReadFile("save.dat"), "old record");
        EXPECT_EQ(storage.ReadText("save.dat"), "old record");
        // The temporary file lies in the same folder as its target, which keeps the later rename
        // within one file system; a rename cannot be atomic across two.
        EXPECT_EQ(temp.ReadFile(temporary->filename().string()), "new record, longer than the old one")
            << "the new text was flushed to its temporary file";
    }
    // The next run finds the old file whole and clears the leftover.
    DesktopStorage restarted(temp.path());
    EXPECT_EQ(restarted.ReadText("save.dat"), "old record");
    // The leftover is gone although nothing was written in this run: starting on the folder is
    // enough to clear it.
    EXPECT_EQ(temp.Files(), std::vector<std::string>{"save.dat"});
    // And the finished two-step write is the same as WriteText.
    const auto temporary = restarted.WriteTemporary("save.dat", "new record");
    ASSERT_TRUE(temporary);
    // Unlike Rename, the commit replaces an existing file; save.dat still holds the old record
    // here.
    ASSERT_TRUE(restarted.CommitTemporary(*temporary, "save.dat"));
    EXPECT_EQ(temp.ReadFile("save.dat"), "new record");
    EXPECT_EQ(temp.Files(), std::vector<std::string>{"save.dat"});
}

TEST(DesktopStorage, NamesThatLeaveTheFolderAreRefused) {
    TempFolder temp;
    // The storage gets a subfolder so that "../outside.txt" names a real file. A name that slipped
    // through would then read, change or delete something the checks can see.
    DesktopStorage storage(temp.path() / "data");
    temp.WriteFile("outside.txt", "secret");
    // Covers empty and dot names, parent and absolute paths, both kinds of slash, a leading dot
    // and an embedded NUL. The last entry needs its length, or it would shrink to the acceptable
    // name "a".
    const std::vector<std::string> refused = {"",
                                              ".",
                                              "..",
                                              "../outside.txt",
                                              "/etc/passwd",
                                              "sub/file.txt",
                                              "sub\\file.txt",
                                              ".hidden",
                                              std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        SCOPED_TRACE("name '" + name + "'");
        // A fresh capture for each name, so the count below starts from zero.
        LogCapture log;
        // CheckName returns the reason for a refusal, and an empty string means the name is fine.
        EXPECT_FALSE(DesktopStorage::CheckName(name).empty());
        EXPECT_FALSE(storage.WriteText(name, "x"));
        EXPECT_FALSE(storage.ReadText(name));
        EXPECT_FALSE(storage.Exists(name));
        // There is no file called "anything", so false alone would prove little; the log count
        // below shows that the name itself was refused.
        EXPECT_FALSE(storage.Rename("anything", name));
        EXPECT_FALSE(storage.Remove(name));
        // Five storage calls were made but four lines are expected: write, read, rename and remove
        // each log, while Exists just answers no.
        EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 4) << "one line per refused call that acts";
    }
    EXPECT_EQ(temp.ReadFile("outside.txt"), "secret");
    EXPECT_TRUE(TempFolder::Files(temp.path() / "data").empty());
    // Dots are fine inside a name. Even "a..b" passes, because it is neither a parent reference
    // nor a hidden file.
    for (const std::string name :
         {"save.dat", "preferences.json.corrupt-20261223T015000Z", "a..b", "events.jsonl"}) {
        EXPECT_EQ(DesktopStorage::CheckName(name), "") << name;
    }
}

TEST(DesktopStorage, DefaultFolderFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        std::optional<std::string> folder;
    };
    const std::vector<Case> cases = {
        {"/srv/xdg", "/home/ann", "/srv/xdg/kestrune"},
        {nullptr, "/home/ann", "/home/ann/.local/share/kestrune"},
        {"relative/path", "/home/ann", "/home/ann/.local/share/kestrune"},  // XDG requires absolute paths
        {nullptr, nullptr, std::nullopt},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied before anything is changed, because the pointers from getenv may go
    // stale once setenv or unsetenv runs.
    const std::optional<std::string> keepXdg = savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const std::optional<std::string> keepHome =
        savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    // A null value means unset, which differs from empty and needs its own call, as setenv takes
    // no null value. The 1 lets it overwrite an existing variable.
    auto set = [](const char* key, const char* value) {
        if (value)
            setenv(key, value, 1);
        else
            unsetenv(key);
    };
    for (const Case& c : cases) {
        LogCapture log;
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        const auto folder = DesktopStorage::DefaultFolder();
        // Keep the checks in this loop non-fatal: an assertion would return early, skip the
        // restore below and leave later tests with a changed environment.
        EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.folder);
        // The hint about the option is logged just when neither variable gives a folder. Falling
        // back from a relative XDG path to HOME logs no such line.
        EXPECT_EQ(log.Count(LogLevel::Error, "pass --data-dir DIR"), c.folder ? 0 : 1);
    }
    set("XDG_DATA_HOME", keepXdg ? keepXdg->c_str() : nullptr);
    set("HOME", keepHome ? keepHome->c_str() : nullptr);
}

TEST(DesktopStorage, AFolderThatCannotBeMadeIsReportedOnce) {
    TempFolder temp;
    // A plain file in the middle of the path makes creating the folder fail whatever the user's
    // permissions are, even for root.
    temp.WriteFile("a file", "in the way");
    LogCapture log;
    DesktopStorage storage(temp.path() / "a file" / "kestrune");
    EXPECT_FALSE(storage.ok());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be created"), 1);
    // Calls on a storage that failed to open return failure in the usual way, so callers need no
    // separate check of ok() to avoid a crash.
    EXPECT_FALSE(storage.WriteText("save.dat", "x"));
    EXPECT_FALSE(storage.ReadText("save.dat"));
}

}  // namespace
}  // namespace Kestrune::Platform
