// The free tiles, match classes and pair counts that the freedom cache keeps from step to
// step, against the same figures counted from scratch (freedom by the literal rule, pairs by
// testing every two free tiles) after every step of many seeded games: random, pyramid and
// stuck layouts, with removals, undos, exchanges, new faces and effects between the checks.
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Random.h"
#include "board/BoardData.h"
#include "board/FreedomCache.h"
#include "tests/board/reference/ReferenceRules.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

using Cache = detail::FreedomCache;
using Pair = std::array<std::size_t, 2>;

struct Counted {
    std::array<std::vector<Pair>, Cache::kKinds> pairs;
    int32_t freeCount = 0;
    int32_t upperOnBoard = 0;
};

bool InKind(const TileData& t, int kind) {
    const bool upper = t.Layer() > 1;
    const bool plain = !t.IsMemoryEffect();
    switch (kind) {
        case Cache::kUpper:
            return upper;
        case Cache::kPlain:
            return plain;
        case Cache::kUpperPlain:
            return upper && plain;
        default:
            return true;
    }
}

// From the tiles alone, in the order of the full pair list.
Counted CountFromScratch(const std::vector<TileData>& tiles) {
    Counted counted;
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TileData& t = tiles[i];
        if (t.IsOnBoard() && t.Layer() > 1) ++counted.upperOnBoard;
        if (t.IsOnBoard() && t.IsInteractable() && !t.IsFloatingItem()) free.push_back(i);
    }
    counted.freeCount = static_cast<int32_t>(free.size());
    for (std::size_t a = 0; a < free.size(); ++a) {
        for (std::size_t b = a + 1; b < free.size(); ++b) {
            const TileData& first = tiles[free[a]];
            const TileData& second = tiles[free[b]];
            if (!reference::CanMatchTiles({const_cast<TileData*>(&first), const_cast<TileData*>(&second)}))
                continue;
            for (int kind = 0; kind < Cache::kKinds; ++kind) {
                if (InKind(first, kind) && InKind(second, kind))
                    counted.pairs[kind].push_back({free[a], free[b]});
            }
        }
    }
    return counted;
}

// The cache's flags against the literal rule on a copy (which starts without side flags, so
// only what does not depend on earlier side flags is compared), and its view against the count.
void ExpectViewAsCounted(Cache& cache, BoardData& board, const std::string& at) {
    ASSERT_TRUE(cache.Current(board.Tiles)) << at;
    BoardData literal(board);
    reference::CheckInteractableTiles(literal);
    for (std::size_t i = 0; i < board.Tiles.size(); ++i) {
        if (!board.Tiles[i].IsOnBoard()) continue;
        ASSERT_EQ(board.Tiles[i].TopFree(), literal.Tiles[i].TopFree()) << at << " tile " << i;
        ASSERT_EQ(board.Tiles[i].IsInteractable(), literal.Tiles[i].IsInteractable()) << at << " tile " << i;
    }
    const Counted counted = CountFromScratch(board.Tiles);
    ASSERT_EQ(cache.FreeCount(), counted.freeCount) << at;
    ASSERT_EQ(cache.UpperOnBoard(), counted.upperOnBoard) << at;
    for (int kind = 0; kind < Cache::kKinds; ++kind) {
        const std::vector<Pair>& pairs = counted.pairs[kind];
        ASSERT_EQ(cache.Pairs(static_cast<Cache::Kind>(kind)), static_cast<int64_t>(pairs.size()))
            << at << " kind " << kind;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            ASSERT_EQ(cache.PairAt(static_cast<Cache::Kind>(kind), static_cast<int64_t>(k)), pairs[k])
                << at << " kind " << kind << " pair " << k;
        }
    }
}

