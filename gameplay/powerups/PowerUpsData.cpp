#include "gameplay/powerups/PowerUpsData.h"

#include "app/core/Text.h"

namespace mahjong {

const char* PowerUpName(PowerUps powerUp) {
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

bool PowerUpData::IsBomb() const {
    return EqualsIgnoringCase(name, "bomb");
}

std::optional<PowerUpData> PowerUpsData::Get(PowerUps powerUp) const {
    for (const PowerUpData& entry : power_ups)
        if (EqualsIgnoringCase(entry.name, PowerUpName(powerUp))) return entry;
    return std::nullopt;
}

}  // namespace mahjong
