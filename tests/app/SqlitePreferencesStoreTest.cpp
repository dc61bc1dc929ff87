/*
 * Exercises the SQLite preferences store on real files in a temporary folder. Writes are held as
 * pending changes, visible to reads at once, and reach the file only with a save, so most tests
 * close the store and open the path again to see what was kept. Damaged files, foreign tables,
 * locks, a full disk and an unusable path are produced with plain file calls, a second SQLite
 * connection and a process limit. They check that a damaged file is moved aside while a sound one
 * stays in place.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/storage/SqlitePreferencesStore.h"
#include "base/Clock.h"
#include "base/Log.h"

namespace mahjong {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<fs::path> QuarantinedFiles(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        // Matches the marker anywhere in the name, as a time stamp follows it.
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SqlitePreferencesStore, CommittedValuesSurviveAReopenAndUncommittedOnesDoNot) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = SqlitePreferencesStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetString("PlayerData_Level", "4");
        store->SetString("gone", "x");
        EXPECT_TRUE(store->Save());
        // This delete and the next write are still pending when the scope ends, so both must be
        // absent after the reopen.
        store->DeleteKey("gone");
        store->SetString("PlayerData_Level", "5");
        EXPECT_EQ(store->GetString("PlayerData_Level"), "5");  // reads see pending writes
        // no Save: as if the app died here
    }
    auto store = SqlitePreferencesStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("PlayerData_Level"), "4");
    EXPECT_TRUE(store->HasKey("gone"));
    store->DeleteKey("gone");
    EXPECT_TRUE(store->Save());
    // Closes the old store first. Assigning directly would open the file a second time while the
    // old connection still held it.
    store.reset();
    store = SqlitePreferencesStore::Open(path);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
}

TEST(SqlitePreferencesStore, KeysAndValuesAreStoredVerbatim) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // Pasted into a statement as text, this key would close the quote and drop the table; it must
    // come back as an ordinary key.
    const std::string key = "x'); DROP TABLE prefs; --";
    // The explicit length of 26 keeps the nul byte and the word after it, which a plain C string
    // would cut off. The tail adds a line break and one three-byte UTF-8 character.
    const std::string value = std::string("quote \" ' and nul \0 inside", 26) + "\n\xe6\xbc\xa2";
    {
        auto store = SqlitePreferencesStore::Open(path);
        store->SetString(key, value);
        store->SetString("other", "");
        ASSERT_TRUE(store->Save());
    }
    auto store = SqlitePreferencesStore::Open(path);
    EXPECT_EQ(store->GetString(key), value);
    // An empty value is still a stored key, not a missing one.
    EXPECT_TRUE(store->HasKey("other"));
    EXPECT_EQ(store->Keys().size(), 2u);
}

TEST(SqlitePreferencesStore, DeleteAllClearsTheFileOnSave) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = SqlitePreferencesStore::Open(path);
        store->SetString("a", "1");
        store->SetString("b", "2");
        store->Save();
        store->DeleteAll();
        // Set after DeleteAll and before the save, so it must survive while a and b go: pending
        // changes take effect in the order they were made.
        store->SetString("saved_preset_name", "test");
        store->Save();
    }
    auto store = SqlitePreferencesStore::Open(path);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"saved_preset_name"});
}

TEST(SqlitePreferencesStore, AGarbageFileIsMovedAsideAndTheGameStartsFresh) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    const std::string garbage(5000, 'G');
    WriteFile(path, garbage);
    ScopedLogCapture log;
    auto store = SqlitePreferencesStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Keys().empty());
    // The fresh database is checked at the same path the garbage was moved from.
    EXPECT_TRUE(store->IntegrityOk());
    auto moved = QuarantinedFiles(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].string(), store->QuarantinedPath());
    EXPECT_EQ(ReadFile(moved[0]), garbage);  // kept exactly as found
    EXPECT_TRUE(log.Contains("is unreadable"));
    store->SetString("k", "v");
    EXPECT_TRUE(store->Save());
}

TEST(SqlitePreferencesStore, ADamagedPageIsDetectedAndTheFileKept) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = SqlitePreferencesStore::Open(path);
        // About 120000 bytes of values, enough pages for the damage below to land inside the file.
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(300, 'v'));
        ASSERT_TRUE(store->Save());
    }  // closing checkpoints everything into the main file
    // A remaining log could supply sound copies of the pages about to be damaged and hide the
    // damage.
    ASSERT_FALSE(fs::exists(path + "-wal"));
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Offset 12388 is past the header at the start of the file, which stays readable. With
        // 4096-byte pages the 3000 bytes of noise end at 15388, still inside the fourth page.
        file.seekp(4096 * 3 + 100);
        const std::string noise(3000, '\x5a');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    auto store = SqlitePreferencesStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->QuarantinedPath().empty());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(QuarantinedFiles(dir).size(), 1u);
}

// A plain SQL error (here a table of another shape, as a later version might leave) is no
// damage: the file is sound and must not be moved aside.
TEST(SqlitePreferencesStore, ASoundDatabaseThatFailsAQueryIsKeptAndNotWritten) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The table has the name the store uses but other columns, so the store's query fails on a
    // file that is itself intact.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER, blob BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ScopedLogCapture log;
    auto store = OpenPreferencesStore(dir.Path().string());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(QuarantinedFiles(dir).empty());
    EXPECT_TRUE(fs::exists(path));
    // The player can go on, but the store reports that this file will not be written.
    EXPECT_EQ(store->Problem(), SaveProblem::ReadOnly);
}

TEST(SqlitePreferencesStore, TheQuarantineNameIsStampedFromTheClock) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    WriteFile(path, "not a database at all, but long enough to be looked at as one.............");
    FakeClock clock(1767225600.0 + 3 * 3600 + 4 * 60 + 5);  // 2026-01-01 03:04:05 UTC
    ScopedLogCapture log;
    auto store = SqlitePreferencesStore::Open(path, &clock);
    ASSERT_NE(store, nullptr);
    // The clock is passed in so that the stamp, date then time of day, can be compared exactly.
    EXPECT_EQ(store->QuarantinedPath(), path + ".corrupt-20260101-030405");
}

TEST(SqlitePreferencesStore, ASecondCopyReadsTheSaveAndWritesNothing) {
    TempDir dir;
    auto first = OpenPreferencesStore(dir.Path().string());
    first->SetString("level", "649");
    ASSERT_TRUE(first->Save());
    EXPECT_EQ(first->Problem(), SaveProblem::None);
    {
        ScopedLogCapture log;
        // Opened while first is still alive and holds the lock.
        auto second = OpenPreferencesStore(dir.Path().string());
        EXPECT_TRUE(log.Contains("Another copy of the game"));
        EXPECT_EQ(second->Problem(), SaveProblem::OtherCopy);
        EXPECT_EQ(second->GetString("level"), "649");
        second->SetString("level", "1");
        // The refused save leaves the changed value in memory, which is why the next read gives 1
        // and not 649.
        EXPECT_FALSE(second->Save());
        EXPECT_EQ(second->GetString("level"), "1") << "play goes on in memory";
    }
    // The lock belongs to the open store, so it has to be closed before a new one can own the
    // save.
    first.reset();
    auto again = OpenPreferencesStore(dir.Path().string());
    EXPECT_EQ(again->Problem(), SaveProblem::None) << "the lock goes with its holder";
    // Still the first copy's value: the 1 written by the second never reached the file.
    EXPECT_EQ(again->GetString("level"), "649");
}

TEST(SqlitePreferencesStore, ASaveIntoALockedFileFailsAtOnceAndGoesThroughOnceTheLockIsGone) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto store = SqlitePreferencesStore::Open(path);
    store->SetString("level", "648");
    ASSERT_TRUE(store->Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once, without changing any data, and holds it until the COMMIT
    // below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ScopedLogCapture log;
    store->SetString("level", "649");
    // The problem is read before each save, so it must still be None after all but the last
    // failure. Only when the count reaches kBusyFailuresToReport does the store call itself
    // failing.
    for (int i = 0; i < SqlitePreferencesStore::kBusyFailuresToReport; ++i) {
        EXPECT_EQ(store->Problem(), SaveProblem::None) << "a passing lock is not reported";
        EXPECT_FALSE(store->Save());
    }
    EXPECT_EQ(store->Problem(), SaveProblem::Failing);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The 649 is not set again: it stayed pending through the failed saves and is written now,
    // which also clears the reported problem.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->Problem(), SaveProblem::None);
    store.reset();
    EXPECT_EQ(SqlitePreferencesStore::Open(path)->GetString("level"), "649");
}

// A full disk, made with the file size limit: saves fail, the changes stay pending, and the
// first save after space returns writes them all.
TEST(SqlitePreferencesStore, AFullDiskKeepsTheChangesUntilSpaceReturns) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto store = SqlitePreferencesStore::Open(path);
    store->SetString("small", "1");
    ASSERT_TRUE(store->Save());
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the size limit raises this signal, which would end the test process by default.
    // Ignored, the write simply fails with an error that SQLite can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    full.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    ScopedLogCapture log;
    bool failed = false;
    // Each value takes 40 KB against a limit of 64 KB per file, so a few rounds are enough; the
    // loop stops at the first failed save to keep its changes pending.
    for (int i = 0; i < 8 && !failed; ++i) {
        store->SetString("big" + std::to_string(i), std::string(40 * 1024, 'x'));
        failed = !store->Save();
    }
    // Read while the disk is still full, because the later successful save clears it.
    const SaveProblem problem = store->Problem();
    // The limit and the signal handler apply to the whole process, so they are restored before the
    // first assertion that could leave the test.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(failed);
    EXPECT_EQ(problem, SaveProblem::Failing);
    EXPECT_TRUE(store->HasPendingChanges());
    // One save writes everything that was held back, with no value set again.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->Problem(), SaveProblem::None);
    EXPECT_TRUE(store->IntegrityOk());
    const std::string wal = path + "-wal";
    EXPECT_LE(fs::exists(wal) ? fs::file_size(wal) : 0, 256u * 1024)
        << "the log is cut back after the checkpoint";
    // Copied before the store closes, then compared with what a fresh open finds, so a key that
    // lived only in memory would show up as missing.
    const std::vector<std::string> keys = store->Keys();
    store.reset();
    auto reopened = SqlitePreferencesStore::Open(path);
    EXPECT_EQ(reopened->Keys(), keys);
}

TEST(SqlitePreferencesStore, AnUnusablePathIsLeftAloneAndTheGameRunsInMemory) {
    TempDir dir;
    // A folder cannot be opened as a database, but it is not a damaged save either, so it must be
    // neither moved nor replaced.
    fs::create_directories(dir.Path() / "save.db");  // a folder where the file should be
    ScopedLogCapture log;
    auto store = OpenPreferencesStore(dir.Path().string());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "save.db"));
    EXPECT_TRUE(QuarantinedFiles(dir).empty());
    EXPECT_TRUE(log.Contains("will not persist"));
    EXPECT_EQ(store->Problem(), SaveProblem::ReadOnly);
    store->SetString("k", "v");
    // The save succeeds in memory although nothing reaches the disk; that the game is not
    // persisting shows only in Problem and the log.
    EXPECT_TRUE(store->Save());
}

TEST(SqlitePreferencesStore, OpenPreferencesStoreCreatesTheDataFolder) {
    TempDir dir;
    // Neither level exists yet, so opening the store has to create both.
    const fs::path data = dir.Path() / "nested" / "data";
    {
        auto store = OpenPreferencesStore(data.string());
        store->SetString("k", "v");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_TRUE(fs::exists(data / "save.db"));
    // The first store closed with its scope, so this one can take the lock and read the saved
    // value.
    EXPECT_EQ(OpenPreferencesStore(data.string())->GetString("k"), "v");
}

}  // namespace
}  // namespace mahjong