// Faces from few kinds so that classes hold several free tiles, flowers and seasons
// (any value matches) among them; some effects.
BoardData Board(std::mt19937& rng, const std::vector<GridPos>& layout) {
    const int kinds = std::uniform_int_distribution<int>(1, 10)(rng);
    std::vector<TileDataSimplified> faces;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const int k = std::uniform_int_distribution<int>(0, kinds - 1)(rng);
        const int v = 1 + static_cast<int>(i % 4);
        faces.push_back(k == 0   ? TileDataSimplified(TileType::Flower, v)
                        : k == 1 ? TileDataSimplified(TileType::Season, v)
                                 : TileDataSimplified(k % 2 ? TileType::Dot : TileType::Bamboo, k));
    }
    BoardData board = testlayouts::BoardWithFaces(layout, faces);
    for (TileData& t : board.Tiles) {
        const int r = std::uniform_int_distribution<int>(0, 99)(rng);
        if (r < 6) t.SetEffectType(TileEffect::Memory);
        if (r >= 6 && r < 9) t.SetEffectType(TileEffect::FloatingItem);
        if (r >= 9 && r < 13) t.SetEffectType(TileEffect::Frozen);
    }
    return board;
}

// One stack beside a row of open tiles: play gets stuck once the row is gone.
std::vector<GridPos> OneStackLayout(std::mt19937& rng) {
    std::vector<GridPos> layout;
    const int height = std::uniform_int_distribution<int>(2, 12)(rng);
    for (int layer = 1; layer <= height; ++layer)
        layout.push_back({0, 0, layer});
    for (int x = 4; layout.size() % 2 != 0 || x < 12; x += 4)
        layout.push_back({x, 4, 1});
    return layout;
}

std::vector<GridPos> CaseLayout(int c, std::mt19937& rng) {
    if (c % 10 == 0) return testlayouts::Pyramid144();
    if (c % 10 == 1) return testlayouts::Pyramid36();
    if (c % 10 == 2) return OneStackLayout(rng);
    testlayouts::RandomLayoutOptions options;
    options.maxTiles = std::uniform_int_distribution<int>(4, 120)(rng);
    options.maxLayers = std::uniform_int_distribution<int>(1, 6)(rng);
    return testlayouts::RandomLayout(rng, options);
}

TEST(FreePairsView, KeptCountsMatchACountFromScratchAfterEveryStep) {
#ifdef NDEBUG
    const int cases = 300;
#else
    const int cases = 40;
#endif
    for (int c = 0; c < cases; ++c) {
        std::mt19937 rng(static_cast<uint32_t>(c));
        BoardData board = Board(rng, CaseLayout(c, rng));
        std::vector<TileData>& tiles = board.Tiles;
        auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        Cache cache;
        ASSERT_TRUE(cache.Check(tiles)) << "case " << c;
        std::vector<std::size_t> taken;
        for (int step = 0; step < 150; ++step) {
            const std::string at = "case " + std::to_string(c) + " step " + std::to_string(step);
            ExpectViewAsCounted(cache, board, at);
            const int action = std::uniform_int_distribution<int>(0, 99)(rng);
            const std::size_t i = pick(tiles.size());
            const std::size_t j = pick(tiles.size());
            bool thaw = false;
            if (action < 60) {
                // A pair leaves as a match does; play, mostly.
                const Counted counted = CountFromScratch(tiles);
                if (counted.pairs[Cache::kAll].empty()) continue;
                const Pair pair = counted.pairs[Cache::kAll][pick(counted.pairs[Cache::kAll].size())];
                for (std::size_t t : pair) {
                    tiles[t].SetLocation(TileLocation::Stock);
                    taken.push_back(t);
                }
                thaw = true;
            } else if (action < 72 && !taken.empty()) {
                tiles[taken.back()].SetLocation(TileLocation::Board);
                taken.pop_back();
            } else if (action < 80 && tiles[i].IsOnBoard() && tiles[j].IsOnBoard()) {
                const GridPos p = tiles[i].GridPosition();
                tiles[i].SetPositionOnLayer(tiles[j].GridPosition());
                tiles[j].SetPositionOnLayer(p);
            } else if (action < 88) {
                tiles[i].Initialize(tiles[j].Type(), tiles[j].Value());
            } else if (action < 95) {
                constexpr TileEffect effects[] = {TileEffect::Unknown, TileEffect::FloatingItem,
                                                  TileEffect::Memory, TileEffect::Frozen};
                tiles[i].SetEffectType(effects[pick(4)]);
            } else {
                tiles[i].FreezeValue(static_cast<int32_t>(pick(3)));
            }
            // What changed is not in the view until the next check.
            if (action < 60) {
                EXPECT_FALSE(cache.Current(tiles)) << at;
            }
            ASSERT_TRUE(cache.Check(tiles, thaw)) << at;
            if (!board.HasAnyTileOnBoard()) break;
        }
    }
}

}  // namespace
}  // namespace mahjong

