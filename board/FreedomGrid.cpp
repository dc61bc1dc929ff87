#include "board/FreedomGrid.h"

#include <algorithm>

namespace mahjong::detail {

namespace {

// Columns need two spare bits on each side (side neighbours), rows one (overlaps).
constexpr int64_t kMaxColumnSpan = 64 - 5;
constexpr int64_t kMaxRows = 1 << 12;
constexpr int64_t kMaxLayers = 1 << 8;
constexpr int64_t kMaxIdBitmap = 1 << 16;

}  // namespace

bool FreedomGrid::Build(const std::vector<TileData>& tiles) {
    _built = false;
    bool any = false;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0, minLayer = 0, maxLayer = 0;
    int32_t minId = 0, maxId = 0;
    for (const TileData& t : tiles) {
        if (!t.IsOnBoard()) continue;
        if (!any) {
            minX = maxX = t.X();
            minY = maxY = t.Y();
            minLayer = maxLayer = t.Layer();
            minId = maxId = t.ID();
            any = true;
            continue;
        }
        minX = std::min(minX, t.X());
        maxX = std::max(maxX, t.X());
        minY = std::min(minY, t.Y());
        maxY = std::max(maxY, t.Y());
        minLayer = std::min(minLayer, t.Layer());
        maxLayer = std::max(maxLayer, t.Layer());
        minId = std::min(minId, t.ID());
        maxId = std::max(maxId, t.ID());
    }
    if (!any) {
        _rows = _layers = 0;
        _occupied.clear();
        _above.clear();
        _built = true;
        return true;
    }
    const int64_t rows = int64_t{maxY} - minY + 3;
    const int64_t layers = int64_t{maxLayer} - minLayer + 1;
    if (int64_t{maxX} - minX > kMaxColumnSpan || rows > kMaxRows || layers > kMaxLayers) return false;
    _columnOrigin = minX - 2;
    _rowOrigin = minY - 1;
    _layerOrigin = minLayer;
    _rows = static_cast<int32_t>(rows);
    _layers = static_cast<int32_t>(layers);
    _occupied.assign(static_cast<std::size_t>(rows * layers), 0);
    _above.assign(static_cast<std::size_t>(rows * layers), 0);

    const bool bitmapIds = int64_t{maxId} - minId < kMaxIdBitmap;
    if (bitmapIds) {
        _idsSeen.assign(static_cast<std::size_t>((int64_t{maxId} - minId) / 64 + 1), 0);
    } else {
        _sortedIds.clear();
    }
    for (const TileData& t : tiles) {
        if (!t.IsOnBoard()) continue;
        const Cell c = CellOf(t);
        uint64_t& row = Occupied(c.layer)[c.row];
        const uint64_t bit = uint64_t{1} << c.bit;
        if (row & bit) return false;  // two tiles at one position
        row |= bit;
        if (bitmapIds) {
            const auto offset = static_cast<uint32_t>(t.ID() - minId);
            uint64_t& word = _idsSeen[offset / 64];
            const uint64_t idBit = uint64_t{1} << (offset % 64);
            if (word & idBit) return false;
            word |= idBit;
        } else {
            _sortedIds.push_back(t.ID());
        }
    }
    if (!bitmapIds) {
        std::sort(_sortedIds.begin(), _sortedIds.end());
        if (std::adjacent_find(_sortedIds.begin(), _sortedIds.end()) != _sortedIds.end()) return false;
    }
    for (int32_t layer = _layers - 2; layer >= 0; --layer) {
        const uint64_t* higher = Occupied(layer + 1);
        const uint64_t* higherAbove = Above(layer + 1);
        uint64_t* above = &_above[static_cast<std::size_t>(layer * _rows)];
        for (int32_t row = 0; row < _rows; ++row)
            above[row] = higher[row] | higherAbove[row];
    }
    _built = true;
    return true;
}

void FreedomGrid::Remove(const TileData& tile) {
    const Cell c = CellOf(tile);
    Occupied(c.layer)[c.row] &= ~(uint64_t{1} << c.bit);
    for (int32_t layer = c.layer - 1; layer >= 0; --layer) {
        _above[static_cast<std::size_t>(layer * _rows + c.row)] =
            Occupied(layer + 1)[c.row] | Above(layer + 1)[c.row];
    }
}

void FreedomGrid::Apply(TileData& tile) const {
    const Cell c = CellOf(tile);
    const uint64_t* above = Above(c.layer) + c.row;
    const uint64_t cover = uint64_t{7} << (c.bit - 1);
    const bool topFree = ((above[-1] | above[0] | above[1]) & cover) == 0;
    tile.TopFree(topFree);
    if (topFree) {
        const uint64_t* same = Occupied(c.layer) + c.row;
        const uint64_t rows = same[-1] | same[0] | same[1];
        tile.LeftFree((rows & (uint64_t{1} << (c.bit - 2))) == 0);
        tile.RightFree((rows & (uint64_t{1} << (c.bit + 2))) == 0);
    }
    tile.IsInteractable(topFree && (tile.LeftFree() || tile.RightFree()) && tile.FreezeValue() <= 0);
}

}  // namespace mahjong::detail
