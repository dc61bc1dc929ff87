// Matching, hints and moves.
//
// Matching is an equivalence on the non-floating tiles (see MatchClasses), so the free
// pairs are counted and enumerated class by class instead of by testing every pair of
// tiles. The k-th pair in the order of the full pair list (by first tile, then second)
// is found without building the list, so a pick draws exactly what a pick from the
// built list would: one draw over the same count.
#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/SubtractiveRandom.h"
#include "board/TileLookup.h"

namespace mahjong {

namespace {

// Counts the unordered pairs among n tiles of one class: 0 and 1 give 0, 4 gives 6.
int64_t PairsOf(int64_t n) {
    return n * (n - 1) / 2;
}

}  // namespace

// Decides for a whole group whether its tiles match one another. An empty group does not match,
// one floating item spoils any group, and a single non-floating tile matches itself.
bool BoardData::CanMatchTiles(const std::vector<TileData*>& tiles) {
    if (tiles.empty()) return false;
    for (const TileData* t : tiles) {
        if (t->IsFloatingItem()) return false;
    }
    const TileData& first = *tiles.front();
    bool sameType = true;
    bool sameValue = true;
    // Comparing each tile with the first is enough, because matching is an equivalence on these
    // tiles.
    for (const TileData* t : tiles) {
        sameType = sameType && t->Type() == first.Type();
        sameValue = sameValue && t->Value() == first.Value();
    }
    if (!sameType) return false;
    return sameValue || detail::MatchClasses::AnyValueMatches(first.Type());
}

// The two-tile form of the rule above; it must give the same answer as the group form for the same
// pair.
bool BoardData::CanMatchTiles(const TileData& a, const TileData& b) {
    if (a.IsFloatingItem() || b.IsFloatingItem() || a.Type() != b.Type()) return false;
    return a.Value() == b.Value() || detail::MatchClasses::AnyValueMatches(a.Type());
}

namespace {

// Pairs within classes, in list order: for each tile, the later tiles of its class.
std::vector<TilePair> PairsByClass(const detail::FreeTile* tiles, std::size_t count, int32_t classCount) {
    // The tiles of a class are chained by index: next[i] is the following tile of the same class,
    // or -1 at the end. Classes A B A A give next = 2, -1, 3, -1, hence the pairs (0,2), (0,3),
    // (2,3).
    std::vector<TilePair> pairs;
    std::vector<int32_t> next(count, -1);
    std::vector<int32_t> lastOfClass(static_cast<std::size_t>(classCount), -1);
    // Walking backwards means lastOfClass already holds the nearest later tile of the class when
    // tile i is linked.
    for (std::size_t i = count; i-- > 0;) {
        const int32_t cls = tiles[i].matchClass;
        // A tile without a class has no slot in lastOfClass; its next stays -1 and no chain leads
        // to it, so it appears in no pair.
        if (cls == detail::MatchClasses::kNone) continue;
        next[i] = lastOfClass[static_cast<std::size_t>(cls)];
        lastOfClass[static_cast<std::size_t>(cls)] = static_cast<int32_t>(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (int32_t j = next[i]; j >= 0; j = next[static_cast<std::size_t>(j)])
            pairs.push_back({tiles[i].tile, tiles[static_cast<std::size_t>(j)].tile});
    }
    return pairs;
}

}  // namespace

// Refills the scratch list that AllCombinations and PickFreePair read. The entries point into
// Tiles, so the list holds only until Tiles or a tile's state changes.
void BoardData::CollectFreeTiles() {
    std::vector<detail::FreeTile>& free = _rules.freeTiles;
    // The buffer grows but is not shrunk here, so entries past freeCount are left over from
    // earlier calls; use freeCount, not size().
    if (free.size() < Tiles.size()) free.resize(Tiles.size());
    detail::FreeTile* out = free.data();
    std::size_t count = 0;
    auto take = [&](TileData& t) {
        if (t.IsOnBoard() && t.IsInteractable() && !t.IsFloatingItem()) out[count++].tile = &t;
    };
    // When the cache declines, every tile is scanned instead. Since count is not reset in between,
    // the cache must decline before its first callback, or tiles would be listed twice.
    if (!_rules.freedom.ForEachFreeCandidate(Tiles, [&](std::size_t i) { take(Tiles[i]); })) {
        for (TileData& t : Tiles)
            take(t);
    }
    _rules.freeCount = count;
    // Class numbers are valid for one collection only: they are handed out anew here, and Count()
    // then sizes the per-class arrays.
    _rules.classes.Clear();
    for (std::size_t i = 0; i < count; ++i)
        out[i].matchClass = _rules.classes.ClassOf(*out[i].tile);
}

std::vector<TilePair> BoardData::AllCombinations() {
    CollectFreeTiles();
    return PairsByClass(_rules.freeTiles.data(), _rules.freeCount, _rules.classes.Count());
}

// Pairs the given tiles as they are, without asking whether they are on the board or free. Its
// classes are local, so the collected list in _rules stays intact.
std::vector<TilePair> BoardData::AllCombinations(const std::vector<TileData*>& tiles) {
    detail::MatchClasses classes;
    classes.Clear();
    std::vector<detail::FreeTile> classified;
    classified.reserve(tiles.size());
    for (TileData* t : tiles)
        classified.push_back({t, classes.ClassOf(*t)});
    return PairsByClass(classified.data(), classified.size(), classes.Count());
}

// Keeps the first sample of the last seed, since that sample does not depend on count; a repeated
// seed with another count only needs the final mapping. hasSample is tested first because any
// int32_t, 0 included, can be a real seed.
int32_t BoardData::SeededIndex(int32_t count, int32_t seed) {
    if (!_rules.hasSample || _rules.sampleSeed != seed) {
        _rules.firstSample = SubtractiveRandom(seed).InternalSample();
        _rules.sampleSeed = seed;
        _rules.hasSample = true;
    }
    return SubtractiveRandom::IndexFromFirstSample(_rules.firstSample, count);
}

// Picks from the list left by CollectFreeTiles, which must have run on the present state. It
// counts pairs per class, settles which tiles are eligible, draws one index and walks to that
// pair.
std::optional<TilePair> BoardData::PickFreePair(int32_t seed, bool allowMemoryEffects, IRandom& random) {
    const detail::FreeTile* const free = _rules.freeTiles.data();
    const std::size_t freeCount = _rules.freeCount;
    const auto classCount = static_cast<std::size_t>(_rules.classes.Count());
    // Per class: all free tiles, those above layer 1, those without memory, and both.
    enum { kAll, kUpper, kPlain, kUpperPlain, kKinds };
    // One flat array with kKinds slots per class: the kPlain count of class 2 is at 2 * 4 + 2 =
    // 10.
    std::vector<int32_t>& counts = _rules.classCounts;
    counts.assign(classCount * kKinds, 0);
    for (std::size_t i = 0; i < freeCount; ++i) {
        const TileData& t = *free[i].tile;
        int32_t* c = &counts[static_cast<std::size_t>(free[i].matchClass) * kKinds];
        const bool upper = t.Layer() > 1;
        const bool plain = !t.IsMemoryEffect();
        ++c[kAll];
        c[kUpper] += upper;
        c[kPlain] += plain;
        c[kUpperPlain] += upper && plain;
    }
    int64_t pairs[kKinds] = {0, 0, 0, 0};
    for (std::size_t cls = 0; cls < classCount; ++cls) {
        for (int kind = 0; kind < kKinds; ++kind)
            pairs[kind] += PairsOf(counts[cls * kKinds + static_cast<std::size_t>(kind)]);
    }
    // Leaves before any draw, so a board without pairs takes nothing from random.
    if (pairs[kAll] == 0) return std::nullopt;

    bool upperOnly = false;
    if (pairs[kUpper] > 0 && (IsAdventureGame() || _rules.IsAdventureBucket(*this))) {
        int32_t upperTiles = 0;
        // Blocked tiles count here as well as free ones; the loop stops at the second.
        for (const TileData& t : Tiles) {
            if (t.IsOnBoard() && t.Layer() > 1 && ++upperTiles > 1) break;
        }
        upperOnly = upperTiles > 1;
    }
    // Memory tiles are avoided only while a pair without them exists in the chosen layers. If none
    // does, a memory pair is returned even with allowMemoryEffects false.
    const bool plainOnly = !allowMemoryEffects && pairs[upperOnly ? kUpperPlain : kPlain] > 0;
    const int kind = upperOnly ? (plainOnly ? kUpperPlain : kUpper) : (plainOnly ? kPlain : kAll);
    // Must select the same tiles as the counts of the chosen kind, otherwise k and the walk below
    // disagree.
    auto counted = [&](const detail::FreeTile& f) {
        return (!upperOnly || f.tile->Layer() > 1) && (!plainOnly || !f.tile->IsMemoryEffect());
    };
    const auto pairCount = static_cast<int32_t>(pairs[kind]);
    int32_t k = seed < 0 ? random.Range(0, pairCount) : SeededIndex(pairCount, seed);

    // Walk the pairs by first tile: tile i heads as many pairs as there are later
    // counted tiles of its class.
    std::vector<int32_t>& later = _rules.laterCounts;
    later.resize(classCount);
    for (std::size_t cls = 0; cls < classCount; ++cls)
        later[cls] = counts[cls * kKinds + static_cast<std::size_t>(kind)];
    // With classes A B A A B the list is (0,2), (0,3), (1,4), (2,3). For k = 2, tile 0 heads 2
    // pairs, leaving k = 0; tile 1 heads 1, so the answer is (1,4).
    for (std::size_t i = 0; i < freeCount; ++i) {
        if (!counted(free[i])) continue;
        const int32_t headed = --later[static_cast<std::size_t>(free[i].matchClass)];
        if (k >= headed) {
            k -= headed;
            continue;
        }
        for (std::size_t j = i + 1; j < freeCount; ++j) {
            // k is decremented last in the condition, so only counted tiles of the same class use
            // it up.
            if (free[j].matchClass == free[i].matchClass && counted(free[j]) && k-- == 0) {
                return TilePair{free[i].tile, free[j].tile};
            }
        }
    }
    return std::nullopt;  // not reached: k < pairCount
}

// Answers the pick from the freedom cache without collecting tiles. The result says whether the
// cache could answer, not whether a pair exists: true with an empty pair means there is none,
// false sends the caller to the full collection.
bool BoardData::PickFreePairFromView(int32_t seed, bool allowMemoryEffects, IRandom& random,
                                     std::optional<TilePair>& pair) {
    using Cache = detail::FreedomCache;
    Cache& view = _rules.freedom;
    if (!view.Current(Tiles)) return false;
    pair.reset();
    if (view.Pairs(Cache::kAll) == 0) return true;
    // As PickFreePair decides.
    const bool upperOnly = view.Pairs(Cache::kUpper) > 0 &&
                           (IsAdventureGame() || _rules.IsAdventureBucket(*this)) && view.UpperOnBoard() > 1;
    const bool plainOnly =
        !allowMemoryEffects && view.Pairs(upperOnly ? Cache::kUpperPlain : Cache::kPlain) > 0;
    const Cache::Kind kind = upperOnly ? (plainOnly ? Cache::kUpperPlain : Cache::kUpper)
                                       : (plainOnly ? Cache::kPlain : Cache::kAll);
    const auto pairCount = static_cast<int32_t>(view.Pairs(kind));
    // The same single draw as in PickFreePair, so which path answers makes no difference to the
    // random sequence.
    const int32_t k = seed < 0 ? random.Range(0, pairCount) : SeededIndex(pairCount, seed);
    const std::array<std::size_t, 2> at = view.PairAt(kind, k);
    // An index outside Tiles leaves the pair empty.
    if (at[0] < Tiles.size()) pair = TilePair{&Tiles[at[0]], &Tiles[at[1]]};
    return true;
}

// Tries the cache first, then collects and picks. A non-null freeCount is filled on both paths,
// even when no pair is found.
std::optional<TilePair> BoardData::PickAnyFreePair(int32_t seed, bool allowMemoryEffects, IRandom& random,
                                                   int32_t* freeCount) {
    std::optional<TilePair> pair;
    if (PickFreePairFromView(seed, allowMemoryEffects, random, pair)) {
        if (freeCount) *freeCount = _rules.freedom.FreeCount();
        return pair;
    }
    CollectFreeTiles();
    if (freeCount) *freeCount = static_cast<int32_t>(_rules.freeCount);
    return PickFreePair(seed, allowMemoryEffects, random);
}

// Prefers the recorded solution: the first move, in recorded order, whose tiles can all be played
// now. This path uses neither seed nor random. Otherwise it falls back to a free pair; an empty
// result means no hint.
std::vector<TileData*> BoardData::HintMove(bool useWinnableMoves, int32_t seed, bool allowMemoryEffects,
                                           IRandom& random) {
    if (useWinnableMoves && !WinnableMoves.empty()) {
        const detail::TileLookup tileWithId(Tiles);
        auto playable = [&](const TileData* t) {
            // The null test comes first because a recorded ID may have no tile. Unlike the
            // fallback pick, this path strictly refuses memory tiles when they are not allowed.
            return t && t->IsInteractable() && t->IsOnBoard() && t->FreezeValue() == 0 &&
                   !t->IsFloatingItem() && (allowMemoryEffects || !t->IsMemoryEffect());
        };
        for (const MoveData& move : WinnableMoves) {
            // The recorded solution may end with an empty move (after the last floating
            // items); it removes nothing, so it is no hint.
            if (move.IDs.empty()) continue;
            std::vector<TileData*> tiles;
            tiles.reserve(move.IDs.size());
            bool all = true;
            for (int32_t id : move.IDs) {
                TileData* t = tileWithId(id);
                if (!playable(t)) {
                    all = false;
                    break;
                }
                tiles.push_back(t);
            }
            if (all) return tiles;
        }
    }
    std::optional<TilePair> pair = PickAnyFreePair(seed, allowMemoryEffects, random);
    if (!pair) return {};
    return {(*pair)[0], (*pair)[1]};
}

// Goes through a real pick with a negative seed, so when a pair exists the call takes a draw from
// random. Memory pairs still count as moves, through the fallback in the pick.
bool BoardData::HasAnyMoves(IRandom& random) {
    return !HintMove(false, -1, false, random).empty();
}

// Marks the tiles as removed; they stay in Tiles, so pointers to them remain valid. Freedom is not
// recomputed here, which the caller must do. Returns true if at least one tile was not a floating
// item: removing only floating items, or nothing, thaws no tile.
bool BoardData::TakeOffBoard(const std::vector<TileData*>& tiles) {
    bool thaw = false;
    for (TileData* t : tiles) {
        t->IsMerged(true);
        t->IsHighlighted(false);
        t->IsFaceUp(true);
        t->IsAdventure(false);
        t->SetLocation(TileLocation::Stock);
        thaw = thaw || !t->IsFloatingItem();
    }
    return thaw;
}

void BoardData::MoveTilesToStock(const std::vector<TileData*>& tiles) {
    const bool thaw = TakeOffBoard(tiles);
    // Frozen tiles thaw by the TopFree flags from before this removal, so a tile that it
    // uncovers starts to thaw with the next one; the freedom pass does both in one walk.
    if (!_rules.freedom.Check(Tiles, thaw)) CheckInteractableTilesByScan();
}

// Puts tiles back and recomputes freedom after the last one, so that the flags reflect the whole
// group. The face-up and adventure flags stay as TakeOffBoard left them.
void BoardData::MoveTilesToBoard(const std::vector<TileData*>& tiles) {
    for (TileData* t : tiles) {
        t->IsMerged(false);
        t->IsHighlighted(false);
        t->SetLocation(TileLocation::Board);
    }
    CheckInteractableTiles();
}

// Reports each kind of lock at most once for the group, top before side; both can be present. An
// empty group gives an empty list.
std::vector<TileFeedbackType> BoardData::GetTilesFeedbackTypes(const std::vector<TileData*>& tiles) {
    std::vector<TileFeedbackType> types;
    if (!std::all_of(tiles.begin(), tiles.end(), [](const TileData* t) { return t->TopFree(); })) {
        types.push_back(TileFeedbackType::LockedTop);
    }
    if (!std::all_of(tiles.begin(), tiles.end(), [](const TileData* t) { return t->SideFree(); })) {
        types.push_back(TileFeedbackType::LockedSide);
    }
    return types;
}

void BoardData::AddMove(std::vector<int32_t> IDs, bool byClick, bool byFirework) {
    Moves.emplace_back(std::move(IDs), byClick, byFirework);
}

// Records IDs rather than pointers, so the move can be saved and looked up again later.
void BoardData::AddMove(const std::vector<TileData*>& tiles, bool byClick, bool byFirework) {
    std::vector<int32_t> ids;
    ids.reserve(tiles.size());
    for (const TileData* t : tiles)
        ids.push_back(t->ID());
    AddMove(std::move(ids), byClick, byFirework);
}

// Drops the record only; the tiles are put back separately through MoveTilesToBoard.
void BoardData::RemoveLastMove() {
    if (!Moves.empty()) Moves.pop_back();
}

void BoardData::ClearMoves() {
    Moves.clear();
}

void BoardData::UsePowerUp(PowerUps powerUp) {
    const auto index = static_cast<int32_t>(powerUp);
    // A value outside the usage table is ignored, and GetPowerUpUsage reports 0 for it. The
    // table's size can come from a saved board, so it is checked on each call.
    if (index < 0 || static_cast<std::size_t>(index) >= PowerUpsUsage.size()) return;
    // A restored board may bring any count; it stays at the largest one.
    int32_t& uses = PowerUpsUsage[static_cast<std::size_t>(index)];
    if (uses < std::numeric_limits<int32_t>::max()) ++uses;
}

int32_t BoardData::GetPowerUpUsage(PowerUps powerUp) const {
    const auto index = static_cast<int32_t>(powerUp);
    return index >= 0 && static_cast<std::size_t>(index) < PowerUpsUsage.size() ? PowerUpsUsage[index] : 0;
}

std::string BoardData::GetTileMoveType() const {
    const auto taps = static_cast<int64_t>(
        std::count_if(Moves.begin(), Moves.end(), [](const MoveData& m) { return m.click; }));
    const auto all = static_cast<int64_t>(Moves.size());
    // Dragging must be in the strict majority: 3 taps in 7 moves give "drag_and_drop", while 3 in
    // 6, or no moves at all, give "tap_2".
    return taps < all - taps ? "drag_and_drop" : "tap_2";
}

// Counts distinct faces over all Tiles, removed ones included. A special type is one face whatever
// its values, so three special tiles of one type add 1, while ordinary values 3, 3, 5 of one type
// add 2.
int32_t BoardData::GetDistinctPairsCount() const {
    std::set<std::tuple<TileType, bool, int32_t>> faces;
    for (const TileData& t : Tiles) {
        if (t.IsSpecialType()) {
            faces.emplace(t.Type(), true, 0);
        } else {
            faces.emplace(t.Type(), false, t.Value());
        }
    }
    return static_cast<int32_t>(faces.size());
}

}  // namespace mahjong
