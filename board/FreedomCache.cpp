#include "board/FreedomCache.h"

#include <algorithm>

namespace mahjong::detail {

void FreedomCache::Record(std::size_t i, const TileData& t, bool unstable) {
    _seen[i] = SeenOf(t, unstable);
}

bool FreedomCache::Full(std::vector<TileData>& tiles) {
    _valid = false;
    _dirty.assign(tiles.size(), 0);
    if (!_grid.Build(tiles)) return false;
    _seen.resize(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TileData& t = tiles[i];
        const bool unstable = t.IsOnBoard() && _grid.Apply(t);
        Record(i, t, unstable);
    }
    _valid = true;
    return true;
}

bool FreedomCache::Check(std::vector<TileData>& tiles, bool thawFirst) {
    if (!_valid || _seen.size() != tiles.size()) {
        if (thawFirst) ThawFrom(tiles, 0);
        return Full(tiles);
    }
    const std::size_t count = tiles.size();
    if (_dirty.size() != count) _dirty.assign(count, 0);  // all 0 between calls
    _marked.clear();
    // Locals, so that the rare calls out of the loop do not make every step reload them.
    TileData* const tile = tiles.data();
    Seen* const seenAll = _seen.data();
    uint8_t* const dirty = _dirty.data();
    auto mark = [&](std::size_t index) {
        if (!dirty[index]) {
            dirty[index] = 1;
            _marked.push_back(index);
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        TileData& t = tile[i];
        // Thawing goes along in Tiles order, ahead of any flag change.
        if (thawFirst) Thaw(t);
        Seen& seen = seenAll[i];
        // A tile in stock before and now takes no part.
        if (!seen.onBoard && !t.IsOnBoard()) continue;
        if (Same(t, seen)) continue;
        if (t.ID() != seen.id) {
            if (thawFirst) ThawFrom(tiles, i + 1);
            return Full(tiles);
        }
        mark(i);
        const bool onBoard = t.IsOnBoard();
        const GridPos position = t.GridPosition();
        const GridPos seenPosition{seen.x, seen.y, seen.layer};
        if (onBoard != seen.onBoard || position != seenPosition) {
            if (seen.onBoard) {
                _grid.Remove(seenPosition, seen.id);
                _grid.ForEachWithinReach(seenPosition, mark);
            }
            if (onBoard) {
                if (!_grid.Add(position, t.ID(), i)) {
                    if (thawFirst) ThawFrom(tiles, i + 1);
                    return Full(tiles);
                }
                _grid.ForEachWithinReach(position, mark);
            }
            seen.x = position.X;
            seen.y = position.Y;
            seen.layer = position.Layer;
            seen.onBoard = onBoard;
        }
    }
    // In Tiles order, as the rule sets the flags and raises the notifications.
    std::sort(_marked.begin(), _marked.end());
    for (std::size_t i : _marked) {
        TileData& t = tile[i];
        const bool unstable = t.IsOnBoard() && _grid.Apply(t);
        Record(i, t, unstable);
        dirty[i] = 0;
    }
    return true;
}

}  // namespace mahjong::detail
