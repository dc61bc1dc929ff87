/*
 * Works out tile freedom, matching, hints, moves, shuffles and solvable deals by scanning a
 * BoardData and writing the results back into its tiles. CheckInteractableTiles stores the freedom
 * flags that HintMove later reads through AllCombinations, so a change of location, position or
 * freeze value must be followed by a recheck before the next hint. GenerateWinnableBoard shuffles
 * a copy and plays it out with hints, and the moves it records become the WinnableMoves of the
 * real board in SetWinnableBoardData. InitializeDynamicData runs that whole chain and then turns
 * the solved layout into position groups and faces for the level.
 */
#include "tests/board/reference/ReferenceRules.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Random.h"
#include "board/GameData.h"
#include "board/SubtractiveRandom.h"

namespace mahjong::reference {

namespace {

// Adds in unsigned arithmetic because signed overflow is undefined. The largest seed plus 1 wraps
// to the smallest negative value, and ShuffleBoard takes a negative seed as a request for the
// random source.
int32_t SeedPlus(int32_t seed, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(step));
}

// Swaps only the grid positions; the freedom flags stay with their tiles and are stale until
// CheckInteractableTiles runs. The first position is saved because the first setter overwrites it.
void ExchangePositions(TileData& a, TileData& b) {
    const GridPos position = a.GridPosition();
    a.SetPositionOnLayer(b.GridPosition());
    b.SetPositionOnLayer(position);
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    for (int32_t x : ids) {
        if (x == id) return true;
    }
    return false;
}

}  // namespace

// With a new generator on each call, the same count and seed give the same index, so a loop that
// keeps both fixed picks the same slot on each pass.
int32_t RandomIndexBySeed(int32_t count, int32_t seed) {
    SubtractiveRandom generator(seed);
    return generator.Next(0, count);
}

void CheckInteractableTiles(BoardData& board) {
    const std::vector<TileData*> tiles = board.BoardTiles();
    const int32_t m = board.MaxLayer();
    for (TileData* t : tiles) {
        bool topFree = true;
        // Nothing can lie above the highest layer, so a tile there skips the scan and counts as
        // free on top.
        if (t->Layer() < m) topFree = BoardData::GetTileTopBlockers(tiles, *t, m).empty();
        t->TopFree(topFree);
        // The side flags are refreshed only for uncovered tiles. A covered tile keeps its earlier
        // left and right flags, which cannot make it interactable because topFree is required as
        // well.
        if (topFree) {
            const std::vector<TileData*> s = BoardData::GetTileSideBlockers(tiles, *t);
            bool leftFree = true;
            bool rightFree = true;
            for (const TileData* u : s) {
                // Neighbours stand exactly two columns away: for a tile at X 4, a side blocker at
                // X 2 closes the left and one at X 6 closes the right.
                if (u->X() == t->X() - 2) leftFree = false;
            }
            for (const TileData* u : s) {
                if (u->X() == t->X() + 2) rightFree = false;
            }
            t->LeftFree(leftFree);
            t->RightFree(rightFree);
        }
        // Must come after the side flags are stored, since it reads them back from the tile. One
        // open side is enough, but a positive freeze value still blocks the tile.
        t->IsInteractable(topFree && (t->LeftFree() || t->RightFree()) && t->FreezeValue() <= 0);
    }
}

// An empty list or one with a floating tile never matches. Otherwise the tiles are compared with
// the first one, so the rule works for lists of any length.
bool CanMatchTiles(const TileList& tiles) {
    if (tiles.empty()) return false;
    for (const TileData* t : tiles) {
        if (t->IsFloatingItem()) return false;
    }
    const TileData* f = tiles[0];
    bool allType = true;
    bool allValue = true;
    for (const TileData* t : tiles) {
        if (t->Type() != f->Type()) allType = false;
        if (t->Value() != f->Value()) allValue = false;
    }
    if (allType && allValue) return true;
    // Reached with equal types only when the values differ, which is allowed for special types and
    // daily challenge tiles alone.
    if (allType) {
        return f->IsSpecialType() || f->Type() == TileType::DailyChallenge;
    }
    return false;
}

