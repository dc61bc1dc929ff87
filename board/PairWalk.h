#pragma once
// The k-th free pair of one kind in the order of the full pair list (by first tile, then
// second, in tile order), from per-class counts instead of the list. Shared by the rule
// views that keep free tiles as bits with a counted class and a bit per kind per tile.
// Internal to the rule code of BoardData.
#include <array>
#include <cstdint>
#include <vector>

namespace mahjong::detail {

// classCounts holds kinds counts per class ([class * kinds + kind]); counted(i) gives tile
// i's class and kind bits. `none` comes back for a k beyond the pairs.
template <typename Counted>
std::array<std::size_t, 2> KthPair(const std::vector<uint64_t>& free, const std::vector<int32_t>& classCounts,
                                   std::size_t kinds, std::size_t kind, int64_t k, std::vector<int32_t>& later,
                                   std::size_t none, Counted counted) {
    const unsigned bit = 1u << kind;
    // Tile i heads as many pairs as there are later counted tiles of its class.
    const std::size_t classes = classCounts.size() / kinds;
    later.resize(classes);
    for (std::size_t c = 0; c < classes; ++c)
        later[c] = classCounts[c * kinds + kind];
    const std::size_t words = free.size();
    for (std::size_t w = 0; w < words; ++w) {
        for (uint64_t bits = free[w]; bits; bits &= bits - 1) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            const auto [firstClass, firstKinds] = counted(i);
            if (!(firstKinds & bit)) continue;
            const int32_t headed = --later[static_cast<std::size_t>(firstClass)];
            if (k >= headed) {
                k -= headed;
                continue;
            }
            // The second tile is the k-th later counted tile of the class.
            uint64_t rest = bits & (bits - 1);
            for (std::size_t v = w;;) {
                for (; rest; rest &= rest - 1) {
                    const std::size_t j = v * 64 + static_cast<std::size_t>(__builtin_ctzll(rest));
                    const auto [secondClass, secondKinds] = counted(j);
                    if (secondClass == firstClass && (secondKinds & bit) && k-- == 0) return {i, j};
                }
                if (++v == words) return {none, none};  // not reached: tile i heads more pairs
                rest = free[v];
            }
        }
    }
    return {none, none};
}

}  // namespace mahjong::detail
