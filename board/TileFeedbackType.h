#pragma once
// Why a tile cannot be taken; the tile view wobbles accordingly.
#include <cstdint>

namespace mahjong {

enum class TileFeedbackType : int32_t {
    Unknown = -1,
    LockedSide = 0,  // a neighbour on both long sides
    LockedTop = 1,   // another tile lies on it
};

}  // namespace mahjong
