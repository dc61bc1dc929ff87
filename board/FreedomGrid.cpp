/*
 * Turns the tiles on the board into bit rows, one 64-bit word for each layer and row, and answers
 * from them which tiles are covered or blocked on a side. Build sets the origins with spare room,
 * marks the occupied bits and then derives _above from them. Add and Remove change one bit
 * afterwards and refresh _above, and Apply reads both tables to set the flags of a tile. Build or
 * CopyFrom has to come first, since cell indexes depend on the origins and sizes they store.
 */
#include "board/FreedomGrid.h"

#include <algorithm>

namespace mahjong::detail {

namespace {

using occupancy::kMaxColumnSpan;
// The caps bound the tables: at most 4096 rows times 256 layers gives 2^20 words, so a row index
// fits an int32_t.
constexpr int64_t kMaxRows = 1 << 12;
constexpr int64_t kMaxLayers = 1 << 8;
constexpr int64_t kMaxIdSpan = 1 << 16;

}  // namespace

bool FreedomGrid::Build(const std::vector<TileData>& tiles) {
    const occupancy::Extent e = occupancy::BoardExtent(tiles);
    const int32_t minX = e.minX, maxX = e.maxX, minY = e.minY, maxY = e.maxY;
    const int32_t minLayer = e.minLayer, maxLayer = e.maxLayer;
    // Ids of all tiles, so that tiles coming back to the board fit the bitmap.
    int32_t minId = tiles.empty() ? 0 : tiles.front().ID();
    int32_t maxId = minId;
    for (const TileData& t : tiles) {
        minId = std::min(minId, t.ID());
        maxId = std::max(maxId, t.ID());
    }
    // Room for tiles that come back (undo) around the present ones.
    const int64_t spareColumns = std::max<int64_t>(0, (kMaxColumnSpan - (int64_t{maxX} - minX)) / 2);
    // Three empty rows lie on either side: with minY 0 and maxY 10 there are 17 rows, the tiles
    // occupy rows 3 to 13, and Holds later accepts rows 1 to 15.
    const int64_t rows = int64_t{maxY} - minY + 3 + 4;
    const int64_t layers = int64_t{maxLayer} - minLayer + 1 + 2;
    if (int64_t{maxX} - minX > kMaxColumnSpan || rows > kMaxRows || layers > kMaxLayers ||
        tiles.size() > UINT32_MAX) {
        return false;
    }
    _columnOrigin = static_cast<int32_t>(minX - 2 - spareColumns);
    _rowOrigin = minY - 3;
    _layerOrigin = minLayer - 1;
    _rows = static_cast<int32_t>(rows);
    _layers = static_cast<int32_t>(layers);
    _occupied.assign(static_cast<std::size_t>(rows * layers), 0);
    _above.assign(static_cast<std::size_t>(rows * layers), 0);
    const auto cells = static_cast<std::size_t>(rows * layers) * 64;
    // The buffer only grows and is not cleared; stale cells stay unread because their bits in
    // _occupied are clear.
    if (cells > _tileAtSize) {
        _tileAt.reset(new uint32_t[cells]);
        _tileAtSize = cells;
    }

    // Ids 10 to 80 span 70, which takes 70 / 64 + 1 = 2 words; id 80 then sits in word 1 at bit 6.
    // A span of 65536 or more falls back to the sorted list, which shows duplicates but cannot
    // serve a later Add.
    _idBitmap = int64_t{maxId} - minId < kMaxIdSpan;
    _idOrigin = minId;
    _ids.assign(_idBitmap ? static_cast<std::size_t>((int64_t{maxId} - minId) / 64 + 1) : 0, 0);
    _sortedIds.clear();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TileData& t = tiles[i];
        if (!t.IsOnBoard()) continue;
        const Cell c = CellOf(t.GridPosition());
        uint64_t& row = _occupied[Row(c.layer, c.row)];
        const uint64_t bit = uint64_t{1} << c.bit;
        if (row & bit) return false;  // two tiles at one position
        row |= bit;
        _tileAt[Row(c.layer, c.row) * 64 + static_cast<std::size_t>(c.bit)] = static_cast<uint32_t>(i);
        if (_idBitmap) {
            if (!TakeId(t.ID())) return false;
        } else {
            _sortedIds.push_back(t.ID());
        }
    }
    if (!_idBitmap) {
        std::sort(_sortedIds.begin(), _sortedIds.end());
        if (std::adjacent_find(_sortedIds.begin(), _sortedIds.end()) != _sortedIds.end()) return false;
    }
    // Needs the finished _occupied, because a row of _above gathers the layers over it.
    occupancy::BuildAbove(_above.data(), _occupied.data(), static_cast<std::size_t>(_rows),
                          static_cast<std::size_t>(_layers));
    return true;
}

