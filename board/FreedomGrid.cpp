#include "board/FreedomGrid.h"

#include <algorithm>

namespace mahjong::detail {

namespace {

// Columns need two spare bits on each side (side neighbours), rows one (overlaps).
constexpr int64_t kMaxColumnSpan = 64 - 5;
constexpr int64_t kMaxRows = 1 << 12;
constexpr int64_t kMaxLayers = 1 << 8;
constexpr int64_t kMaxIdSpan = 1 << 16;

}  // namespace

bool FreedomGrid::Build(const std::vector<TileData>& tiles) {
    bool any = false;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0, minLayer = 0, maxLayer = 0;
    // Ids of all tiles, so that tiles coming back to the board fit the bitmap.
    int32_t minId = tiles.empty() ? 0 : tiles.front().ID();
    int32_t maxId = minId;
    for (const TileData& t : tiles) {
        minId = std::min(minId, t.ID());
        maxId = std::max(maxId, t.ID());
        if (!t.IsOnBoard()) continue;
        if (!any) {
            minX = maxX = t.X();
            minY = maxY = t.Y();
            minLayer = maxLayer = t.Layer();
            any = true;
            continue;
        }
        minX = std::min(minX, t.X());
        maxX = std::max(maxX, t.X());
        minY = std::min(minY, t.Y());
        maxY = std::max(maxY, t.Y());
        minLayer = std::min(minLayer, t.Layer());
        maxLayer = std::max(maxLayer, t.Layer());
    }
    // Room for tiles that come back (undo) around the present ones.
    const int64_t spareColumns = std::max<int64_t>(0, (kMaxColumnSpan - (int64_t{maxX} - minX)) / 2);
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
    if (cells > _tileAtSize) {
        _tileAt.reset(new uint32_t[cells]);
        _tileAtSize = cells;
    }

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
    for (int32_t layer = _layers - 2; layer >= 0; --layer) {
        for (int32_t row = 0; row < _rows; ++row)
            _above[Row(layer, row)] = _occupied[Row(layer + 1, row)] | _above[Row(layer + 1, row)];
    }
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
    for (int32_t layer = c.layer - 1; layer >= 0; --layer)
        _above[Row(layer, c.row)] = _occupied[Row(layer + 1, c.row)] | _above[Row(layer + 1, c.row)];
}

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
    const uint64_t cover = uint64_t{7} << (c.bit - 1);
    const bool topFree = ((_above[at - 1] | _above[at] | _above[at + 1]) & cover) == 0;
    tile.TopFree(topFree);
    if (topFree) {
        const uint64_t rows = _occupied[at - 1] | _occupied[at] | _occupied[at + 1];
        tile.LeftFree((rows & (uint64_t{1} << (c.bit - 2))) == 0);
        tile.RightFree((rows & (uint64_t{1} << (c.bit + 2))) == 0);
    }
    const bool requested = topFree && (tile.LeftFree() || tile.RightFree()) && tile.FreezeValue() <= 0;
    tile.IsInteractable(requested);
    return tile.IsInteractable() != requested;
}

}  // namespace mahjong::detail
