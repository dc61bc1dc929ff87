#include "app/storage/SqlitePreferencesStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/Log.h"

namespace mahjong {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string ErrorOf(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message != nullptr ? message : ErrorOf(db);
    sqlite3_free(message);
    return false;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// False with `reportedDamage` set when the check ran and found damage.
bool IntegrityCheck(sqlite3* db, std::string& error, bool& reportedDamage) {
    reportedDamage = false;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK) {
        error = ErrorOf(db);
        return false;
    }
    std::string result;
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) result = ColumnText(raw, 0);
    if (rc != SQLITE_ROW) error = ErrorOf(db);
    sqlite3_finalize(raw);
    if (rc != SQLITE_ROW) return false;
    if (result != "ok") {
        reportedDamage = true;
        error = "integrity check failed: " + result;
        return false;
    }
    return true;
}

// Failures that mean the file itself is bad. Anything else (a lock, an unwritable file, a
// full disk, a plain SQL error such as a table of another shape) leaves the file alone.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures that may pass by themselves: another program holds a lock.
bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Opening waits this long for a lock held by another program; saves do not wait at all
// (they are retried on later frames), so a locked file never stalls a frame.
constexpr int kOpenBusyMilliseconds = 250;
// The write-ahead log is cut back to this size after each checkpoint.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=262144";
// Checkpoints every 100 pages (the default is 1000), so the log stays under half a megabyte.
constexpr const char* kAutoCheckpoint = "PRAGMA wal_autocheckpoint=100";

bool ReadAll(sqlite3* db, std::map<std::string, std::string>& values, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(raw)) == SQLITE_ROW)
        values[ColumnText(raw, 0)] = ColumnText(raw, 1);
    if (!ok || rc != SQLITE_DONE) {
        error = ErrorOf(db);
        ok = false;
    }
    sqlite3_finalize(raw);
    return ok;
}

// Opens, checks and reads the whole file. On failure the handle is closed and null returned;
// `damaged` tells whether the file's content is at fault.
sqlite3* TryOpen(const std::string& path, std::map<std::string, std::string>& values, std::string& error,
                 bool& damaged) {
    damaged = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = ErrorOf(db);
        damaged = db != nullptr && IsDamage(sqlite3_extended_errcode(db));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
    bool integrityFailed = false;
    bool ok = Exec(db, "PRAGMA journal_mode=WAL", error) && Exec(db, "PRAGMA synchronous=NORMAL", error) &&
              Exec(db, kJournalSizeLimit, error) && Exec(db, kAutoCheckpoint, error);
    if (ok) {
        ok = IntegrityCheck(db, error, integrityFailed);
    }
    ok = ok && Exec(db, kCreateTable, error) && ReadAll(db, values, error);
    if (!ok) {
        damaged = integrityFailed || IsDamage(sqlite3_extended_errcode(db));
        sqlite3_close(db);
        values.clear();
        return nullptr;
    }
    return db;
}

// "file:" URI of a path: the characters a URI gives a meaning are escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

