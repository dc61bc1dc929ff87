// The freedom rule on an occupancy grid: one pass takes in the board tiles, then each
// tile's flags are a few mask tests. Same flags, set in the same Tiles order, as the
// scans of BoardDataFreedom.cpp.
#include "board/BoardData.h"

namespace mahjong {

void BoardData::CheckInteractableTiles() {
    detail::FreedomGrid& grid = _rules.grid;
    if (!grid.Build(Tiles)) {
        CheckInteractableTilesByScan();
        return;
    }
    for (TileData& tile : Tiles) {
        if (tile.IsOnBoard()) grid.Apply(tile);
    }
}

}  // namespace mahjong
