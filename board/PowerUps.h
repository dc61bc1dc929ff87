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
inline constexpr PowerUps AllPowerUps[] = {PowerUps::Shuffle, PowerUps::Hint, PowerUps::Undo, PowerUps::Bomb};

// "shuffle", "hint", "undo", "bomb": the one spelling of each power-up, which also names its
// inventory resource in rewards and packs.
constexpr const char* PowerUpName(PowerUps powerUp) {
    switch (powerUp) {
        case PowerUps::Shuffle:
            return "shuffle";
        case PowerUps::Hint:
            return "hint";
        case PowerUps::Undo:
            return "undo";
        case PowerUps::Bomb:
            return "bomb";
    }
    return "";
}

}  // namespace mahjong