// Starting j after i leaves out self pairs and mirrored pairs: three matching tiles a, b, c give
// ab, ac, bc. Seeded hints index into this list, so its order is part of the result.
PairList AllCombinations(const TileList& tiles) {
    PairList pairs;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            if (CanMatchTiles({tiles[i], tiles[j]})) pairs.push_back({tiles[i], tiles[j]});
        }
    }
    return pairs;
}

PairList AllCombinations(BoardData& board) {
    TileList tiles;
    for (TileData* t : board.BoardTiles()) {
        if (t->IsInteractable() && !t->IsFloatingItem()) tiles.push_back(t);
    }
    return AllCombinations(tiles);
}

// Tries the recorded solution first if asked, then picks among the current pairs after narrowing
// them by layer and memory effect. An empty result means that no pair is available. The flags from
// CheckInteractableTiles must be up to date.
TileList HintMove(BoardData& board, bool useWinnableMoves, int32_t seed, bool allowMemoryEffects,
                  IRandom& random) {
    // The null test comes first because the tiles are looked up by recorded ID.
    auto playable = [&](const TileData* t) {
        return t != nullptr && t->IsInteractable() && t->IsOnBoard() && t->FreezeValue() == 0 &&
               !t->IsFloatingItem() && (allowMemoryEffects || !t->IsMemoryEffect());
    };
    if (useWinnableMoves) {
        for (const MoveData& move : board.WinnableMoves) {
            if (move.IDs.empty()) continue;  // an empty recorded move is no hint
            TileList tiles;
            for (int32_t id : move.IDs)
                tiles.push_back(board.GetTile(id));
            if (std::all_of(tiles.begin(), tiles.end(), playable)) return TileList(tiles);
        }
    }
    PairList pairs = AllCombinations(board);
    if (pairs.empty()) return {};

    if (board.IsAdventureGame() || board.IsAdventureBucket()) {
        int32_t upper = 0;
        for (const TileData* t : board.BoardTiles()) {
            if (t->Layer() > 1) ++upper;
        }
        // A pair above layer 1 needs at least two tiles there, so with fewer the filter is
        // pointless.
        if (upper > 1) {
            PairList kept;
            for (const TileList& p : pairs) {
                if (p[0]->Layer() > 1 && p[1]->Layer() > 1) kept.push_back(p);
            }
            // The filter is only a preference: if it would leave nothing, the unfiltered pairs
            // stay.
            if (!kept.empty()) pairs = kept;
        }
    }
    if (!allowMemoryEffects) {
        PairList kept;
        for (const TileList& p : pairs) {
            if (!p[0]->IsMemoryEffect() && !p[1]->IsMemoryEffect()) kept.push_back(p);
        }
        // The same fallback applies here, so a pair with a memory effect can still be returned
        // when no other pair exists.
        if (!kept.empty()) pairs = kept;
    }
    const auto count = static_cast<int32_t>(pairs.size());
    // The count is at least 1 here, because an empty list returned early and neither filter can
    // empty it.
    const int32_t index = seed < 0 ? random.Range(0, count) : RandomIndexBySeed(count, seed);
    return pairs[static_cast<std::size_t>(index)];
}

void MoveTilesToStock(BoardData& board, const TileList& tiles) {
    for (TileData* t : tiles) {
        t->IsMerged(true);
        t->IsHighlighted(false);
        t->IsFaceUp(true);
        t->IsAdventure(false);
        t->SetLocation(TileLocation::Stock);
    }
    bool anyNotFloating = false;
    for (const TileData* t : tiles) {
        if (!t->IsFloatingItem()) anyNotFloating = true;
    }
    // Freeze values drop by one per call, not per tile, and not when the list is empty or holds
    // floating tiles only. A tile frozen at 2 therefore needs two such calls before it can become
    // interactable, and the recheck has to follow the decrease.
    if (anyNotFloating) {
        for (TileData* t : board.FrozenTiles())
            t->FreezeValue(t->FreezeValue() - 1);
    }
    CheckInteractableTiles(board);
}

