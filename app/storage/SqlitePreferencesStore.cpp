#include "app/storage/SqlitePreferencesStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/storage/MemoryPreferencesStore.h"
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

// Failures that mean the file itself is bad (as opposed to locked, unwritable or a full
// disk, where the file must be left alone).
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_MISMATCH;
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
    sqlite3_busy_timeout(db, 2000);
    bool integrityFailed = false;
    bool ok = Exec(db, "PRAGMA journal_mode=WAL", error) && Exec(db, "PRAGMA synchronous=NORMAL", error);
    if (ok) {
        ok = IntegrityCheck(db, error, integrityFailed);
    }
    ok = ok && Exec(db, kCreateTable, error);
    if (ok) {
        sqlite3_stmt* raw = nullptr;
        ok = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(raw)) == SQLITE_ROW)
            values[ColumnText(raw, 0)] = ColumnText(raw, 1);
        if (!ok || rc != SQLITE_DONE) {
            error = ErrorOf(db);
            ok = false;
        }
        sqlite3_finalize(raw);
    }
    if (!ok) {
        damaged = integrityFailed || IsDamage(sqlite3_extended_errcode(db));
        sqlite3_close(db);
        values.clear();
        return nullptr;
    }
    return db;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Moves the file and its journal files aside under one new name. Returns the new path.
std::string Quarantine(const std::string& path) {
    std::string target = path + ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n)
        target = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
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

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::Open(const std::string& path) {
    std::map<std::string, std::string> values;
    std::string error;
    std::string quarantined;
    bool damaged = false;
    sqlite3* db = TryOpen(path, values, error, damaged);
    if (db == nullptr && damaged && fs::exists(path)) {
        quarantined = Quarantine(path);
        Log::Error("Save data {} is unreadable ({}); it was moved to {} and the game starts fresh", path,
                   error, quarantined.empty() ? "nowhere" : quarantined);
        if (!quarantined.empty()) db = TryOpen(path, values, error, damaged);
    }
    if (db == nullptr) {
        Log::Error("Could not open save data {}: {}", path, error);
        return nullptr;
    }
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
    if (Commit()) {
        _pending.clear();
        _clearAll = false;
        return true;
    }
    return false;
}

bool SqlitePreferencesStore::Commit() {
    std::string error;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) {
        Log::Error("Saving to {} failed: {}", _path, error);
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
        std::string ignored;
        Exec(_db, "ROLLBACK", ignored);
        Log::Error("Saving to {} failed: {}; the changes stay pending", _path, error);
    }
    return ok;
}

bool SqlitePreferencesStore::IntegrityOk() const {
    std::string error;
    bool damaged = false;
    return IntegrityCheck(_db, error, damaged);
}

std::unique_ptr<IPreferencesStore> OpenPreferencesStore(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Log::Error("Could not create the data folder {}: {}", dataDir, ec.message());
    if (auto store =
            SqlitePreferencesStore::Open((fs::path(dataDir) / SqlitePreferencesStore::kFileName).string())) {
        return store;
    }
    Log::Error("Saved progress will not persist this run: no save file could be opened in {}", dataDir);
    return std::make_unique<MemoryPreferencesStore>();
}

}  // namespace mahjong
