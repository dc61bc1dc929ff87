// Hostile input, a second copy of the game and a store another program holds, through the
// game binary: each run ends with a sound exit status and a clear line on stderr, and what
// is saved is never lost or overwritten.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/flow/GameplayContext.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

namespace fs = std::filesystem;

// Reaching level 1 with its 12 tiles shows that the game still starts and deals a board in spite
// of the hostile file. These lines hold only on a data folder without a saved level.
const std::vector<std::string> kIntoTheFirstLevel = {
    "wait 5",         "expect-screen home",  "press play", "wait 2", "expect-screen gameplay",
    "expect-level 1", "expect-tiles-left 12"};

// Takes the first list by value, so the shared constant stays as it is for the next case.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

class HostileInputE2ETest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path Data() const { return folder.Path() / "data"; }
    std::string RemoteFile() const { return (Data() / RemoteConfigService::kOverrideFileName).string(); }
};

// Deep(2) gives {"power_ups_data": [[]]}. Deep(100000) is 200,000 brackets, the 200 KB named
// below; the text is well formed, so only its depth can be objected to.
std::string Deep(int depth) {
    return "{\"power_ups_data\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(HostileInputE2ETest, HostileRemoteConfigurationNeitherCrashesNorHangsTheStart) {
    std::string manyKeys = "{";
    // Each turn leaves a trailing comma, so the "last" entry is needed to close the object as
    // valid JSON.
    for (int i = 0; i < 100000; ++i)
        manyKeys += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    manyKeys += "\"last\": 0}";
    struct Case {
        const char* name;
        // Deferred, because the data folder is emptied and made anew just before each case writes
        // into it.
        std::function<void()> make;
        const char* logged;
    };
    // The same nested text is expected to log differently as an override file and as a cached
    // fetch. The FIFO and the link are there because reading them may never end: a FIFO waits for
    // a writer, and /dev/zero has no end of file.
    const Case cases[] = {
        {"200 KB of nested arrays", [&] { std::ofstream(RemoteFile()) << Deep(100000); },
         "nested deeper than"},
        {"the same text as the cached fetch",
         [&] { SaveBeforeStart(Data(), RemoteConfigService::kCacheKey, Deep(100000)); },
         "cached remote configuration is unreadable"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(RemoteFile().c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", RemoteFile()); }, "not a regular file"},
        {"100,000 keys", [&] { std::ofstream(RemoteFile()) << manyKeys; }, "Loading storage"},
        {"a whole number too large for its member",
         [&] {
             // 4294967299 is 2^32 + 3: cut to 32 bits it would pass as a plausible 3, so the log
             // has to show that it was noticed.
             std::ofstream(RemoteFile())
                 << R"({"power_ups_data": {"power_ups": [{"initial_count": 4294967299}]}})";
         },
         "does not fit an integer member"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the save of the previous run, without which level 1 and 12 tiles could not
        // be expected again. A link is removed itself, not followed.
        fs::remove_all(Data());
        fs::create_directories(Data());
        c.make();
        GameRun run = RunGame(folder, With(kIntoTheFirstLevel, {"quit"}), "remote" + std::to_string(n++));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // Exit status 0 alone would also come from a run that never looked at the input; the
        // logged text shows that it did.
        EXPECT_NE(run.errors.find(c.logged), std::string::npos) << run.errors;
    }
    // The unreadable cache was dropped: the next start does not meet it again.
    GameRun next = RunGame(folder, {"wait 5", "expect-screen home", "quit"}, "after-cache");
    EXPECT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(next.errors.find("cached remote configuration"), std::string::npos) << next.errors;
}

TEST_F(HostileInputE2ETest, TheLargestSavedLevelIsShownWithoutOverflow) {
    // The stored level counts from zero and the screen from one, as 648 is shown as 649 below.
    // INT_MAX has no successor in an int, so it is expected to show as 2147483647 itself.
    SaveBeforeStart(Data(), GameplayKeys::PlayerLevel, std::to_string(INT_MAX));
    // So high a level gets the starter pack's popup over home; the level shown is what counts.
    GameRun run = RunGame(folder, {"wait 5", "expect-level 2147483647", "quit"}, "level");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(HostileInputE2ETest, ScriptLinesAndNumbersAreBoundedAndEchoesQuoted) {
    struct Case {
        std::string line;
        const char* logged;
    };
    // The first line has 100,005 bytes, over the limit of 65536. 4294967297 is 2^32 + 1 and would
    // become tile 1 if cut to 32 bits. The control bytes must come back as visible escapes, not
    // raw.
    const Case cases[] = {
        {"wait " + std::string(100000, '1'), "longer than 65536 bytes"},
        {"tap-tile 4294967297", "expected a tile id"},
        {"\x01\x02\xff-command", "unknown command \"\\x01\\x02\\xff-command\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        GameRun run =
            RunGame(folder, {"wait 5", "expect-screen home", "press play", "wait 2", c.line, "quit"},
                    "script" + std::to_string(n++));
        // Status 2 tells a rejected script line from a run that reached "quit", which ends with 0.
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        EXPECT_NE(run.errors.find(c.logged), std::string::npos) << run.errors;
    }
}

// Levels won by one copy used to be lost when the other saved last.
TEST_F(HostileInputE2ETest, ASecondCopySaysSoAndWritesNothing) {
    SaveBeforeStart(Data(), GameplayKeys::PlayerLevel, "648");
    // This process plays the first copy: it keeps the store open while the game binary runs, and
    // no problem reported means that it really has the store.
    auto firstCopy = OpenPreferencesStore(Data().string());
    ASSERT_EQ(firstCopy->Problem(), SaveProblem::None);
    GameRun run = RunGame(folder,
                          {"wait 5", "expect-screen generic_popup", "press ok", "expect-screen home",
                           "expect-level 649", "press play", "wait 2", "play-hint", "wait 1", "quit"},
                          "second");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("Another copy of the game"), std::string::npos) << run.errors;
    // Lets go of the store before it is opened again, so that the check does not itself run as a
    // second copy.
    firstCopy.reset();
    auto store = OpenPreferencesStore(Data().string());
    EXPECT_EQ(store->GetString(GameplayKeys::PlayerLevel), "648");
    // The run played a hinted pair, so there was a board to save.
    EXPECT_FALSE(store->HasKey(GameplayKeys::BoardData)) << "the second copy saved its board";
}

// Another program holds a write lock for the whole run: the game reads the save, plays, and
// tells the player that progress cannot be saved; the file keeps what it held.
TEST_F(HostileInputE2ETest, AStoreLockedByAnotherProgramIsReadAndLeftAlone) {
    SaveBeforeStart(Data(), GameplayKeys::PlayerLevel, "648");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((Data() / SqlitePreferencesStore::kFileName).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything. Other
    // connections can still read, which is why the game can show level 649.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameRun run = RunGame(folder,
                          {"wait 5", "expect-level 649", "wait 10", "expect-screen generic_popup", "press ok",
                           "press play", "wait 2", "play-hint", "wait 1", "quit"},
                          "locked");
    // Nothing was written in this transaction, so the commit only releases the lock, and the level
    // read below is what the game left.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("Progress cannot be saved"), std::string::npos) << run.errors;
    auto store = OpenPreferencesStore(Data().string());
    EXPECT_EQ(store->GetString(GameplayKeys::PlayerLevel), "648");
    // The cast to a reference throws if the store is of another kind, which fails the test too.
    EXPECT_TRUE(dynamic_cast<SqlitePreferencesStore&>(*store).IntegrityOk());
}

}  // namespace
}  // namespace mahjong::testing