sqlite3* TryReadWith(const std::string& name, int flags, std::map<std::string, std::string>& values,
                     std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = ErrorOf(db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
    if (!ReadAll(db, values, error)) {
        sqlite3_close(db);
        values.clear();
        return nullptr;
    }
    return db;
}

// Reads what the file holds without writing to it: for a file another copy of the game
// uses, or one that cannot be written. When even reading needs what cannot be had (the
// shared-memory file of the log on a full disk or in a read-only folder), the main file
// alone is read: a clean exit has moved the log into it.
sqlite3* TryOpenReadOnly(const std::string& path, std::map<std::string, std::string>& values,
                         std::string& error) {
    if (sqlite3* db = TryReadWith(path, SQLITE_OPEN_READONLY, values, error)) return db;
    std::string ignored;
    return TryReadWith(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values, ignored);
}

std::string UtcStamp(const IClock* clock) {
    std::time_t now = clock != nullptr ? static_cast<std::time_t>(clock->UtcNow()) : std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Moves the file and its journal files aside under one new name. Returns the new path.
std::string Quarantine(const std::string& path, const IClock* clock) {
    const std::string stamp = UtcStamp(clock);
    std::string target = path + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n)
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Could not move the damaged save {} aside: {}", path, ec.message());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

}  // namespace

void SqlitePreferencesStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::Open(const std::string& path,
                                                                     const IClock* clock, bool readOnly) {
    std::map<std::string, std::string> values;
    std::string error;
    if (readOnly) {
        sqlite3* db = TryOpenReadOnly(path, values, error);
        if (db == nullptr && fs::exists(path)) {
            Log::Error("Could not read save data {}: {}", path, error);
            return nullptr;
        }
        std::unique_ptr<SqlitePreferencesStore> store(
            new SqlitePreferencesStore(db, path, std::move(values)));
        store->_readOnly = true;
        return store;
    }
    std::string quarantined;
    bool damaged = false;
    sqlite3* db = TryOpen(path, values, error, damaged);
    if (db == nullptr && damaged && fs::exists(path)) {
        quarantined = Quarantine(path, clock);
        Log::Error("Save data {} is unreadable ({}); it was moved to {} and the game starts fresh", path,
                   error, quarantined.empty() ? "nowhere" : quarantined);
        if (!quarantined.empty()) db = TryOpen(path, values, error, damaged);
    }
    if (db == nullptr && !damaged && fs::exists(path)) {
        // Locked by another program, or not writable: the progress it holds is still the
        // player's, so it is read and nothing is written.
        const std::string writeError = error;
        values.clear();
        db = TryOpenReadOnly(path, values, error);
        if (db != nullptr) {
            Log::Error("Save data {} cannot be written ({}); progress made now will not be saved", path,
                       writeError);
            std::unique_ptr<SqlitePreferencesStore> store(
                new SqlitePreferencesStore(db, path, std::move(values)));
            store->_readOnly = true;
            return store;
        }
    }
    if (db == nullptr) {
        Log::Error("Could not open save data {}: {}", path, error);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 0);
    std::unique_ptr<SqlitePreferencesStore> store(new SqlitePreferencesStore(db, path, std::move(values)));
    store->_quarantinedPath = std::move(quarantined);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kUpsert, -1, &raw, nullptr) == SQLITE_OK) store->_upsert.reset(raw);
    raw = nullptr;
    if (sqlite3_prepare_v2(db, kDelete, -1, &raw, nullptr) == SQLITE_OK) store->_delete.reset(raw);
    if (!store->_upsert || !store->_delete) {
        Log::Error("Could not prepare the save statements for {}: {}", path, ErrorOf(db));
        return nullptr;
    }
    return store;
}

SqlitePreferencesStore::SqlitePreferencesStore(sqlite3* db, std::string path,
                                               std::map<std::string, std::string> values)
    : _db(db), _path(std::move(path)) {
    _values = std::move(values);
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    _upsert.reset();
    _delete.reset();
    sqlite3_close(_db);
    if (_lockFd >= 0) close(_lockFd);
}

void SqlitePreferencesStore::AdoptFolderLock(int fd) {
    if (_lockFd >= 0) close(_lockFd);
    _lockFd = fd;
}

SaveProblem SqlitePreferencesStore::Problem() const {
    if (_readOnly) return _otherCopy ? SaveProblem::OtherCopy : SaveProblem::ReadOnly;
    return _failing ? SaveProblem::Failing : SaveProblem::None;
}

void SqlitePreferencesStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    _pending[key] = value;
}

void SqlitePreferencesStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    _pending[key] = std::nullopt;
}

void SqlitePreferencesStore::DeleteAll() {
    _values.clear();
    _pending.clear();
    _clearAll = true;
}

bool SqlitePreferencesStore::Save() {
    if (_pending.empty() && !_clearAll) return true;
    if (_readOnly) return false;  // the changes stay in memory for this session
    if (Commit()) {
        _pending.clear();
        _clearAll = false;
        if (_failures > 0) {
            Log::Info("Saving to {} works again after {} failed attempts", _path, _failures);
            // The log may have grown while nothing could be checkpointed.
            std::string ignored;
            Exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)", ignored);
        }
        _failures = 0;
        _failing = false;
        return true;
    }
    ++_failures;
    // A lock that comes and goes is not worth a word to the player; a few in a row are.
    if (!IsBusy(_lastError) || _failures >= kBusyFailuresToReport) _failing = true;
    // Frees what the log holds in pages already written, which may be what a full disk
    // needs to take the next save.
    std::string ignored;
    Exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)", ignored);
    return false;
}

