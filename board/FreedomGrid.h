#pragma once
// Occupancy of the board tiles by layer and row, one bit per grid column, for the
// freedom rule. A tile is covered when a tile on any higher layer lies within one grid
// unit of it in both directions, and blocked on a side when a tile of its layer lies
// two columns over within one row; both become a few mask tests instead of scans over
// all tiles. Internal to the rule code of BoardData.
#include <cstdint>
#include <vector>

#include "board/TileData.h"

namespace mahjong::detail {

class FreedomGrid {
public:
    // Takes in the board tiles of the list. False when the grid could answer differently
    // from the literal rule, which the callers then use instead: two board tiles with one
    // id (a blocker is never a tile with the tested tile's id) or one position, or a board
    // wider than the grid holds.
    bool Build(const std::vector<TileData>& tiles);
    bool IsBuilt() const { return _built; }
    void Invalidate() { _built = false; }

    // The tile, which was on the board at Build, has left it.
    void Remove(const TileData& tile);

    // Sets TopFree, LeftFree, RightFree (side flags only when top-free) and IsInteractable
    // of a board tile whose position was taken in, exactly as the freedom rule does.
    void Apply(TileData& tile) const;

private:
    struct Cell {
        int32_t layer;
        int32_t row;
        int32_t bit;
    };
    Cell CellOf(const TileData& tile) const {
        return {tile.Layer() - _layerOrigin, tile.Y() - _rowOrigin, tile.X() - _columnOrigin};
    }
    uint64_t* Occupied(int32_t layer) { return &_occupied[static_cast<std::size_t>(layer * _rows)]; }
    const uint64_t* Occupied(int32_t layer) const {
        return &_occupied[static_cast<std::size_t>(layer * _rows)];
    }
    const uint64_t* Above(int32_t layer) const { return &_above[static_cast<std::size_t>(layer * _rows)]; }

    bool _built = false;
    int32_t _columnOrigin = 0;
    int32_t _rowOrigin = 0;
    int32_t _layerOrigin = 0;
    int32_t _rows = 0;
    int32_t _layers = 0;
    std::vector<uint64_t> _occupied;  // [layer][row]
    std::vector<uint64_t> _above;     // [layer][row]: union of all higher layers
    std::vector<uint64_t> _idsSeen;
    std::vector<int32_t> _sortedIds;
};

}  // namespace mahjong::detail
