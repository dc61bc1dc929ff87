#pragma once
// The read side shared by the stores: every value is held in memory, so reads never touch
// the disk. Subclasses decide what writing and Save do.
#include <map>
#include <string>
#include <vector>

#include "app/storage/IPreferencesStore.h"

namespace mahjong {

class CachedPreferencesStore : public IPreferencesStore {
public:
    bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override {
        auto it = _values.find(key);
        return it == _values.end() ? fallback : it->second;
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        keys.reserve(_values.size());
        for (const auto& entry : _values)
            keys.push_back(entry.first);
        return keys;
    }

protected:
    std::map<std::string, std::string> _values;
};

}  // namespace mahjong
