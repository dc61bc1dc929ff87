// Effect tiles of a new deal.
#include "board/BoardData.h"
#include "board/LevelData.h"

namespace mahjong {

void BoardData::InitializeEffectTiles(const LevelData& level, IRandom& random) {
    (void)random;
    if (level.IsDynamicLevel()) {
        // Generated levels get their effects placed by rules from the progression and
        // remote records; those placements are not built yet, so such a deal has none.
        return;
    }
    // A catalogue level marks its effect positions in the level string. The map runs
    // Frozen, Memory, Firework, Target, FloatingItem, so a later effect overrides an
    // earlier one on the same tile. A position without a tile is ignored.
    for (const auto& [effect, positions] : level.EffectTilePositions) {
        for (const GridPos& position : positions) {
            if (TileData* tile = GetTile(position)) tile->SetEffectType(effect);
        }
    }
}

}  // namespace mahjong
