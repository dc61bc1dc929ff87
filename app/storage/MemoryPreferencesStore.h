#pragma once
// A preferences store in memory: for tests, and the fallback when no file can be opened.
// It keeps the committed and the pending state apart, so tests can see what a crash
// before the next Save would leave.
#include <map>
#include <optional>

#include "app/storage/CachedPreferencesStore.h"

namespace mahjong {

class MemoryPreferencesStore final : public CachedPreferencesStore {
public:
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;

    // What a restart would find: the values as of the last successful Save.
    const std::map<std::string, std::string>& Committed() const { return _committed; }
    int SaveCount() const { return _saveCount; }
    // Saves asked for, failed ones included.
    int SaveAttempts() const { return _saveAttempts; }
    bool HasPendingChanges() const { return _values != _committed; }
    // Makes the following saves fail (to test that callers keep their changes).
    void FailSaves(bool fail) { _failSaves = fail; }

private:
    std::map<std::string, std::string> _committed;
    int _saveCount = 0;
    int _saveAttempts = 0;
    bool _failSaves = false;
};

}  // namespace mahjong
