#pragma once
// Counters read from saved state can hold any int; adding to them must not overflow.
#include <limits>

namespace mahjong {

// a + b, held at the int range's ends instead of wrapping.
constexpr int SaturatingAdd(int a, int b) {
    if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
    if (b < 0 && a < std::numeric_limits<int>::min() - b) return std::numeric_limits<int>::min();
    return a + b;
}

}  // namespace mahjong
