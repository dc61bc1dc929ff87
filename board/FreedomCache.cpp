#include "board/FreedomCache.h"

#include <cstdint>

namespace mahjong::detail {

void FreedomCache::Record(std::size_t i, const TileData& t, bool unstable) {
    const Seen& seen = _seen[i] = SeenOf(t, unstable);
    SetBit(_free, i, seen.onBoard && seen.interactable && !seen.floating);
    SetBit(_frozen, i, seen.onBoard && seen.freeze > 0);
    SetBit(_unstable, i, unstable);
}

void FreedomCache::MarkLogged(Bits& bits, const TileData* tiles, std::size_t count, bool take) {
    const auto base = reinterpret_cast<std::uintptr_t>(tiles);
    const std::size_t bytes = count * sizeof(TileData);
    for (TileData* t : _log->changed) {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(t) - base;
        // A tile outside the list left it together with another list; it is no concern
        // of this one.
        if (offset >= bytes) continue;
        SetBit(bits, offset / sizeof(TileData), true);
        if (take) t->_changes.Taken();
    }
    if (take) _log->changed.clear();
}

bool FreedomCache::Full(std::vector<TileData>& tiles) {
    _valid = false;
    if (!_log) _log = std::make_shared<TileChangeLog>();
    _log->changed.clear();
    _log->lost = false;
    for (TileData& t : tiles)
        t._changes.Watch(_log);
    _log->changed.reserve(tiles.size());
    const std::size_t words = (tiles.size() + 63) / 64;
    for (Bits* bits : {&_free, &_frozen, &_unstable, &_logged, &_marked, &_scratch})
        bits->assign(words, 0);
    if (!_grid.Build(tiles)) return false;
    _data = tiles.data();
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
    if (!Trusted(tiles)) {
        if (thawFirst) ThawFrom(tiles, 0);
        return Full(tiles);
    }
    TileData* const tile = tiles.data();
    const std::size_t count = tiles.size();
    MarkLogged(_logged, tile, count, true);
    if (thawFirst) {
        // A tile that can thaw was frozen when last seen, or has changed since; all thaw
        // in Tiles order before any flag changes. The thawed tiles are noted.
        ForEachBit(_frozen, _logged, [&](std::size_t i) { Thaw(tile[i]); });
        MarkLogged(_logged, tile, count, true);
    }
    auto mark = [this](std::size_t i) { SetBit(_marked, i, true); };
    auto moved = [](const TileData& t, const Seen& seen) {
        return t.IsOnBoard() != seen.onBoard || t.X() != seen.x || t.Y() != seen.y || t.Layer() != seen.layer;
    };
    _marked = _unstable;
    // Tiles leave their old positions before any takes a new one, so that tiles that
    // exchanged positions (a shuffle) fit the grid.
    bool rebuild = false;
    ForEachBit(_logged, _scratch, [&](std::size_t i) {
        if (rebuild) return;
        const TileData& t = tile[i];
        const Seen& seen = _seen[i];
        // A tile in stock before and now takes no part; one as seen needs nothing.
        if ((!seen.onBoard && !t.IsOnBoard()) || Same(t, seen)) {
            SetBit(_logged, i, false);
            return;
        }
        if (t.ID() != seen.id) {
            rebuild = true;
            return;
        }
        mark(i);
        if (seen.onBoard && moved(t, seen)) {
            const GridPos seenPosition{seen.x, seen.y, seen.layer};
            _grid.Remove(seenPosition, seen.id);
            _grid.ForEachWithinReach(seenPosition, mark);
        }
    });
    ForEachBit(_logged, _scratch, [&](std::size_t i) {
        if (rebuild) return;
        const TileData& t = tile[i];
        Seen& seen = _seen[i];
        if (!moved(t, seen)) return;
        if (t.IsOnBoard()) {
            if (!_grid.Add(t.GridPosition(), t.ID(), i)) {
                rebuild = true;
                return;
            }
            _grid.ForEachWithinReach(t.GridPosition(), mark);
        }
        seen.x = t.X();
        seen.y = t.Y();
        seen.layer = t.Layer();
        seen.onBoard = t.IsOnBoard();
    });
    std::fill(_logged.begin(), _logged.end(), 0);
    if (rebuild) return Full(tiles);
    // In Tiles order, as the rule sets the flags and raises the notifications.
    ForEachBit(_marked, _scratch, [&](std::size_t i) {
        TileData& t = tile[i];
        const bool unstable = t.IsOnBoard() && _grid.Apply(t);
        Record(i, t, unstable);
    });
    std::fill(_marked.begin(), _marked.end(), 0);
    return true;
}

}  // namespace mahjong::detail
