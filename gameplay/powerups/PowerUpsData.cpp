/*
 * Finds power-up records by name with a linear scan and returns a copy, so a result survives a
 * config change.
 */
#include "gameplay/powerups/PowerUpsData.h"

#include "app/core/Text.h"

namespace mahjong {

bool PowerUpData::IsBomb() const {
    return EqualsIgnoringCase(name, "bomb");
}

std::optional<PowerUpData> PowerUpsData::Get(PowerUps powerUp) const {
    for (const PowerUpData& entry : power_ups)
        if (EqualsIgnoringCase(entry.name, PowerUpName(powerUp))) return entry;
    return std::nullopt;
}

}  // namespace mahjong
