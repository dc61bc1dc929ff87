#pragma once
// What the board controller asks of the power-ups.
#include <vector>

namespace mahjong {

class TileData;

class IPowerUpsHandler {
public:
    virtual ~IPowerUpsHandler() = default;
    // Two firework tiles were matched: fire the firework. It holds the blocker process
    // "use_firework_power_up" while it runs and runs the end-of-move check when done.
    virtual void UseFireworkPowerUp(const std::vector<TileData*>& sourceTiles) = 0;
};

}  // namespace mahjong
