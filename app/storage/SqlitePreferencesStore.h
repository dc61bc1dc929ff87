#pragma once
// The preferences store on disk: one SQLite file with one row per key. Every Save is one
// transaction (write-ahead log, synchronous=NORMAL), so a crash or power loss at any moment
// leaves either the previous save or the new one. All values are read into memory when the
// store opens; writes stay pending until Save.
//
// A file that is not a database or fails SQLite's integrity check is logged and moved aside
// to "<path>.corrupt-<UTC timestamp>" (never deleted), and a fresh store takes its place,
// so the game starts as on a first launch. A file that is only locked or unwritable is left
// alone: it is read, nothing is written, and Problem() says so.
//
// Saves never wait for a lock: a failed save keeps its changes pending for the next one,
// and Problem() reports saves that keep failing (a full disk, a lock that stays).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/storage/CachedPreferencesStore.h"
#include "base/Clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mahjong {

class SqlitePreferencesStore final : public CachedPreferencesStore {
public:
    static constexpr const char* kFileName = "save.db";
    // Held locked by the copy of the game that writes the folder's save.
    static constexpr const char* kLockFileName = "save.lock";
    // Failed saves in a row, for a lock held by another program, before Problem() tells.
    static constexpr int kBusyFailuresToReport = 3;

    // Null only when not even a fresh file can be created (logged), or, read-only, when an
    // existing file cannot be read. `clock` stamps the name of a file moved aside (the
    // system's time when null). A read-only store without a file holds nothing.
    static std::unique_ptr<SqlitePreferencesStore> Open(const std::string& path,
                                                        const IClock* clock = nullptr, bool readOnly = false);
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    SaveProblem Problem() const override;

    const std::string& Path() const { return _path; }
    // Where a damaged file found by Open was moved; empty when there was none.
    const std::string& QuarantinedPath() const { return _quarantinedPath; }
    // Runs SQLite's integrity check on the file as it is now.
    bool IntegrityOk() const;
    bool ReadOnly() const { return _readOnly; }
    bool HasPendingChanges() const { return !_pending.empty() || _clearAll; }

private:
    friend std::unique_ptr<IPreferencesStore> OpenPreferencesStore(const std::string&, const IClock*);
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    SqlitePreferencesStore(sqlite3* db, std::string path, std::map<std::string, std::string> values);
    bool Commit();

    void AdoptFolderLock(int fd);

    sqlite3* _db;  // null for a read-only store without a file
    std::string _path;
    bool _readOnly = false;
    bool _otherCopy = false;
    bool _failing = false;
    int _failures = 0;
    int _lastError = 0;
    int _lockFd = -1;
    std::string _quarantinedPath;
    // Key to new value, or to nullopt for a deletion.
    std::map<std::string, std::optional<std::string>> _pending;
    bool _clearAll = false;
    Statement _upsert;
    Statement _delete;
};

// Opens "<dataDir>/save.db", creating the folder, and locks the folder for this copy of the
// game. A second copy on the same folder reads the save and writes nothing (Problem() is
// OtherCopy). When no file can be used the game still runs on a store in memory (logged,
// Problem() is ReadOnly: nothing will persist).
std::unique_ptr<IPreferencesStore> OpenPreferencesStore(const std::string& dataDir,
                                                        const IClock* clock = nullptr);

}  // namespace mahjong
