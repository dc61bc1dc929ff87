/*
 * Draws a face value from 1 up to and including its type's maximum.
 */
#include "board/TileDataSimplified.h"

#include "base/Random.h"
#include "board/GameData.h"

namespace mahjong {

int32_t TileDataSimplified::GetRandomValue(IRandom& random) const {
    return random.Range(1, GameData::GetMaxValueForTileType(Type) + 1);
}

}  // namespace mahjong
