#pragma once
// Numbers the match classes of tiles. Two tiles match exactly when neither is a
// floating item, their types are equal, and their values are equal or the type is
// Flower, Season or DailyChallenge; that is an equivalence, so every non-floating tile
// has one class and the matching pairs are the pairs within a class. Internal to the
// rule code of BoardData; pair lists are built by class instead of testing all pairs.
#include <cstdint>
#include <utility>
#include <vector>

#include "board/TileData.h"

namespace mahjong::detail {

class MatchClasses {
public:
    static constexpr int32_t kNone = -1;  // floating items

    // Starts a new numbering.
    void Clear();
    // Class of the tile, numbered 0, 1, ... in order of first appearance since Clear.
    int32_t ClassOf(const TileData& tile) {
        if (tile.IsFloatingItem()) return kNone;
        const auto type = static_cast<int32_t>(tile.Type());
        const bool anyValue = AnyValueMatches(tile.Type());
        const int32_t value = anyValue ? kValues : tile.Value();
        if (type >= 0 && type < kTypes && (anyValue || (value >= 0 && value < kValues))) {
            const auto slot = static_cast<std::size_t>(type * (kValues + 1) + value);
            if (_stamps[slot] != _epoch) {
                _stamps[slot] = _epoch;
                _classes[slot] = _count++;
            }
            return _classes[slot];
        }
        return OtherClassOf(type, tile.Value());
    }
    int32_t Count() const { return _count; }

    static bool AnyValueMatches(TileType type) {
        return type == TileType::Flower || type == TileType::Season || type == TileType::DailyChallenge;
    }

private:
    int32_t OtherClassOf(int32_t type, int32_t value);

    // Direct slots for the usual types and values; the rest goes to a short list.
    static constexpr int32_t kTypes = 16;
    static constexpr int32_t kValues = 64;  // plus one slot for "any value"

    int32_t _count = 0;
    uint32_t _epoch = 0;
    std::vector<uint32_t> _stamps;
    std::vector<int32_t> _classes;
    std::vector<std::pair<int64_t, int32_t>> _others;
};

}  // namespace mahjong::detail
