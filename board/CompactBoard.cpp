/*
 * Plays out a board on flat arrays and 64-bit occupancy rows, where a tile's place is a row and a
 * bit. Load fills the arrays or refuses the board; CheckAll must then run before a pair can be
 * picked, and again after each Shuffle, which moves tiles but leaves their flags and counts stale.
 * Take brings up to date only the tiles a removal can affect. Both routes end in Count, whose
 * running pair totals let PickPair choose without listing the pairs. WriteTo finally copies places
 * and flags back to the full tiles.
 */
#include "board/CompactBoard.h"

#include <algorithm>
#include <utility>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/MatchClasses.h"
#include "board/OccupancyRows.h"
#include "board/PairWalk.h"
#include "board/SubtractiveRandom.h"
#include "board/TileData.h"

namespace mahjong::detail {

namespace {

constexpr int32_t kNone = MatchClasses::kNone;
using occupancy::kMaxColumnSpan;
// Keeps a row index within the 16 bits of a tile's row, and the place table within 16384 * 64
// entries.
constexpr int64_t kMaxGridRows = 1 << 14;
constexpr int64_t kMaxIdSpan = 1 << 16;

// Index 70 is bit 6 of word 1. There is no range check, so the vector must already be long enough.
bool Bit(const std::vector<uint64_t>& bits, std::size_t i) {
    return (bits[i / 64] >> (i % 64)) & 1;
}
void SetBit(std::vector<uint64_t>& bits, std::size_t i) {
    bits[i / 64] |= uint64_t{1} << (i % 64);
}
void ClearBit(std::vector<uint64_t>& bits, std::size_t i) {
    bits[i / 64] &= ~(uint64_t{1} << (i % 64));
}

}  // namespace

// _scratch, _pairScratch, _waiting and _partner are not copied, since each use clears or assigns
// them first.
CompactBoard::CompactBoard(const CompactBoard& other)
    : _tiles(other._tiles),
      _positions(other._positions),
      _ids(other._ids),
      _floating(other._floating),
      _adventure(other._adventure),
      _rows(other._rows),
      _occupied(other._occupied),
      _above(other._above),
      _tileAtSize(other._occupied.size() * 64),
      _free(other._free),
      _frozen(other._frozen),
      _marked(other._marked),
      _classCounts(other._classCounts),
      _classes(other._classes),
      _freeCount(other._freeCount),
      _onBoard(other._onBoard),
      _upperOnBoard(other._upperOnBoard),
      _pairSample(other._pairSample),
      _shuffleSample(other._shuffleSample) {
    std::copy(std::begin(other._pairs), std::end(other._pairs), std::begin(_pairs));
    // The new array starts uninitialised and only entries under an occupied bit are copied. An
    // entry of _tileAt therefore has meaning only while its bit in _occupied is set.
    _tileAt.reset(new uint16_t[_tileAtSize]);
    for (std::size_t row = 0; row < _occupied.size(); ++row) {
        // bits & (bits - 1) drops the lowest set bit, so the loop runs once per occupied place.
        // Row 2, bit 5 is entry 133.
        for (uint64_t bits = _occupied[row]; bits; bits &= bits - 1) {
            const std::size_t at = row * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            _tileAt[at] = other._tileAt[at];
        }
    }
}

// Returns false for a board this form cannot hold, and the caller then needs another way to play
// it. The later refusals come when the arrays are already partly overwritten, so after false the
// object must be loaded again before use.
bool CompactBoard::Load(const BoardData& board, bool removeIce) {
    const std::vector<TileData>& tiles = board.Tiles;
    const std::size_t count = tiles.size();
    // Tile indexes are stored as uint16_t in _tileAt.
    if (count > UINT16_MAX) return false;

    const occupancy::Extent e = occupancy::BoardExtent(tiles);
    int32_t minId = 0, maxId = 0;
    bool anyId = false;
    for (const TileData& t : tiles) {
        if (!t.IsOnBoard()) continue;
        // The first tile on the board sets both ends, so the initial 0 does not widen the span
        // when all ids are large.
        minId = anyId ? std::min(minId, t.ID()) : t.ID();
        maxId = anyId ? std::max(maxId, t.ID()) : t.ID();
        anyId = true;
    }
    // One empty row is added before and one after each layer's own: Y from 0 to 14 gives 17 rows,
    // with Y = 0 in row 1. A look one row up or down from a tile thus stays within its layer. The
    // sums are done in 64 bits so that extreme coordinates cannot overflow.
    const int64_t rows = int64_t{e.maxY} - e.minY + 3;
    const int64_t layers = int64_t{e.maxLayer} - e.minLayer + 1;
    if (int64_t{e.maxX} - e.minX > kMaxColumnSpan || rows * layers > kMaxGridRows ||
        int64_t{maxId} - minId >= kMaxIdSpan) {
        return false;
    }
    _rows = static_cast<int32_t>(rows);
    const int32_t rowOrigin = e.minY - 1;
    const int32_t columnOrigin = e.minX - 2;
    const auto cells = static_cast<std::size_t>(rows * layers);
    _occupied.assign(cells, 0);
    _above.assign(cells, 0);
    if (_tileAtSize < cells * 64) {
        _tileAtSize = cells * 64;
        _tileAt.reset(new uint16_t[_tileAtSize]);
    }

    // A blocker is never a tile with the tested tile's id, which the grid cannot tell.
    std::vector<uint64_t>& ids = _marked;
    // _marked is borrowed here as the set of ids seen, one bit per id counted from minId. It gets
    // its normal size, one bit per tile, at the end of Load.
    ids.assign(static_cast<std::size_t>((int64_t{maxId} - minId) / 64 + 1), 0);

    _tiles.resize(count);
    _positions.resize(count);
    _ids.resize(count);
    _floating.clear();
    MatchClasses classes;
    classes.Clear();
    _onBoard = 0;
    _upperOnBoard = 0;
    const std::size_t words = (count + 63) / 64;
    _frozen.assign(words, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const TileData& s = tiles[i];
        Tile& t = _tiles[i];
        t.freeze = removeIce ? 0 : s.FreezeValue();
        t.matchClass = classes.ClassOf(s);
        t.countedClass = kNone;
        t.kinds = 0;
        t.onBoard = s.IsOnBoard();
        // As the copy has them.
        t.topFree = t.leftFree = t.rightFree = false;
        // CheckAll passes over tiles that are off the board, so for them this value lasts until
        // WriteTo.
        t.interactable = s.IsInteractable();
        t.floating = s.IsFloatingItem();
        t.memory = s.IsMemoryEffect();
        t.upper = s.Layer() > 1;
        t.taken = false;
        // Decided by the loaded board, before removeIce.
        t.skip = t.onBoard && (s.FreezeValue() > 0 || t.floating);
        _positions[i] = s.GridPosition();
        _ids[i] = s.ID();
        t.row = 0;
        t.bit = 0;
        if (!t.onBoard) continue;
        // With minLayer 1, minX and minY 0 and 17 rows per layer, a tile at X 6, Y 4 on layer 2
        // gets row 17 + 5 = 22 and bit 8.
        const auto row = static_cast<std::size_t>((s.Layer() - e.minLayer) * _rows + (s.Y() - rowOrigin));
        const auto bit = static_cast<unsigned>(s.X() - columnOrigin);
        if ((_occupied[row] >> bit) & 1) return false;  // two tiles at one position
        const auto id = static_cast<std::size_t>(s.ID() - minId);
        if (Bit(ids, id)) return false;
        SetBit(ids, id);
        _occupied[row] |= uint64_t{1} << bit;
        t.row = static_cast<uint16_t>(row);
        t.bit = static_cast<uint8_t>(bit);
        _tileAt[row * 64 + bit] = static_cast<uint16_t>(i);
        ++_onBoard;
        if (t.upper) ++_upperOnBoard;
        if (t.floating) _floating.push_back(static_cast<uint32_t>(i));
        if (t.freeze > 0) SetBit(_frozen, i);
    }
    // Derived from the finished occupancy, so it has to wait until every tile has set its bit.
    occupancy::BuildAbove(_above.data(), _occupied.data(), static_cast<std::size_t>(rows),
                          static_cast<std::size_t>(layers));
    _classes = classes.Count();
    _free.assign(words, 0);
    _marked.assign(words, 0);
    // Each class owns kKinds counters in a row, at class * kKinds + kind. All start at zero to
    // agree with countedClass being kNone on every tile.
    _classCounts.assign(static_cast<std::size_t>(_classes) * kKinds, 0);
    std::fill(std::begin(_pairs), std::end(_pairs), 0);
    _freeCount = 0;
    _adventure = board.IsAdventureGame() || board.IsAdventureBucket();
    return true;
}

// Brings the totals in line with one tile's present state. The tile remembers the class and kinds
// it was last counted under, so its old share is taken out exactly before the new one goes in, and
// a repeated call changes nothing.
__attribute__((always_inline)) inline void CompactBoard::Count(uint32_t i) {
    Tile& t = _tiles[i];
    const bool free = t.onBoard && t.interactable && t.matchClass != kNone;
    const int32_t cls = free ? t.matchClass : kNone;
    // A tile can count under several kinds at once: a free upper tile without the memory effect
    // counts in all four, a free memory tile on layer 1 only in kAll.
    const auto kinds = static_cast<uint8_t>(
        free ? (1u << kAll | unsigned{t.upper} << kUpper | unsigned{!t.memory} << kPlain |
                unsigned{t.upper && !t.memory} << kUpperPlain)
             : 0u);
    if (cls == t.countedClass && kinds == t.kinds) return;
    // n free tiles of a class and kind make n (n - 1) / 2 pairs: one tile more adds n.
    if (t.countedClass != kNone) {
        int32_t* counts = &_classCounts[static_cast<std::size_t>(t.countedClass) * kKinds];
        for (int kind = 0; kind < kKinds; ++kind) {
            // Decrement first, then subtract: of four tiles with 6 pairs, removing one leaves a
            // count of 3 and takes away 3 pairs. Adding does the reverse, using the count from
            // before the increment.
            if (t.kinds & (1u << kind)) _pairs[kind] -= --counts[kind];
        }
        --_freeCount;
        ClearBit(_free, i);
    }
    if (cls != kNone) {
        int32_t* counts = &_classCounts[static_cast<std::size_t>(cls) * kKinds];
        for (int kind = 0; kind < kKinds; ++kind) {
            if (kinds & (1u << kind)) _pairs[kind] += counts[kind]++;
        }
        ++_freeCount;
        SetBit(_free, i);
    }
    t.countedClass = cls;
    t.kinds = kinds;
}

// Needs _occupied and _above to be current for the tile's place, and works out its flags from them
// before passing the result on to Count.
void CompactBoard::Apply(uint32_t i) {
    Tile& t = _tiles[i];
    const bool topFree = !occupancy::Covered(_above.data(), t.row, t.bit);
    t.topFree = topFree;
    // A covered tile keeps its side flags.
    if (topFree) {
        t.leftFree = occupancy::LeftFree(_occupied.data(), t.row, t.bit);
        t.rightFree = occupancy::RightFree(_occupied.data(), t.row, t.bit);
    }
    // A frozen tile may have its top and a side free and still not be interactable, so it stays
    // out of the pair counts until it has thawed.
    t.interactable = topFree && (t.leftFree || t.rightFree) && t.freeze <= 0;
    Count(i);
}

// Computes everything afresh. The counters and each tile's countedClass must be reset together: a
// tile still marked as counted would make Count subtract from counters that are already zero.
void CompactBoard::CheckAll() {
    std::fill(_free.begin(), _free.end(), 0);
    std::fill(_classCounts.begin(), _classCounts.end(), 0);
    std::fill(std::begin(_pairs), std::end(_pairs), 0);
    _freeCount = 0;
    for (uint32_t i = 0; i < _tiles.size(); ++i) {
        Tile& t = _tiles[i];
        t.countedClass = kNone;
        t.kinds = 0;
        if (t.onBoard) Apply(i);
    }
}

// The tiles must be on the board and distinct, because _onBoard drops by one for each entry. The
// steps depend on their order: occupancy, then cover, then thawing by the old flags, and only then
// new flags.
void CompactBoard::Take(const uint32_t* tiles, std::size_t count) {
    const auto rows = static_cast<std::size_t>(_rows);
    bool thaw = false;
    for (std::size_t k = 0; k < count; ++k) {
        const uint32_t i = tiles[k];
        Tile& t = _tiles[i];
        t.onBoard = false;
        t.taken = true;
        // One tile that is not a floating item is enough to thaw; a removal of floating items
        // alone leaves the ice as it was.
        thaw = thaw || !t.floating;
        _occupied[t.row] &= ~(uint64_t{1} << t.bit);
        --_onBoard;
        if (t.upper) --_upperOnBoard;
        // Without this, a frozen tile that is itself taken would go on thawing below.
        ClearBit(_frozen, i);
        Count(i);
    }
    // Every occupancy bit first: then each tile's layers below can be brought up to date
    // in any order.
    for (std::size_t k = 0; k < count; ++k) {
        const Tile& t = _tiles[tiles[k]];
        occupancy::RefreshAbove(_above.data(), _occupied.data(), rows, t.row / rows, t.row % rows);
    }
    // Frozen tiles thaw by their top flags from before the removal.
    if (thaw) {
        for (std::size_t w = 0; w < _frozen.size(); ++w) {
            for (uint64_t bits = _frozen[w]; bits; bits &= bits - 1) {
                const std::size_t i = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                Tile& t = _tiles[i];
                // Apply has not run yet, so a frozen tile uncovered by this very removal still
                // reads as covered and starts to thaw with the next one.
                if (!t.topFree) continue;
                if (--t.freeze <= 0) ClearBit(_frozen, i);
                // A thawed tile may lie far from the removed ones, so the reach search below would
                // not find it.
                SetBit(_marked, i);
            }
        }
    }
    // Marking in a bit set means that a tile near both removed tiles is applied once only.
    for (std::size_t k = 0; k < count; ++k) {
        const Tile& t = _tiles[tiles[k]];
        occupancy::ForEachWithinReach(_occupied.data(), _tileAt.get(), rows, t.row / rows, t.row % rows, t.bit,
                                      [this](uint16_t j) { SetBit(_marked, j); });
    }
    for (std::size_t w = 0; w < _marked.size(); ++w) {
        for (uint64_t bits = _marked[w]; bits; bits &= bits - 1) {
            const auto i = static_cast<uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            if (_tiles[i].onBoard) Apply(i);
        }
        // Leaves _marked all zero between calls, which the next Take relies on.
        _marked[w] = 0;
    }
}

// Goes by the flags of the last CheckAll or Take, in a single pass: an item that becomes free
// through this removal waits for the next call. The side flags are tested directly because
// interactable would also depend on freeze.
void CompactBoard::TakeFreeFloatingItems() {
    if (_floating.empty()) return;
    std::vector<uint32_t>& taken = _scratch[0];
    taken.clear();
    for (uint32_t i : _floating) {
        const Tile& t = _tiles[i];
        if (t.onBoard && t.topFree && (t.leftFree || t.rightFree)) taken.push_back(i);
    }
    if (!taken.empty()) Take(taken.data(), taken.size());
}

// A generator newly made from the same seed gives the same first sample, so that sample is kept
// and only its scaling to count is repeated. The has flag covers the first call, when seed holds
// nothing meaningful.
int32_t CompactBoard::Sample::IndexOf(int32_t count, int32_t forSeed) {
    if (!has || seed != forSeed) {
        first = SubtractiveRandom(forSeed).InternalSample();
        seed = forSeed;
        has = true;
    }
    return SubtractiveRandom::IndexFromFirstSample(first, count);
}

// When no pair is free it returns before drawing, so random is left untouched. A negative seed
// takes one draw from random, any other seed none.
bool CompactBoard::PickPair(int32_t seed, IRandom& random, std::array<uint32_t, 2>& pair) {
    if (_pairs[kAll] == 0) return false;
    const bool upperOnly = _pairs[kUpper] > 0 && _adventure && _upperOnBoard > 1;
    const bool plainOnly = _pairs[upperOnly ? kUpperPlain : kPlain] > 0;
    // Upper pairs come first, in adventure boards with more than one upper tile left, then pairs
    // without memory tiles. With 6 pairs in all, 3 upper and 1 of those plain, such a board
    // chooses kUpperPlain and that single pair.
    const Kind kind = upperOnly ? (plainOnly ? kUpperPlain : kUpper) : (plainOnly ? kPlain : kAll);
    // The cast cannot overflow: 65535 tiles, the most Load accepts, make at most 2147385345 pairs.
    const auto pairCount = static_cast<int32_t>(_pairs[kind]);
    const int32_t k = seed < 0 ? random.Range(0, pairCount) : _pairSample.IndexOf(pairCount, seed);
    pair = PairAt(kind, k);
    return pair[0] < _tiles.size();
}

// k must lie from 0 to _pairs[kind] - 1. The walk is given the class and kinds each tile was
// counted under, so that it agrees with _classCounts.
std::array<uint32_t, 2> CompactBoard::PairAt(Kind kind, int64_t k) {
    const std::array<std::size_t, 2> at =
        KthPair(_free, _classCounts, kKinds, static_cast<std::size_t>(kind), k, _later, _tiles.size(),
                [this](std::size_t i) { return std::pair(_tiles[i].countedClass, _tiles[i].kinds); });
    return {static_cast<uint32_t>(at[0]), static_cast<uint32_t>(at[1])};
}

// Two tiles trade places. The upper flag belongs to the place and moves along, while freeze, skip
// and class stay with the tile. _tileAt is wrong until PlaceAll runs, and the free flags until
// CheckAll.
void CompactBoard::Exchange(uint32_t a, uint32_t b) {
    Tile& s = _tiles[a];
    Tile& t = _tiles[b];
    std::swap(_positions[a], _positions[b]);
    std::swap(s.row, t.row);
    std::swap(s.bit, t.bit);
    std::swap(s.upper, t.upper);
}

void CompactBoard::ShuffleTiles(const std::vector<uint32_t>& tiles, int32_t seed, IRandom& random) {
    const auto count = static_cast<int32_t>(tiles.size());
    // The seeded choice picks the same index at every step.
    const int32_t seededIndex = seed < 0 ? 0 : _shuffleSample.IndexOf(count, seed);
    for (uint32_t t : tiles) {
        const int32_t index = seed < 0 ? random.Range(0, count) : seededIndex;
        // The index names a tile, not a place, and that tile moves with every exchange. With A, B,
        // C on places 1, 2, 3 and seeded index 0, B and then C trade with A, which ends as B, C,
        // A.
        const uint32_t u = tiles[static_cast<std::size_t>(index)];
        if (u != t) Exchange(t, u);
    }
}

void CompactBoard::LayerPairs(const std::vector<uint32_t>& tiles, std::vector<std::array<uint32_t, 2>>& pairs) {
    // Within a class the first tile pairs with the second, the third with the fourth, and
    // so on; pairs are listed by their first tile.
    _waiting.assign(static_cast<std::size_t>(_classes), -1);
    _partner.assign(tiles.size(), -1);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const int32_t cls = _tiles[tiles[k]].matchClass;
        if (cls == kNone) continue;
        int32_t& first = _waiting[static_cast<std::size_t>(cls)];
        if (first < 0) {
            first = static_cast<int32_t>(k);
        } else {
            // The partner is stored under the first tile so that the second loop can list by first
            // tiles: classes a, b, b, a give (0, 3) and then (1, 2), although the b pair was
            // complete earlier.
            _partner[static_cast<std::size_t>(first)] = static_cast<int32_t>(k);
            first = -1;
        }
    }
    pairs.clear();
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        if (_partner[k] >= 0) pairs.push_back({tiles[k], tiles[static_cast<std::size_t>(_partner[k])]});
    }
}

