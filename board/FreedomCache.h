#pragma once
// The freedom rule from one call to the next. Every call checks each tile against what
// the cache saw when it last set the flags (id, position, location, freeze count and
// freedom flags); only board tiles whose own state changed, or that a tile
// arriving at or leaving a position within reach covers or touches, are recomputed, and
// tutorial tiles that the rule would set (and notify) again every time. The others
// would get the same flags again without a notification, so the result is that of the
// full rule whatever changed in between. Internal to the rule code of BoardData.
#include <cstdint>
#include <vector>

#include "board/FreedomGrid.h"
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

private:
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
        uint16_t unused;
    };
    // The tutorial flag only matters to a tile whose IsInteractable the rule would change,
    // and such tiles are recomputed on every pass, so it is not recorded.
    static Seen SeenOf(const TileData& t, bool unstable) {
        return {t.ID(),      t.X(),        t.Y(),         t.Layer(),          t.FreezeValue(), t.IsOnBoard(),
                t.TopFree(), t.LeftFree(), t.RightFree(), t.IsInteractable(), unstable,        0};
    }
    // The tile is as seen, in everything that matters for its freedom; never for an
    // unstable tile. Short-circuit tests: a change is rare, so the branches are well
    // predicted.
    static bool Same(const TileData& t, const Seen& seen) {
        return t.IsOnBoard() == seen.onBoard && t.X() == seen.x && t.Y() == seen.y &&
               t.Layer() == seen.layer && t.FreezeValue() == seen.freeze && t.TopFree() == seen.topFree &&
               t.LeftFree() == seen.leftFree && t.RightFree() == seen.rightFree &&
               t.IsInteractable() == seen.interactable && t.ID() == seen.id && !seen.unstable;
    }
    bool Full(std::vector<TileData>& tiles);
    static void Thaw(TileData& t) {
        if (t.IsOnBoard() && t.FreezeValue() > 0 && t.TopFree()) t.FreezeValue(t.FreezeValue() - 1);
    }
    static void ThawFrom(std::vector<TileData>& tiles, std::size_t first) {
        for (std::size_t i = first; i < tiles.size(); ++i)
            Thaw(tiles[i]);
    }
    void Record(std::size_t i, const TileData& t, bool unstable);

    bool _valid = false;
    FreedomGrid _grid;
    std::vector<Seen> _seen;
    std::vector<uint8_t> _dirty;       // per tile: to be recomputed
    std::vector<std::size_t> _marked;  // the same tiles, as a list
};

}  // namespace mahjong::detail
