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
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/FreedomGrid.h"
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

private:
    using Bits = std::vector<uint64_t>;

    // What the cache saw of a tile when it last set (or left) its flags.
    struct Seen {
        int32_t id;
        int32_t x;
        int32_t y;
        int32_t layer;
        int32_t freeze;
        bool onBoard;
        bool topFree;
        bool leftFree;
        bool rightFree;
        bool interactable;
        bool unstable;  // the rule sets IsInteractable (and notifies) on every pass
        bool floating;
        uint8_t unused;
    };
    // The tutorial flag only matters to a tile whose IsInteractable the rule would change,
    // and such tiles are recomputed on every pass, so it is not recorded.
    static Seen SeenOf(const TileData& t, bool unstable) {
        return {t.ID(),
                t.X(),
                t.Y(),
                t.Layer(),
                t.FreezeValue(),
                t.IsOnBoard(),
                t.TopFree(),
                t.LeftFree(),
                t.RightFree(),
                t.IsInteractable(),
                unstable,
                t.IsFloatingItem(),
                0};
    }
    // The tile is as seen, in everything that matters for its freedom; never for an
    // unstable tile.
    static bool Same(const TileData& t, const Seen& seen) {
        return t.IsOnBoard() == seen.onBoard && t.X() == seen.x && t.Y() == seen.y &&
               t.Layer() == seen.layer && t.FreezeValue() == seen.freeze && t.TopFree() == seen.topFree &&
               t.LeftFree() == seen.leftFree && t.RightFree() == seen.rightFree &&
               t.IsInteractable() == seen.interactable && t.IsFloatingItem() == seen.floating &&
               t.ID() == seen.id && !seen.unstable;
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
    void Record(std::size_t i, const TileData& t, bool unstable);

    bool _valid = false;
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
};

}  // namespace mahjong::detail