void CompactBoard::Shuffle(int32_t seed, IRandom& random) {
    std::vector<uint32_t>& candidates = _scratch[0];
    candidates.clear();
    for (uint32_t i = 0; i < _tiles.size(); ++i) {
        const Tile& t = _tiles[i];
        // skip was fixed by Load, so a tile that was frozen then keeps its place even after it has
        // thawed.
        if (t.onBoard && t.freeze <= 0 && !t.skip) candidates.push_back(i);
    }
    if (_adventure) {
        std::vector<uint32_t>& lowTiles = _scratch[1];
        std::vector<uint32_t>& highTiles = _scratch[2];
        auto split = [&] {
            lowTiles.clear();
            highTiles.clear();
            for (uint32_t i : candidates)
                (_positions[i].Layer == 1 ? lowTiles : highTiles).push_back(i);
        };
        split();
        std::vector<std::array<uint32_t, 2>>& low = _pairScratch[0];
        std::vector<std::array<uint32_t, 2>>& high = _pairScratch[1];
        LayerPairs(lowTiles, low);
        LayerPairs(highTiles, high);
        const bool exchanged = !low.empty() && !high.empty();
        if (exchanged) {
            // Lifts matching pairs off layer 1 and brings others down.
            const auto highCount = static_cast<int32_t>(high.size());
            const int32_t seededIndex = seed < 0 ? 0 : _shuffleSample.IndexOf(highCount, seed);
            // With a seed every low pair meets the same high pair. The first one moves up; the
            // second then trades with that high pair on layer 1 and lands where the first had
            // been.
            for (const std::array<uint32_t, 2>& p : low) {
                const std::array<uint32_t, 2>& q =
                    high[static_cast<std::size_t>(seed < 0 ? random.Range(0, highCount) : seededIndex)];
                for (std::size_t k = 0; k < 2; ++k) {
                    if (p[k] != q[k]) Exchange(p[k], q[k]);
                }
            }
        }
        // The exchange has changed the layers of some tiles, so the old lists no longer match the
        // places.
        split();
        ShuffleTiles(lowTiles, seed, random);
        ShuffleTiles(highTiles, seed, random);
        // After an exchange the tiles are mixed within their own list only. Without one, all
        // candidates are shuffled together as on other boards, on top of the two shuffles just
        // done.
        if (exchanged) {
            PlaceAll();
            return;
        }
    }
    ShuffleTiles(candidates, seed, random);
    PlaceAll();
}

