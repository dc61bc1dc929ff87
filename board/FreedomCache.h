#pragma once
// The freedom rule from one call to the next. The cache watches the tiles of the list it
// was last given: a watched tile reports every change of what the rule reads to a shared
// log (TileChanges.h), and a watched tile that is moved, replaced or destroyed marks the
// log as lost. Each call takes in the tiles of the log and compares them with what the
// cache saw when it last set their flags (id, position, location, freeze count, effect
// and freedom flags); only board tiles whose own state changed, or that a tile arriving
// at or leaving a position within reach covers or touches, are recomputed, and tutorial
// tiles that the rule would set (and notify) again every time. The others would get the
// same flags again without a notification, so the result is that of the full rule
// whatever changed in between. A lost log, another list or a first call recomputes every
// tile. Internal to the rule code of BoardData.
//
// The cache is also the compact rules view of the hot paths: with the flags it keeps the
// free tiles (on the board, interactable, not floating) with their match classes, and per
// class how many are free (all, above layer 1, without memory, both), updated for the tiles
// it recomputes. While no tile changed since the last call (Current), a free pair is picked
// from those counts without collecting or classifying the free tiles again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/FreedomGrid.h"
#include "board/MatchClasses.h"
#include "board/TileChanges.h"
#include "board/TileData.h"

namespace mahjong::detail {

class FreedomCache {
public:
    // Sets the freedom flags of every board tile as the rule does. False, with no flag
    // changed, when the grid cannot hold the board exactly; the caller then runs the
    // rule as scans. With thawFirst, every board tile that is frozen and top-free first
    // loses one freeze point (in Tiles order, all before any flag changes), as a removal
    // of tiles does; that happens whatever the result.
    bool Check(std::vector<TileData>& tiles, bool thawFirst = false);

    // For a cache that has seen nothing yet: takes over what source, the cache of `from`,
    // knows, for `to`, a copy of that list made just now. Tile copies start unwatched and
    // without side and top flags, so the tiles that were top-free (or unstable) are noted
    // as unstable and the first check recomputes them; every other board tile is covered
    // and already has the flags the rule would give it. Nothing is taken over unless the
    // source is current; the first check then recomputes every tile.
    void CopyFrom(const FreedomCache& source, const std::vector<TileData>& from, std::vector<TileData>& to);

    // The tiles were written without notes: the next check recomputes every tile.
    void Forget() { _valid = false; }

    // Calls visit(index), in Tiles order, for every tile of the list that is on the board,
    // interactable and not a floating item, and maybe for a few other tiles (callers test
    // each). False, visiting nothing, when the cache cannot tell; callers then scan.
    template <typename Visit>
    bool ForEachFreeCandidate(const std::vector<TileData>& tiles, Visit visit) {
        if (!Trusted(tiles)) return false;
        MarkLogged(_scratch, tiles.data(), tiles.size(), false);
        ForEachBit(_free, _scratch, [&](std::size_t i) { visit(i); });
        std::fill(_scratch.begin(), _scratch.end(), 0);
        return true;
    }

    // The free-pair kinds: pairs among all free tiles, those above layer 1, those without
    // a memory effect, and those that are both.
    enum Kind { kAll, kUpper, kPlain, kUpperPlain, kKinds };

    // The view describes the list as it is now: it was checked last, and no tile of it has
    // changed since.
    bool Current(const std::vector<TileData>& tiles) const { return Trusted(tiles) && _log->changed.empty(); }
    // Only while Current.
    int64_t Pairs(Kind kind) const { return _pairs[kind]; }
    int32_t FreeCount() const { return _freeCount; }
    // Board tiles (floating or not, free or not) above layer 1.
    int32_t UpperOnBoard() const { return _upperOnBoard; }
    // The k-th pair (0 <= k < Pairs(kind)) of the given kind in the order of the full pair
    // list: by first tile, then second, in Tiles order. Indexes into the list.
    std::array<std::size_t, 2> PairAt(Kind kind, int64_t k);

private:
    using Bits = std::vector<uint64_t>;