// Undoes the location, merged and highlight changes only; face-up state, adventure flag and freeze
// values stay as they are.
void MoveTilesToBoard(BoardData& board, const TileList& tiles) {
    for (TileData* t : tiles) {
        t->IsMerged(false);
        t->IsHighlighted(false);
        t->SetLocation(TileLocation::Board);
    }
    CheckInteractableTiles(board);
}

// Stores IDs rather than pointers, so a move recorded on a copy can be replayed on another board
// with the same tile IDs.
void AddMove(BoardData& board, const TileList& tiles, bool byClick, bool byFirework) {
    std::vector<int32_t> ids;
    for (const TileData* t : tiles)
        ids.push_back(t->ID());
    board.Moves.push_back(MoveData(ids, byClick, byFirework));
}

// Permutes the positions among the given tiles; the set of occupied positions does not change. A
// seed of 0 or more picks the same partner on each pass, which rotates the positions: A, B, C at
// 1, 2, 3 with index 0 end at 3, 1, 2.
void ShuffleTiles(const TileList& tiles, int32_t seed, IRandom& random) {
    for (TileData* t : tiles) {
        const auto count = static_cast<int32_t>(tiles.size());
        TileData* u = tiles[static_cast<std::size_t>(seed < 0 ? random.Range(0, count)
                                                              : RandomIndexBySeed(count, seed))];
        if (u == t) continue;
        ExchangePositions(*t, *u);
    }
}

// Pairs greedily and uses each tile at most once, unlike AllCombinations: four matching tiles a,
// b, c, d give just ab and cd.
PairList GetLayerPairs(const TileList& layerTiles) {
    PairList pairs;
    std::vector<bool> used(layerTiles.size(), false);
    for (std::size_t a = 0; a < layerTiles.size(); ++a) {
        if (used[a]) continue;
        for (std::size_t b = a + 1; b < layerTiles.size(); ++b) {
            if (used[b]) continue;
            if (CanMatchTiles({layerTiles[a], layerTiles[b]})) {
                pairs.push_back({layerTiles[a], layerTiles[b]});
                used[a] = true;
                used[b] = true;
                break;
            }
        }
    }
    return pairs;
}

// Frozen and skipped tiles keep their places. The freedom flags are not refreshed here, so the
// caller has to run CheckInteractableTiles afterwards.
void ShuffleBoard(BoardData& board, int32_t seed, const std::vector<int32_t>& skipTileIds, IRandom& random) {
    TileList candidates;
    for (TileData* t : board.BoardTiles()) {
        if (t->FreezeValue() <= 0 && !Contains(skipTileIds, t->ID())) candidates.push_back(t);
    }
    if (board.IsAdventureGame() || board.IsAdventureBucket()) {
        // The candidates on layer 1, or on the other layers, as they are now.
        auto candidatesWhere = [&](bool layerOne) {
            TileList tiles;
            for (TileData* t : candidates) {
                if ((t->Layer() == 1) == layerOne) tiles.push_back(t);
            }
            return tiles;
        };
        PairList low = GetLayerPairs(candidatesWhere(true));
        PairList high = GetLayerPairs(candidatesWhere(false));
        bool exchanged = false;
        if (!low.empty() && !high.empty()) {
            for (const TileList& p : low) {
                const auto count = static_cast<int32_t>(high.size());
                // The upper pair is drawn anew for each lower pair and may repeat; with a fixed
                // seed it is the same one each time.
                const TileList& q = high[static_cast<std::size_t>(seed < 0 ? random.Range(0, count)
                                                                           : RandomIndexBySeed(count, seed))];
                for (std::size_t k = 0; k < 2; ++k)
                    ExchangePositions(*p[k], *q[k]);
            }
            exchanged = true;
        }
        const TileList nowLayer1 = candidatesWhere(true);
        const TileList nowOthers = candidatesWhere(false);
        ShuffleTiles(nowLayer1, seed, random);
        ShuffleTiles(nowOthers, seed, random);
        // Without an exchange between the layers, control falls through to a further shuffle over
        // all candidates together.
        if (exchanged) return;
    }
    ShuffleTiles(candidates, seed, random);
}

