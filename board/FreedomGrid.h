#pragma once
// Occupancy of the board tiles by layer and row, one bit per grid column, for the
// freedom rule (OccupancyRows.h): covers and side blockers become a few mask tests instead
// of scans over all tiles. Internal to the rule code of BoardData.
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Geometry.h"
#include "board/OccupancyRows.h"
#include "board/TileData.h"

namespace mahjong::detail {

class FreedomGrid {
public:
    // Takes in the board tiles of the list. False when the grid could answer differently
    // from the literal rule, which the callers then use instead: two board tiles with one
    // id (a blocker is never a tile with the tested tile's id) or one position, a board
    // wider than the grid holds, or more tiles than it can index.
    bool Build(const std::vector<TileData>& tiles);
    // The grid of another list of the same tiles at the same indexes (a copy of the list).
    void CopyFrom(const FreedomGrid& other);

    // The tile at index `index` of the list, with this id, joins the board at the
    // position. False when the grid cannot hold it exactly (outside the grid, position or
    // id already on the board); the grid must then be built again.
    bool Add(const GridPos& position, int32_t id, std::size_t index);
    // The tile with this id, which was on the board at the position, has left it.
    void Remove(const GridPos& position, int32_t id);

    // Calls visit(index) for every board tile that a tile at the position would cover or
    // touch on a side, which are the tiles whose freedom a tile arriving there or leaving
    // can change. The position must be one the grid holds.
    template <typename Visit>
    void ForEachWithinReach(const GridPos& position, Visit visit) const {
        const Cell c = CellOf(position);
        occupancy::ForEachWithinReach(_occupied.data(), _tileAt.get(), static_cast<std::size_t>(_rows),
                                      static_cast<std::size_t>(c.layer), static_cast<std::size_t>(c.row),
                                      static_cast<unsigned>(c.bit),
                                      [&](uint32_t index) { visit(static_cast<std::size_t>(index)); });
    }

    // A tile of a higher layer lies over the position, which the grid must hold.
    bool Covered(const GridPos& position) const {
        const Cell c = CellOf(position);
        return occupancy::Covered(_above.data(), Row(c.layer, c.row), static_cast<unsigned>(c.bit));
    }

    // Sets TopFree, LeftFree, RightFree (side flags only when top-free) and IsInteractable
    // of a board tile held by the grid, exactly as the freedom rule does. True when the
    // stored IsInteractable differs from what the rule asked for (a tutorial tile kept
    // interactable), so that the rule would set it, and notify, again on the next pass.
    bool Apply(TileData& tile) const;

private:
    struct Cell {
        int32_t layer;
        int32_t row;
        int32_t bit;
    };
    Cell CellOf(const GridPos& p) const {
        return {p.Layer - _layerOrigin, p.Y - _rowOrigin, p.X - _columnOrigin};
    }
    bool Holds(const Cell& c) const {
        return c.layer >= 0 && c.layer < _layers && c.row >= 1 && c.row < _rows - 1 && c.bit >= 2 &&
               c.bit <= 61;
    }
    std::size_t Row(int32_t layer, int32_t row) const {
        return static_cast<std::size_t>(layer * _rows + row);
    }
    void UpdateAboveBelow(const Cell& c);
    bool TakeId(int32_t id);

    int32_t _columnOrigin = 0;
    int32_t _rowOrigin = 0;
    int32_t _layerOrigin = 0;
    int32_t _rows = 0;
    int32_t _layers = 0;
    std::vector<uint64_t> _occupied;  // [layer][row]
    std::vector<uint64_t> _above;     // [layer][row]: union of all higher layers
    // [layer][row][column]: list index of the tile there; only read where a bit of
    // _occupied is set, so the rest stays uninitialised.
    std::unique_ptr<uint32_t[]> _tileAt;
    std::size_t _tileAtSize = 0;
    // Ids on the board, as bits from _idOrigin; without the bitmap (ids spread too far)
    // the grid cannot take tiles in one by one.
    bool _idBitmap = false;
    int32_t _idOrigin = 0;
    std::vector<uint64_t> _ids;
    std::vector<int32_t> _sortedIds;
};

}  // namespace mahjong::detail
