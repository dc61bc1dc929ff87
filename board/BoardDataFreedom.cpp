// The freedom rule, written as plain scans over the given tiles. CheckInteractableTiles
// (BoardDataFreedomGrid.cpp) answers the same queries from an occupancy grid and falls
// back to the scan here for boards the grid cannot hold exactly.
#include "board/BoardData.h"

namespace mahjong {

std::vector<TileData*> BoardData::GetPossibleBlockers(const std::vector<TileData*>& tiles,
                                                      const TileData& tile, int32_t offset) {
    std::vector<TileData*> blockers;
    const int32_t layer = tile.Layer() + offset;
    for (TileData* u : tiles) {
        if (u->Layer() == layer && u->ID() != tile.ID() && u->Y() > tile.Y() - 2 && u->Y() < tile.Y() + 2) {
            blockers.push_back(u);
        }
    }
    return blockers;
}

std::vector<TileData*> BoardData::GetTileSideBlockers(const std::vector<TileData*>& tiles,
                                                      const TileData& tile) {
    std::vector<TileData*> blockers;
    for (TileData* u : GetPossibleBlockers(tiles, tile, 0)) {
        if (u->X() == tile.X() + 2 || u->X() == tile.X() - 2) blockers.push_back(u);
    }
    return blockers;
}

std::vector<TileData*> BoardData::GetTileTopBlockers(const std::vector<TileData*>& tiles,
                                                     const TileData& tile, int32_t maxLayer) {
    std::vector<TileData*> blockers;
    for (int32_t layer = tile.Layer() + 1; layer <= maxLayer; ++layer) {
        for (TileData* u : GetPossibleBlockers(tiles, tile, layer - tile.Layer())) {
            if (u->X() >= tile.X() - 1 && u->X() <= tile.X() + 1) blockers.push_back(u);
        }
        if (!blockers.empty()) break;
    }
    return blockers;
}

void BoardData::CheckInteractableTilesByScan() {
    const std::vector<TileData*> tiles = BoardTiles();
    const int32_t maxLayer = MaxLayer();
    for (TileData* t : tiles) {
        const bool topFree = t->Layer() >= maxLayer || GetTileTopBlockers(tiles, *t, maxLayer).empty();
        t->TopFree(topFree);
        // A covered tile keeps its side flags from before.
        if (topFree) {
            bool leftFree = true;
            bool rightFree = true;
            for (const TileData* s : GetTileSideBlockers(tiles, *t)) {
                if (s->X() == t->X() - 2) leftFree = false;
                if (s->X() == t->X() + 2) rightFree = false;
            }
            t->LeftFree(leftFree);
            t->RightFree(rightFree);
        }
        t->IsInteractable(topFree && (t->LeftFree() || t->RightFree()) && t->FreezeValue() <= 0);
    }
}

}  // namespace mahjong
