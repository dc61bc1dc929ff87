#pragma once
// How the tiles of a board tell the board's freedom cache that they changed between two
// rule calls, so that the cache need not compare every tile with what it last saw.
// Like the board itself, its tiles are used from one thread at a time; that includes a
// tile list moved away from the board as a whole, whose tiles still report to it until
// another board's rules take them in. Internal to the rule code of BoardData.
#include <memory>
#include <utility>
#include <vector>

namespace mahjong {
class TileData;
}

namespace mahjong::detail {

// Shared by the watched tiles and the cache, so that a tile that leaves the board or
// outlives it never writes to freed memory.
struct TileChangeLog {
    // Tiles whose face, position, location, effect, freeze count, freedom or interactable
    // flag were set since the cache last took them in; each tile once.
    std::vector<TileData*> changed;
    // A watched tile was moved, replaced or destroyed: the log no longer describes the
    // tile list, and the cache must look at every tile again.
    bool lost = false;
};

// A tile's way to the log of the cache that watches it, if any: only tiles that the cache
// found in place in its list are watched.
class TileChangeLink {
public:
    TileChangeLink() = default;
    // A copy is another tile, which nobody watches yet.
    TileChangeLink(const TileChangeLink&) noexcept {}
    TileChangeLink& operator=(const TileChangeLink&) = delete;
    // The moved tile is a new tile to the cache, and unwatched, so that it never reports
    // to the board it came from; the place it left is no longer the tile the cache saw.
    TileChangeLink(TileChangeLink&& other) noexcept { other.Lose(); }
    TileChangeLink& operator=(TileChangeLink&& other) noexcept {
        Lose();
        other.Lose();
        return *this;
    }
    ~TileChangeLink() { Lose(); }

    void Note(TileData* tile) {
        if (_log && !_noted) {
            _noted = true;
            _log->changed.push_back(tile);
        }
    }
    // From now on the tile reports to this log; a log that watched it before loses it.
    void Watch(const std::shared_ptr<TileChangeLog>& log) {
        if (_log != log) {
            Lose();
            _log = log;
        }
        _noted = false;
    }
    // The cache has taken in the last change; the next one is noted again.
    void Taken() { _noted = false; }

private:
    void Lose() {
        if (_log) _log->lost = true;
    }

    std::shared_ptr<TileChangeLog> _log;
    bool _noted = false;
};

}  // namespace mahjong::detail