// Plays a shuffled copy to the end and returns it with its tile positions and recorded moves,
// leaving the given board untouched.
std::optional<BoardData> GenerateWinnableBoard(const BoardData& board, bool useSeed, bool removeIce,
                                               IRandom& random) {
    BoardData copy(board);
    if (removeIce) {
        for (TileData& t : copy.Tiles)
            t.FreezeValue(0);
    }
    // Read from the original board, so tiles that were frozen there keep their places even when
    // removeIce has thawed them in the copy.
    std::vector<int32_t> skip;
    for (const TileData* t : board.BoardTiles()) {
        if (t->FreezeValue() > 0 || t->IsFloatingItem()) skip.push_back(t->ID());
    }
    ShuffleBoard(copy, useSeed ? copy.Seed : -1, skip, random);
    CheckInteractableTiles(copy);
    int32_t i = 0;
    do {
        // Free floating tiles are taken off first, because HintMove never offers them and they
        // could go on blocking others. They are not recorded as moves.
        TileList floating;
        for (TileData* t : copy.BoardTiles()) {
            if (t->IsFloatingItem() && t->TopFree() && t->SideFree()) floating.push_back(t);
        }
        MoveTilesToStock(copy, floating);
        TileList pair = HintMove(copy, false, copy.Seed, false, random);
        // The pair is also empty when the floating tiles were the last ones on the board; an empty
        // move is then recorded, which HintMove skips.
        if (!pair.empty() || !copy.HasAnyTileOnBoard()) {
            MoveTilesToStock(copy, pair);
            AddMove(copy, pair, true, false);
        } else {
            i = i + 1;
            // The counter covers the whole play-out and is never reset: 100 reshuffles are
            // allowed, and the next dead end gives up. It also shifts the seed, so each retry
            // differs.
            if (i > 100) return std::nullopt;
            ShuffleBoard(copy, SeedPlus(copy.Seed, i), skip, random);
            CheckInteractableTiles(copy);
        }
    } while (copy.HasAnyTileOnBoard());
    return copy;
}

// Without a deal the board keeps its positions and its earlier WinnableMoves. Tiles are matched by
// ID, and the freedom flags are not recomputed.
void SetWinnableBoardData(BoardData& board, const std::optional<BoardData>& boardData, bool removeIce) {
    if (!boardData) return;
    for (const TileData& u : boardData->Tiles) {
        TileData* t = board.GetTile(u.ID());
        if (t == nullptr) continue;
        t->SetPositionOnLayer(u.GridPosition());
        if (removeIce) t->FreezeValue(0);
    }
    board.WinnableMoves.clear();
    for (const MoveData& move : boardData->Moves)
        board.WinnableMoves.push_back(MoveData(move.IDs, move.click, move.firework));
}

// Plays one random line on a copy, without reshuffling, and fails at the first dead end. The first
// hint relies on the flags already stored in the board; an empty board counts as won.
bool IsBoardWinnable(const BoardData& board, IRandom& random) {
    BoardData copy(board);
    while (copy.HasAnyTileOnBoard()) {
        TileList pair = HintMove(copy, false, -1, false, random);
        if (pair.empty()) return false;
        for (TileData* t : pair) {
            t->SetLocation(TileLocation::Stock);
            CheckInteractableTiles(copy);
        }
    }
    return true;
}

