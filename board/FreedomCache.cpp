#include "board/FreedomCache.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "board/PairWalk.h"

namespace mahjong::detail {

void FreedomCache::Record(std::size_t i, const TileData& t, bool unstable) {
    const Seen& seen = _seen[i] = SeenOf(t, unstable);
    const bool free = seen.onBoard && seen.interactable && !t.IsFloatingItem();
    SetBit(_free, i, free);
    SetBit(_frozen, i, seen.onBoard && seen.freeze > 0);
    SetBit(_unstable, i, unstable);

    Counted now;
    now.upperOnBoard = seen.onBoard && seen.layer > 1;
    if (free) now.matchClass = _classes.ClassOf(t);
    if (now.matchClass != MatchClasses::kNone) {
        const bool upper = seen.layer > 1;
        const bool plain = !t.IsMemoryEffect();
        now.kinds = static_cast<uint8_t>(1u << kAll | unsigned{upper} << kUpper | unsigned{plain} << kPlain |
                                         unsigned{upper && plain} << kUpperPlain);
    }
    Counted& before = _counted[i];
    // Most recomputed tiles are covered before and after.
    if (now.matchClass == before.matchClass && now.kinds == before.kinds &&
        now.upperOnBoard == before.upperOnBoard) {
        return;
    }
    _upperOnBoard += int32_t{now.upperOnBoard} - int32_t{before.upperOnBoard};
    // n free tiles of a class and kind make n (n - 1) / 2 pairs: one tile more adds n.
    if (before.matchClass != MatchClasses::kNone) {
        int32_t* counts = &_classCounts[static_cast<std::size_t>(before.matchClass) * kKinds];
        for (int kind = 0; kind < kKinds; ++kind) {
            if (before.kinds & (1u << kind)) _pairs[kind] -= --counts[kind];
        }
        --_freeCount;
    }
    if (now.matchClass != MatchClasses::kNone) {
        const auto at = static_cast<std::size_t>(now.matchClass) * kKinds;
        if (at >= _classCounts.size()) _classCounts.resize(at + kKinds, 0);
        int32_t* counts = &_classCounts[at];
        for (int kind = 0; kind < kKinds; ++kind) {
            if (now.kinds & (1u << kind)) _pairs[kind] += counts[kind]++;
        }
        ++_freeCount;
    }
    before = now;
}

void FreedomCache::TakeOwnNotes() {
    const auto base = reinterpret_cast<std::uintptr_t>(_data);
    const std::size_t bytes = _seen.size() * sizeof(TileData);
    // A tile that a subscriber changed after its flags were set, or an unstable one, stays
    // in the log for the next call. Without a subscriber every note is of flags the cache
    // set and recorded just now, so only the unstable tiles are not as recorded.
    const bool listened = _listened;
    _listened = false;
    std::vector<TileData*>& changed = _log->changed;
    std::size_t kept = 0;
    for (TileData* t : changed) {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(t) - base;
        const std::size_t i = offset / sizeof(TileData);
        if (offset < bytes && (listened ? Same(*t, _seen[i]) : !((_unstable[i / 64] >> (i % 64)) & 1))) {
            t->_changes.Taken();
        } else {
            changed[kept++] = t;
        }
    }
    changed.resize(kept);
}

std::array<std::size_t, 2> FreedomCache::PairAt(Kind kind, int64_t k) {
    return KthPair(_free, _classCounts, kKinds, static_cast<std::size_t>(kind), k, _later, _seen.size(),
                   [this](std::size_t i) { return std::pair(_counted[i].matchClass, _counted[i].kinds); });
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
    _classes.Clear();
    _counted.assign(tiles.size(), Counted{});
    _classCounts.clear();
    std::fill(std::begin(_pairs), std::end(_pairs), 0);
    _freeCount = 0;
    _upperOnBoard = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TileData& t = tiles[i];
        const bool unstable = t.IsOnBoard() && Apply(t);
        Record(i, t, unstable);
    }
    TakeOwnNotes();
    _valid = true;
    return true;
}

void FreedomCache::CopyFrom(const FreedomCache& source, const std::vector<TileData>& from,
                            std::vector<TileData>& to) {
    if (!source.Current(from) || to.size() != from.size()) return;
    _grid.CopyFrom(source._grid);
    if (!_log) _log = std::make_shared<TileChangeLog>();
    _log->changed.clear();
    _log->changed.reserve(to.size());
    _log->lost = false;
    for (TileData& t : to)
        t._changes.Watch(_log);
    _data = to.data();
    _seen = source._seen;
    _free = source._free;
    _frozen = source._frozen;
    _unstable = source._unstable;
    for (Bits* bits : {&_logged, &_marked, &_scratch})
        bits->assign(_free.size(), 0);
    for (std::size_t i = 0; i < to.size(); ++i) {
        const TileData& t = to[i];
        Seen& seen = _seen[i];
        if (seen.onBoard && seen.topFree) {
            seen.unstable = true;
            SetBit(_unstable, i, true);
        }
        seen.topFree = t.TopFree();
        seen.leftFree = t.LeftFree();
        seen.rightFree = t.RightFree();
        seen.interactable = t.IsInteractable();
    }
    _classes = source._classes;
    _counted = source._counted;
    _classCounts = source._classCounts;
    std::copy(std::begin(source._pairs), std::end(source._pairs), std::begin(_pairs));
    _freeCount = source._freeCount;
    _upperOnBoard = source._upperOnBoard;
    _valid = true;
}

bool FreedomCache::Recompute(std::vector<TileData>& tiles) {
    if (!_grid.Build(tiles)) {
        _valid = false;
        return false;
    }
    // Tiles in stock before and now take no part, as in a check of a few tiles.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TileData& t = tiles[i];
        if (!t.IsOnBoard() && !_seen[i].onBoard) continue;
        const bool unstable = t.IsOnBoard() && Apply(t);
        Record(i, t, unstable);
    }
    TakeOwnNotes();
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
    // After a shuffle most tiles have moved: building the grid again and recomputing every
    // tile costs less than moving them one by one and recomputing their neighbours.
    std::size_t logged = 0;
    for (uint64_t word : _logged) {
        for (; word; word &= word - 1)
            ++logged;
    }
    if (logged * 4 > count) {
        std::fill(_logged.begin(), _logged.end(), 0);
        return Recompute(tiles);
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
    if (rebuild) {
        std::fill(_logged.begin(), _logged.end(), 0);
        return Full(tiles);
    }
    // In Tiles order, as the rule sets the flags and raises the notifications.
    ForEachBit(_marked, _scratch, [&](std::size_t i) {
        TileData& t = tile[i];
        const Seen& seen = _seen[i];
        // A neighbour that was covered and still is keeps its side flags and stays not
        // interactable: the rule changes nothing there (a tutorial tile is unstable).
        const bool changed = (_logged[i / 64] >> (i % 64)) & 1;
        if (!changed && !seen.topFree && !seen.interactable && !seen.unstable &&
            _grid.Covered(t.GridPosition())) {
            return;
        }
        const bool unstable = t.IsOnBoard() && Apply(t);
        // An unchanged tile whose flags the rule left as they were is as recorded.
        if (!changed && !unstable && !seen.unstable && t.TopFree() == seen.topFree &&
            t.LeftFree() == seen.leftFree && t.RightFree() == seen.rightFree &&
            t.IsInteractable() == seen.interactable) {
            return;
        }
        Record(i, t, unstable);
    });
    std::fill(_logged.begin(), _logged.end(), 0);
    std::fill(_marked.begin(), _marked.end(), 0);
    TakeOwnNotes();
    return true;
}

}  // namespace mahjong::detail
