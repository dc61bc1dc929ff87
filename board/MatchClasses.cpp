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

int32_t MatchClasses::OtherClassOf(int32_t type, int32_t value) {
    // An any-value type never gets here (its type is below kTypes), so the key only needs
    // the type and the value.
    const int64_t key = (int64_t{type} << 32) | static_cast<uint32_t>(value);
    for (const auto& [known, cls] : _others) {
        if (known == key) return cls;
    }
    _others.emplace_back(key, _count);
    return _count++;
}

}  // namespace mahjong::detail