void InitializeDynamicData(BoardData& board, LevelData& level, IRandom& random) {
    board.Tiles.clear();
    const auto p = static_cast<int32_t>(level.TilePositions.size() / 2);
    // Limits the variety of faces to three quarters of the pairs: 144 positions give 72 pairs and
    // 54 faces.
    int32_t d = static_cast<int32_t>(static_cast<float>(p) * 0.75f);
    // One pair would round down to 0 faces, and the filling loop below would then never end.
    if (d < 1) d = 1;
    std::vector<TileDataSimplified> firstFaces;
    for (const TileDataSimplified& face : GameData::GetAllTiles()) {
        if (face.Type == TileType::Flower || face.Type == TileType::Season) continue;
        if (static_cast<int32_t>(firstFaces.size()) < d) firstFaces.push_back(face);
    }
    std::vector<TileDataSimplified> placeholders;
    // Cycles through the faces until each pair has one: 4 pairs with 3 faces give A, B, C, A.
    while (static_cast<int32_t>(placeholders.size()) < p) {
        for (const TileDataSimplified& face : firstFaces) {
            if (static_cast<int32_t>(placeholders.size()) < p) placeholders.push_back(face);
        }
    }
    for (const TileDataSimplified& face : placeholders) {
        // The ID equals the index in Tiles, and each face is added twice so that it can be
        // matched.
        board.Tiles.push_back(TileData(static_cast<int32_t>(board.Tiles.size()), face.Type, face.Value));
        board.Tiles.push_back(TileData(static_cast<int32_t>(board.Tiles.size()), face.Type, face.Value));
    }
    for (std::size_t i = 0; i < level.TilePositions.size(); ++i)
        board.Tiles[i].Initialize(level.TilePositions[i]);

    const int32_t configured = board.Seed;
    std::optional<BoardData> solved = GenerateWinnableBoard(board, true, false, random);
    for (int32_t k = 1; k <= 100 && !solved; ++k) {
        // Has to be set before the call, because the generator reads the seed from its copy of the
        // board.
        board.Seed = SeedPlus(configured, k);
        solved = GenerateWinnableBoard(board, true, false, random);
    }
    if (solved) {
        level.Seed = board.Seed;
    } else {
        // The search changed the seed, so a failed one puts the configured value back.
        board.Seed = configured;
    }
    SetWinnableBoardData(board, solved, false);

    level.MatchIndexes.clear();
    level.Tiles.clear();
    std::vector<int32_t> groupDataIds;
    std::vector<std::vector<int32_t>> groups;
    for (const TileData& t : board.Tiles) {
        // Groups follow the first appearance of each DataId; groupDataIds and groups stay
        // parallel.
        std::size_t g = 0;
        while (g < groupDataIds.size() && groupDataIds[g] != t.DataId())
            ++g;
        if (g == groupDataIds.size()) {
            groupDataIds.push_back(t.DataId());
            groups.emplace_back();
        }
        std::size_t positionIndex = 0;
        // The scan has no bound: it relies on each tile standing on one of the level's positions,
        // which holds because shuffles only swap them.
        while (level.TilePositions[positionIndex] != t.GridPosition())
            ++positionIndex;
        groups[g].push_back(static_cast<int32_t>(positionIndex));
    }
    std::vector<TileDataSimplified> c = GameData::GetAllTiles();
    std::vector<TileDataSimplified> w = level.TilesInScheme;
    for (const std::vector<int32_t>& group : groups) {
        level.MatchIndexes.push_back(group);
        TileDataSimplified face;
        std::size_t picked = 0;
        if (!w.empty()) {
            int32_t sum = 0;
            for (const TileDataSimplified& x : w)
                sum += x.Weight;
            // Weighted draw: with weights 2 and 3, r runs from 0 to 5; 0 to 2 pick the first face,
            // 3 to 5 the second.
            int32_t r = random.Range(0, sum + 1);
            bool found = false;
            for (std::size_t k = 0; k < w.size() && !found; ++k) {
                r -= w[k].Weight;
                if (r <= 0) {
                    picked = k;
                    found = true;
                }
            }
            if (!found) picked = static_cast<std::size_t>(random.Range(0, static_cast<int>(w.size())));
            face = w[picked];
        } else {
            face = c[static_cast<std::size_t>(random.Range(0, static_cast<int>(c.size())))];
        }
        level.Tiles.push_back(face);
        // Scheme faces are used up one by one; with 2 in the scheme and 5 groups, the last three
        // draw from the full set. Dropping the face from c as well keeps those later draws from
        // repeating it.
        if (!w.empty()) w.erase(w.begin() + static_cast<std::ptrdiff_t>(picked));
        std::vector<TileDataSimplified> rest;
        for (const TileDataSimplified& x : c) {
            if (!(x.Type == face.Type && x.Value == face.Value)) rest.push_back(x);
        }
        c = rest;
    }
}

}  // namespace mahjong::reference
