#pragma once
// The power-ups of a game. Their values index BoardData::PowerUpsUsage and are saved, so
// they must never change.
#include <cstdint>

namespace mahjong {

enum class PowerUps : int32_t {
    Shuffle = 0,
    Hint = 1,
    Undo = 2,
    Bomb = 3,
};

}  // namespace mahjong
