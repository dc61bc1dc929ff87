#pragma once
// The rules on a simulation copy of a board (what BoardData's copy constructor makes of
// it), kept in compact records instead of the copy's tile records: per tile its grid cell,
// freeze count, match class and freedom flags in 28 bytes, the occupancy grid, and the
// free tiles with their per-class pair counts, updated for the tiles that a removal can
// change. Generated deals and random playouts run here; every step takes the pair, draws
// the numbers and leaves the flags that the board's own operations would on the copy, and
// WriteTo hands the result to a real copy. Internal to the rule code of BoardData.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Geometry.h"

namespace mahjong {
class BoardData;
class IRandom;
class TileData;
}  // namespace mahjong

namespace mahjong::detail {

class CompactBoard {
public:
    CompactBoard() = default;
    CompactBoard(const CompactBoard& other);
    CompactBoard& operator=(const CompactBoard&) = delete;

    // Takes in the board's tiles as a copy of it has them (side and top flags false), with
    // removeIce every freeze count 0. False when the grid cannot answer exactly as the
    // literal rule would (two board tiles with one id or one position, a board wider than
    // 59 columns, very large boards); the caller then plays on a copy.
    bool Load(const BoardData& board, bool removeIce);

    int32_t OnBoard() const { return _onBoard; }
    // Free tiles (on the board, interactable, not floating items) after the last check.
    int32_t FreeCount() const { return _freeCount; }
    int32_t IdOf(uint32_t tile) const { return _ids[tile]; }

    // The freedom rule on every board tile (CheckInteractableTiles after a shuffle).
    void CheckAll();
    // ShuffleBoard(seed, skip) of the copy, where skip names the tiles that were frozen or
    // floating items on the board when it was loaded. The flags are stale until CheckAll.
    void Shuffle(int32_t seed, IRandom& random);
    // The pair of PickAnyFreePair(seed, no memory tiles): tile indexes, first tile first.
    // False, drawing nothing, when there is no free pair.
    bool PickPair(int32_t seed, IRandom& random, std::array<uint32_t, 2>& pair);
    // MoveTilesToStock of board tiles: they leave the board, frozen top-free tiles thaw
    // (unless all are floating items) and the freedom rule runs where it can change.
    void Take(const uint32_t* tiles, std::size_t count);
    // Floating items that are free leave the board as one removal, which is not a move.
    void TakeFreeFloatingItems();

    // Positions, freeze counts, freedom flags and, for the tiles taken, location and the
    // flags a removal sets, into the tiles of a copy of the loaded board.
    void WriteTo(std::vector<TileData>& tiles) const;

private:
    struct Tile {
        int32_t freeze;
        int32_t matchClass;    // of the face; kNone for floating items
        int32_t countedClass;  // matchClass while free, else kNone
        uint16_t row;          // grid layer * rows + row
        uint8_t bit;           // grid column
        uint8_t kinds;         // while free: bit per pair kind
        bool onBoard;
        bool topFree;
        bool leftFree;
        bool rightFree;
        bool interactable;
        bool floating;
        bool memory;
        bool upper;  // above layer 1
        bool taken;
        bool skip;   // keeps its place in shuffles
    };
    enum Kind { kAll, kUpper, kPlain, kUpperPlain, kKinds };

    void Apply(uint32_t i);
    // Brings the free bits and pair counts of the tile up to date.
    void Count(uint32_t i);
    void ResetCounts();
    void Exchange(uint32_t a, uint32_t b);
    void ShuffleTiles(const std::vector<uint32_t>& tiles, int32_t seed, IRandom& random);
    void LayerPairs(const std::vector<uint32_t>& tiles, std::vector<std::array<uint32_t, 2>>& pairs);
    void PlaceAll();
    std::array<uint32_t, 2> PairAt(Kind kind, int64_t k);

    std::vector<Tile> _tiles;
    std::vector<GridPos> _positions;
    std::vector<int32_t> _ids;
    std::vector<uint32_t> _floating;  // floating items on the board when loaded, in order
    bool _adventure = false;          // the board's pairs come off the upper layers first

    int32_t _rows = 0;  // per layer
    std::vector<uint64_t> _occupied;  // [layer * rows + row]
    std::vector<uint64_t> _above;     // union of the higher layers
    // [(layer * rows + row) * 64 + column]: only read where occupied, so left uninitialised.
    std::unique_ptr<uint16_t[]> _tileAt;
    std::size_t _tileAtSize = 0;

    std::vector<uint64_t> _free;    // bit per tile
    std::vector<uint64_t> _frozen;  // on the board with a freeze count above 0
    std::vector<uint64_t> _marked;  // scratch of Take, all 0 between calls
    std::vector<int32_t> _classCounts;  // [class * kKinds + kind]
    std::vector<int32_t> _later;        // scratch of PairAt
    int64_t _pairs[kKinds] = {0, 0, 0, 0};
    int32_t _classes = 0;
    int32_t _freeCount = 0;
    int32_t _onBoard = 0;
    int32_t _upperOnBoard = 0;

    std::vector<uint32_t> _scratch[3];
    std::vector<std::array<uint32_t, 2>> _pairScratch[2];
    std::vector<int32_t> _waiting;
    std::vector<int32_t> _partner;

    // The seeded generator's first sample for the last seed asked for, one for the pairs
    // (one seed throughout) and one for the shuffles (a new seed each time).
    struct Sample {
        bool has = false;
        int32_t seed = 0;
        int32_t first = 0;
        int32_t IndexOf(int32_t count, int32_t seed);
    };
    Sample _pairSample;
    Sample _shuffleSample;
};

}  // namespace mahjong::detail
