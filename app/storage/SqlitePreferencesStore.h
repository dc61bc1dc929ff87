#pragma once
// The preferences store on disk: one SQLite file with one row per key. Every Save is one
// transaction (write-ahead log, synchronous=NORMAL), so a crash or power loss at any moment
// leaves either the previous save or the new one. All values are read into memory when the
// store opens; writes stay pending until Save.
//
// A file that cannot be opened, is not a database, or fails SQLite's integrity check is
// logged and moved aside to "<path>.corrupt-<UTC timestamp>" (never deleted), and a fresh
// store takes its place, so the game starts as on a first launch.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/storage/CachedPreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mahjong {

class SqlitePreferencesStore final : public CachedPreferencesStore {
public:
    static constexpr const char* kFileName = "save.db";

    // Null only when not even a fresh file can be created (logged).
    static std::unique_ptr<SqlitePreferencesStore> Open(const std::string& path);
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::string& Path() const { return _path; }
    // Where a damaged file found by Open was moved; empty when there was none.
    const std::string& QuarantinedPath() const { return _quarantinedPath; }
    // Runs SQLite's integrity check on the file as it is now.
    bool IntegrityOk() const;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    SqlitePreferencesStore(sqlite3* db, std::string path, std::map<std::string, std::string> values);
    bool Commit();

    sqlite3* _db;
    std::string _path;
    std::string _quarantinedPath;
    // Key to new value, or to nullopt for a deletion.
    std::map<std::string, std::optional<std::string>> _pending;
    bool _clearAll = false;
    Statement _upsert;
    Statement _delete;
};

// Opens "<dataDir>/save.db", creating the folder. When no file can be used the game still
// runs on a store in memory (logged: nothing will persist).
std::unique_ptr<IPreferencesStore> OpenPreferencesStore(const std::string& dataDir);

}  // namespace mahjong
