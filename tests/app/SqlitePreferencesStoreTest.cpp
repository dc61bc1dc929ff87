#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/storage/SqlitePreferencesStore.h"
#include "base/Log.h"

namespace mahjong {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<fs::path> QuarantinedFiles(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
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
    store.reset();
    store = SqlitePreferencesStore::Open(path);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
}

TEST(SqlitePreferencesStore, KeysAndValuesAreStoredVerbatim) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    const std::string key = "x'); DROP TABLE prefs; --";
    const std::string value = std::string("quote \" ' and nul \0 inside", 26) + "\n\xe6\xbc\xa2";
    {
        auto store = SqlitePreferencesStore::Open(path);
        store->SetString(key, value);
        store->SetString("other", "");
        ASSERT_TRUE(store->Save());
    }
    auto store = SqlitePreferencesStore::Open(path);
    EXPECT_EQ(store->GetString(key), value);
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
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(300, 'v'));
        ASSERT_TRUE(store->Save());
    }  // closing checkpoints everything into the main file
    ASSERT_FALSE(fs::exists(path + "-wal"));
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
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

TEST(SqlitePreferencesStore, ADatabaseOfAnotherShapeIsMovedAside) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER, blob BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = SqlitePreferencesStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->QuarantinedPath().empty());
    store->SetString("k", "v");
    EXPECT_TRUE(store->Save());
}

TEST(SqlitePreferencesStore, AnUnusablePathIsLeftAloneAndTheGameRunsInMemory) {
    TempDir dir;
    fs::create_directories(dir.Path() / "save.db");  // a folder where the file should be
    ScopedLogCapture log;
    auto store = OpenPreferencesStore(dir.Path().string());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "save.db"));
    EXPECT_TRUE(QuarantinedFiles(dir).empty());
    EXPECT_TRUE(log.Contains("will not persist"));
    store->SetString("k", "v");
    EXPECT_TRUE(store->Save());
}

TEST(SqlitePreferencesStore, OpenPreferencesStoreCreatesTheDataFolder) {
    TempDir dir;
    const fs::path data = dir.Path() / "nested" / "data";
    {
        auto store = OpenPreferencesStore(data.string());
        store->SetString("k", "v");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_TRUE(fs::exists(data / "save.db"));
    EXPECT_EQ(OpenPreferencesStore(data.string())->GetString("k"), "v");
}

}  // namespace
}  // namespace mahjong