bool SqlitePreferencesStore::Commit() {
    std::string error;
    _lastError = SQLITE_OK;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) {
        _lastError = sqlite3_extended_errcode(_db);
        if (_failures == 0) Log::Error("Saving to {} failed: {}; the changes stay pending", _path, error);
        return false;
    }
    bool ok = !_clearAll || Exec(_db, kDeleteAll, error);
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) {
        sqlite3_stmt* statement = it->second ? _upsert.get() : _delete.get();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_TRANSIENT);
        if (it->second) {
            sqlite3_bind_text(statement, 2, it->second->data(), static_cast<int>(it->second->size()),
                              SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(statement) == SQLITE_DONE;
        if (!ok) error = ErrorOf(_db);
        sqlite3_reset(statement);
    }
    if (ok) ok = Exec(_db, "COMMIT", error);
    if (!ok) {
        _lastError = sqlite3_extended_errcode(_db);
        std::string ignored;
        Exec(_db, "ROLLBACK", ignored);
        // Once is enough: a full disk fails every retry the same way.
        if (_failures == 0) Log::Error("Saving to {} failed: {}; the changes stay pending", _path, error);
    }
    return ok;
}

bool SqlitePreferencesStore::IntegrityOk() const {
    if (_db == nullptr) return false;
    std::string error;
    bool damaged = false;
    return IntegrityCheck(_db, error, damaged);
}

namespace {

// The stand-in when no save file can be opened at all: play goes on in memory, and the
// player is told that nothing will be kept.
class UnsavedPreferencesStore final : public CachedPreferencesStore {
public:
    explicit UnsavedPreferencesStore(SaveProblem problem) : _problem(problem) {}
    void SetString(const std::string& key, const std::string& value) override { _values[key] = value; }
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }
    bool Save() override { return true; }
    SaveProblem Problem() const override { return _problem; }

private:
    SaveProblem _problem;
};

enum class FolderLock { Held, OtherCopy, Unavailable };

// An advisory lock on "<dataDir>/save.lock", held for as long as the store lives. The lock
// goes with the process, so a crashed copy never leaves the folder locked.
FolderLock LockDataFolder(const std::string& dataDir, int& fd) {
    const std::string path = (fs::path(dataDir) / SqlitePreferencesStore::kLockFileName).string();
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FolderLock::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::Held;
    const int error = errno;
    close(fd);
    fd = -1;
    return error == EWOULDBLOCK ? FolderLock::OtherCopy : FolderLock::Unavailable;
}

}  // namespace

std::unique_ptr<IPreferencesStore> OpenPreferencesStore(const std::string& dataDir, const IClock* clock) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Log::Error("Could not create the data folder {}: {}", dataDir, ec.message());
    const std::string path = (fs::path(dataDir) / SqlitePreferencesStore::kFileName).string();
    int lockFd = -1;
    const FolderLock lock = LockDataFolder(dataDir, lockFd);
    if (lock == FolderLock::OtherCopy) {
        Log::Error("Another copy of the game is using {}; this one will not save progress", dataDir);
        if (auto store = SqlitePreferencesStore::Open(path, clock, /*readOnly=*/true)) {
            store->_otherCopy = true;
            return store;
        }
        return std::make_unique<UnsavedPreferencesStore>(SaveProblem::OtherCopy);
    }
    if (auto store = SqlitePreferencesStore::Open(path, clock)) {
        store->AdoptFolderLock(lockFd);
        return store;
    }
    if (lockFd >= 0) close(lockFd);
    Log::Error("Saved progress will not persist this run: no save file could be opened in {}", dataDir);
    return std::make_unique<UnsavedPreferencesStore>(SaveProblem::ReadOnly);
}

}  // namespace mahjong