void CompactBoard::PlaceAll() {
    // The occupied places are the same; only which tile is where has changed.
    for (uint32_t i = 0; i < _tiles.size(); ++i) {
        const Tile& t = _tiles[i];
        if (t.onBoard) _tileAt[static_cast<std::size_t>(t.row) * 64 + t.bit] = static_cast<uint16_t>(i);
    }
}

// Tiles are matched by index, so the vector must have the order of the one given to Load.
void CompactBoard::WriteTo(std::vector<TileData>& tiles) const {
    for (std::size_t i = 0; i < tiles.size() && i < _tiles.size(); ++i) {
        TileData& t = tiles[i];
        const Tile& c = _tiles[i];
        t._x = _positions[i].X;
        t._y = _positions[i].Y;
        t._layer = _positions[i].Layer;
        t._freezeValue = c.freeze;
        t._topFree = c.topFree;
        t._leftFree = c.leftFree;
        t._rightFree = c.rightFree;
        t._isInteractable = c.interactable;
        // Tiles that were already off the board at Load are not marked as taken and keep their
        // location and other flags.
        if (c.taken) {
            // As TakeOffBoard leaves a tile.
            t._location = TileLocation::Stock;
            t._isMerged = true;
            t._isHighlighted = false;
            t._isFaceUp = true;
            t._isAdventure = false;
        }
    }
}

}  // namespace mahjong::detail
