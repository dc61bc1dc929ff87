#include "app/storage/MemoryPreferencesStore.h"

namespace mahjong {

bool MemoryPreferencesStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

std::string MemoryPreferencesStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void MemoryPreferencesStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
}

void MemoryPreferencesStore::DeleteKey(const std::string& key) {
    _values.erase(key);
}

void MemoryPreferencesStore::DeleteAll() {
    _values.clear();
}

std::vector<std::string> MemoryPreferencesStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _values)
        keys.push_back(key);
    return keys;
}

bool MemoryPreferencesStore::Save() {
    if (_failSaves) return false;
    _committed = _values;
    ++_saveCount;
    return true;
}

}  // namespace mahjong
