/*
 * Edits touch only the working map; Save copies it whole into the committed one, while a refused
 * Save counts as an attempt and changes neither.
 */
#include "app/storage/MemoryPreferencesStore.h"

namespace mahjong {

void MemoryPreferencesStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
}

void MemoryPreferencesStore::DeleteKey(const std::string& key) {
    _values.erase(key);
}

void MemoryPreferencesStore::DeleteAll() {
    _values.clear();
}

bool MemoryPreferencesStore::Save() {
    ++_saveAttempts;
    if (_failSaves) return false;
    _committed = _values;
    ++_saveCount;
    return true;
}

}  // namespace mahjong
