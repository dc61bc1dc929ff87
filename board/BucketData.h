#pragma once
// One entry of the bucket table: the levels of a bucket share a grid size, which names
// their level file.
#include <cstdint>

#include "board/BoardEnums.h"

namespace mahjong {

// An integer grid extent in half-tile units.
struct BucketGridSize {
    int32_t x = 0;
    int32_t y = 0;
};

struct BucketData {
    int32_t Id = 0;
    BucketGridSize GridSize;  // names the level file, "{x}x{y}"
    int32_t Pairs = 0;        // pairs per layout (descriptive)
    int32_t FrozenTiles = 0;  // frozen tiles to place on a generated level of this bucket
    mahjong::GameType GameType = mahjong::GameType::Progression;  // descriptive
};

}  // namespace mahjong
