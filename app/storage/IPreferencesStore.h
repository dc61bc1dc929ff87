#pragma once
// The key/value store behind the saved player state: text values under text keys. Writes
// are held until Save(), which commits all of them at once: after a crash the store holds
// either everything up to the previous Save or everything up to the last one.
#include <string>
#include <vector>

namespace mahjong {

// Why saves do not reach the disk, when they do not; the player is told.
enum class SaveProblem {
    None,
    OtherCopy,  // another copy of the game holds the data folder: this one only reads
    ReadOnly,   // the save file or its folder cannot be written (or not even opened)
    Failing,    // saves are failing (a full disk, a lock held by another program)
};

class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    // The stored text, or `fallback` when the key is absent.
    virtual std::string GetString(const std::string& key, const std::string& fallback = {}) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::string> Keys() const = 0;

    // Commits the pending writes in one transaction. False when that failed; the writes
    // then stay pending and the next Save tries again.
    virtual bool Save() = 0;

    virtual SaveProblem Problem() const { return SaveProblem::None; }
};

}  // namespace mahjong