    // What the cache saw of a tile when it last set (or left) its flags.
    struct Seen {
        int32_t id;
        int32_t x;
        int32_t y;
        int32_t layer;
        int32_t freeze;
        int32_t value;
        TileType type;
        TileEffect effect;
        bool onBoard;
        bool topFree;
        bool leftFree;
        bool rightFree;
        bool interactable;
        bool unstable;  // the rule sets IsInteractable (and notifies) on every pass
    };
    // What a tile adds to the counts of the view.
    struct Counted {
        int32_t matchClass = MatchClasses::kNone;  // kNone unless free
        uint8_t kinds = 0;                         // bit per Kind
        bool upperOnBoard = false;
    };
    // The tutorial flag only matters to a tile whose IsInteractable the rule would change,
    // and such tiles are recomputed on every pass, so it is not recorded.
    static Seen SeenOf(const TileData& t, bool unstable) {
        return {t.ID(),
                t.X(),
                t.Y(),
                t.Layer(),
                t.FreezeValue(),
                t.Value(),
                t.Type(),
                t.Effect(),
                t.IsOnBoard(),
                t.TopFree(),
                t.LeftFree(),
                t.RightFree(),
                t.IsInteractable(),
                unstable};
    }
    // The tile is as seen, in everything that matters for its freedom; never for an
    // unstable tile.
    static bool Same(const TileData& t, const Seen& seen) {
        return t.IsOnBoard() == seen.onBoard && t.X() == seen.x && t.Y() == seen.y &&
               t.Layer() == seen.layer && t.FreezeValue() == seen.freeze && t.TopFree() == seen.topFree &&
               t.LeftFree() == seen.leftFree && t.RightFree() == seen.rightFree &&
               t.IsInteractable() == seen.interactable && t.Effect() == seen.effect &&
               t.Type() == seen.type && t.Value() == seen.value && t.ID() == seen.id && !seen.unstable;
    }
    static void Thaw(TileData& t) {
        if (t.IsOnBoard() && t.FreezeValue() > 0 && t.TopFree()) t.FreezeValue(t.FreezeValue() - 1);
    }
    static void ThawFrom(std::vector<TileData>& tiles, std::size_t first) {
        for (std::size_t i = first; i < tiles.size(); ++i)
            Thaw(tiles[i]);
    }

    // The log describes every change to the list since the last call.
    bool Trusted(const std::vector<TileData>& tiles) const {
        return _valid && _log && !_log->lost && tiles.data() == _data && tiles.size() == _seen.size();
    }
    // Sets the bit of every logged tile of the list; with take, also empties the log and
    // lets the tiles note their next change.
    void MarkLogged(Bits& bits, const TileData* tiles, std::size_t count, bool take);
    // Calls visit(index) for every bit set in a or b, in index order.
    template <typename Visit>
    static void ForEachBit(const Bits& a, const Bits& b, Visit visit) {
        for (std::size_t w = 0; w < a.size(); ++w) {
            uint64_t bits = a[w] | b[w];
            while (bits) {
                visit(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
                bits &= bits - 1;
            }
        }
    }
    static void SetBit(Bits& bits, std::size_t i, bool value) {
        const uint64_t bit = uint64_t{1} << (i % 64);
        if (value) {
            bits[i / 64] |= bit;
        } else {
            bits[i / 64] &= ~bit;
        }
    }

    bool Full(std::vector<TileData>& tiles);
    // Every tile on the board, or that was, again on a grid built anew; the log is taken.
    bool Recompute(std::vector<TileData>& tiles);
    void Record(std::size_t i, const TileData& t, bool unstable);
    // Takes from the log the tiles that are as recorded (their notes come from the flags the
    // cache set itself), so that the view stays current. _data must be the list.
    void TakeOwnNotes();
    // The rule on a board tile; notes whether the tile's interactable flag has subscribers,
    // which could change any tile while the rule runs.
    bool Apply(TileData& t) {
        _listened = _listened || t.OnInteractableStateChanged.Count() != 0;
        return _grid.Apply(t);
    }

    bool _valid = false;
    bool _listened = false;           // a tile the rule ran on since the last TakeOwnNotes had subscribers
    const TileData* _data = nullptr;  // the list the cache watches
    std::shared_ptr<TileChangeLog> _log;
    FreedomGrid _grid;
    std::vector<Seen> _seen;
    // Per tile, as seen: free (on the board, interactable, not floating), frozen (on the
    // board, freeze count above 0), unstable.
    Bits _free;
    Bits _frozen;
    Bits _unstable;
    Bits _logged;   // tiles taken from the log in this call
    Bits _marked;   // tiles to recompute in this call
    Bits _scratch;  // all 0 between calls

    // The view: per tile what it adds, per class and kind the free tiles, per kind the pairs.
    MatchClasses _classes;
    std::vector<Counted> _counted;
    std::vector<int32_t> _classCounts;  // [class * kKinds + kind]
    std::vector<int32_t> _later;        // PairAt's scratch
    int64_t _pairs[kKinds] = {0, 0, 0, 0};
    int32_t _freeCount = 0;
    int32_t _upperOnBoard = 0;
};

}  // namespace mahjong::detail