namespace mahjong {
namespace {

// A view's subscriber may change another tile while the rule sets the flags; the next hint
// must see that change, not the free tiles as they were counted.
TEST(FreePairsView, ATileThatASubscriberTakesDuringTheCheckIsNoLongerFree) {
    const TileDataSimplified f(TileType::Dot, 1), g(TileType::Dot, 2), h(TileType::Dot, 3);
    // Tile 3 covers tile 2; tiles 0, 1, 4 and 5 are free.
    BoardData board = testlayouts::BoardWithFaces(
        {{0, 0, 1}, {10, 0, 1}, {20, 0, 1}, {20, 0, 2}, {30, 0, 1}, {40, 0, 1}}, {f, f, g, h, g, h});
    board.CheckInteractableTiles();
    ASSERT_FALSE(board.Tiles[2].IsInteractable());
    const Subscription taker = board.Tiles[2].OnInteractableStateChanged.Subscribe(
        [&board] { board.Tiles[0].SetLocation(TileLocation::Stock); });
    board.MoveTilesToStock({&board.Tiles[3], &board.Tiles[5]});
    ASSERT_FALSE(board.Tiles[0].IsOnBoard());
    DefaultRandom random(5);
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(board.HintMove(false, -1, false, random),
                  (std::vector<TileData*>{&board.Tiles[2], &board.Tiles[4]}));
}

}  // namespace
}  // namespace mahjong

namespace mahjong {
namespace {

std::vector<std::size_t> Indexes(const BoardData& board, const std::vector<TileData*>& tiles) {
    std::vector<std::size_t> at;
    for (const TileData* t : tiles)
        at.push_back(static_cast<std::size_t>(t - board.Tiles.data()));
    return at;
}

// A copy of a checked board takes the board's cache along; its hints, removals (thawing
// included) and flags must be those of the literal rule on a copy, which starts from scratch.
TEST(FreePairsView, ACopyOfACheckedBoardPlaysAsTheLiteralRulesOnACopy) {
#ifdef NDEBUG
    const int cases = 120;
#else
    const int cases = 30;
#endif
    for (int c = 0; c < cases; ++c) {
        std::mt19937 rng(static_cast<uint32_t>(1000 + c));
        BoardData board = Board(rng, CaseLayout(c, rng));
        // Tutorial tiles stay interactable: the rule sets them again on every pass.
        for (TileData& t : board.Tiles)
            t.IsTutorial(std::uniform_int_distribution<int>(0, 99)(rng) < 3);
        board.CheckInteractableTiles();
        DefaultRandom play(static_cast<uint32_t>(c));
        for (int step = 0; step < 80; ++step) {
            const std::string at = "case " + std::to_string(c) + " step " + std::to_string(step);
            BoardData copy(board);
            BoardData literal(board);
            for (int move = 0; move < 3; ++move) {
                DefaultRandom a(static_cast<uint32_t>(step * 3 + move));
                DefaultRandom b(static_cast<uint32_t>(step * 3 + move));
                const std::vector<TileData*> pair = copy.HintMove(false, -1, false, a);
                const std::vector<TileData*> expected = reference::HintMove(literal, false, -1, false, b);
                ASSERT_EQ(Indexes(copy, pair), Indexes(literal, expected)) << at << " move " << move;
                copy.MoveTilesToStock(pair);
                reference::MoveTilesToStock(literal, expected);
                for (std::size_t i = 0; i < copy.Tiles.size(); ++i) {
                    const TileData& t = copy.Tiles[i];
                    const TileData& u = literal.Tiles[i];
                    ASSERT_TRUE(t.Location() == u.Location() && t.TopFree() == u.TopFree() &&
                                t.LeftFree() == u.LeftFree() && t.RightFree() == u.RightFree() &&
                                t.IsInteractable() == u.IsInteractable() &&
                                t.FreezeValue() == u.FreezeValue())
                        << at << " move " << move << " tile " << i;
                }
            }
            const std::vector<TileData*> pair = board.HintMove(false, -1, false, play);
            if (pair.empty()) break;
            board.MoveTilesToStock(pair);
        }
    }
}

}  // namespace
}  // namespace mahjong