void FreedomGrid::CopyFrom(const FreedomGrid& other) {
    _columnOrigin = other._columnOrigin;
    _rowOrigin = other._rowOrigin;
    _layerOrigin = other._layerOrigin;
    _rows = other._rows;
    _layers = other._layers;
    _occupied = other._occupied;
    _above = other._above;
    const std::size_t cells = _occupied.size() * 64;
    if (cells > _tileAtSize) {
        _tileAt.reset(new uint32_t[cells]);
        _tileAtSize = cells;
    }
    // Only the cells of occupied bits are ever read.
    for (std::size_t row = 0; row < _occupied.size(); ++row) {
        // Each round takes the lowest set bit and then clears it: 0b10100 yields columns 2 and 4,
        // then the loop ends.
        for (uint64_t bits = _occupied[row]; bits; bits &= bits - 1) {
            const std::size_t at = row * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            _tileAt[at] = other._tileAt[at];
        }
    }
    _idBitmap = other._idBitmap;
    _idOrigin = other._idOrigin;
    _ids = other._ids;
    _sortedIds = other._sortedIds;
}

bool FreedomGrid::TakeId(int32_t id) {
    const int64_t offset = int64_t{id} - _idOrigin;
    if (offset < 0 || offset >= static_cast<int64_t>(_ids.size()) * 64) return false;
    uint64_t& word = _ids[static_cast<std::size_t>(offset / 64)];
    const uint64_t bit = uint64_t{1} << (offset % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
}

void FreedomGrid::UpdateAboveBelow(const Cell& c) {
    occupancy::RefreshAbove(_above.data(), _occupied.data(), static_cast<std::size_t>(_rows),
                            static_cast<std::size_t>(c.layer), static_cast<std::size_t>(c.row));
}

// A refused tile leaves the grid as it was: Holds guards the indexing, and the occupied test comes
// before TakeId, so a taken position does not use up the id.
bool FreedomGrid::Add(const GridPos& position, int32_t id, std::size_t index) {
    const Cell c = CellOf(position);
    if (!_idBitmap || !Holds(c)) return false;
    uint64_t& row = _occupied[Row(c.layer, c.row)];
    const uint64_t bit = uint64_t{1} << c.bit;
    if ((row & bit) || !TakeId(id)) return false;
    row |= bit;
    _tileAt[Row(c.layer, c.row) * 64 + static_cast<std::size_t>(c.bit)] = static_cast<uint32_t>(index);
    UpdateAboveBelow(c);
    return true;
}

// Does no range test, so position and id must be ones the grid holds. The _tileAt entry stays
// behind unread. Without the bitmap _sortedIds keeps the id, which has no effect because Add
// refuses such a grid.
void FreedomGrid::Remove(const GridPos& position, int32_t id) {
    const Cell c = CellOf(position);
    _occupied[Row(c.layer, c.row)] &= ~(uint64_t{1} << c.bit);
    UpdateAboveBelow(c);
    if (_idBitmap) {
        const int64_t offset = int64_t{id} - _idOrigin;
        _ids[static_cast<std::size_t>(offset / 64)] &= ~(uint64_t{1} << (offset % 64));
    }
}

bool FreedomGrid::Apply(TileData& tile) const {
    const Cell c = CellOf(tile.GridPosition());
    const std::size_t at = Row(c.layer, c.row);
    const auto bit = static_cast<unsigned>(c.bit);
    const bool topFree = !occupancy::Covered(_above.data(), at, bit);
    tile.TopFree(topFree);
    // A covered tile keeps its earlier side flags; topFree comes first in the test below, so those
    // old values cannot make it interactable.
    if (topFree) {
        tile.LeftFree(occupancy::LeftFree(_occupied.data(), at, bit));
        tile.RightFree(occupancy::RightFree(_occupied.data(), at, bit));
    }
    const bool requested = topFree && (tile.LeftFree() || tile.RightFree()) && tile.FreezeValue() <= 0;
    tile.IsInteractable(requested);
    return tile.IsInteractable() != requested;
}

}  // namespace mahjong::detail
