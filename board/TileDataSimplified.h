#pragma once
// A face (type and value), optionally weighted for drawing faces by weight.
#include <cstdint>

#include "board/BoardEnums.h"

namespace mahjong {

class IRandom;

struct TileDataSimplified {
    TileType Type = TileType::Dot;
    int32_t Value = 0;
    int32_t Weight = 0;  // 0 in the face catalogue

    TileDataSimplified() = default;
    TileDataSimplified(TileType type, int32_t value) : Type(type), Value(value) {}
    TileDataSimplified(TileType type, int32_t value, int32_t weight)
        : Type(type), Value(value), Weight(weight) {}

    bool IsSpecialType() const { return Type == TileType::Flower || Type == TileType::Season; }
    bool IsDailyChallenge() const { return Type == TileType::DailyChallenge; }

    // Uniform in 1..GetMaxValueForTileType(Type); throws std::invalid_argument for types
    // without a maximum.
    int32_t GetRandomValue(IRandom& random) const;

    friend bool operator==(const TileDataSimplified& a, const TileDataSimplified& b) {
        return a.Type == b.Type && a.Value == b.Value && a.Weight == b.Weight;
    }
    friend bool operator!=(const TileDataSimplified& a, const TileDataSimplified& b) { return !(a == b); }
};

}  // namespace mahjong
