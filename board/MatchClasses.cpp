#include "board/MatchClasses.h"

#include <algorithm>

namespace mahjong::detail {

void MatchClasses::Clear() {
    _count = 0;
    _others.clear();
    if (_stamps.empty()) {
        _stamps.assign(kTypes * (kValues + 1), 0);
        _classes.assign(kTypes * (kValues + 1), 0);
    }
    if (++_epoch == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0);
        _epoch = 1;
    }
}

int32_t MatchClasses::ClassOf(const TileData& tile) {
    if (tile.IsFloatingItem()) return kNone;
    const auto type = static_cast<int32_t>(tile.Type());
    const bool anyValue = AnyValueMatches(tile.Type());
    const int32_t value = anyValue ? kValues : tile.Value();
    if (type >= 0 && type < kTypes && (anyValue || (value >= 0 && value < kValues))) {
        const std::size_t slot = static_cast<std::size_t>(type * (kValues + 1) + value);
        if (_stamps[slot] != _epoch) {
            _stamps[slot] = _epoch;
            _classes[slot] = _count++;
        }
        return _classes[slot];
    }
    // An any-value type never gets here (its type is below kTypes), so the key only needs
    // the type and the value.
    const int64_t key = (int64_t{type} << 32) | static_cast<uint32_t>(tile.Value());
    for (const auto& [known, cls] : _others) {
        if (known == key) return cls;
    }
    _others.emplace_back(key, _count);
    return _count++;
}

}  // namespace mahjong::detail
