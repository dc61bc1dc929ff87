#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardData.h"
#include "board/MahjongExtensions.h"
#include "tests/board/RulesTestSupport.h"
#include "tests/board/TestRandom.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

using testlayouts::BoardWithFaces;

TEST(ShuffleTiles, SeededStepsFollowTheFixedIndex) {
    // Three tiles at positions 1, 2, 3 and a seed whose index among three is 1 (tile B):
    // A takes 2 and B takes 1; B meets itself; C takes 1 and B takes 3.
    int32_t seed = 0;
    while (MahjongExtensions::SeededIndex(3, seed) != 1)
        ++seed;
    BoardData board = BoardWithFaces({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, {{TileType::Dot, 1}});
    ScriptedRandom random;
    BoardData::ShuffleTiles({&board.Tiles[0], &board.Tiles[1], &board.Tiles[2]}, seed, random);
    EXPECT_EQ(Positions(board), (std::vector<GridPos>{{2, 0, 1}, {3, 0, 1}, {1, 0, 1}}));
    EXPECT_EQ(random.rangeCalls, 0);

    // Unseeded: one draw over the whole list per tile, in order.
    random.ranges = {2, 2, 0};
    BoardData::ShuffleTiles({&board.Tiles[0], &board.Tiles[1], &board.Tiles[2]}, -1, random);
    EXPECT_EQ(random.rangeCalls, 3);
    EXPECT_EQ(random.lastRange, (std::pair<int, int>{0, 3}));
    // A<->C: A 1, C 2; B<->C: B 2, C 3; C<->A: C 1, A 3.
    EXPECT_EQ(Positions(board), (std::vector<GridPos>{{3, 0, 1}, {2, 0, 1}, {1, 0, 1}}));
}

TEST(LayerPairs, GreedyDisjointPairs) {
    auto pairsOf = [](const std::vector<TileDataSimplified>& faces) {
        std::vector<GridPos> positions;
        for (std::size_t i = 0; i < faces.size(); ++i)
            positions.push_back({static_cast<int32_t>(4 * i), 0, 1});
        BoardData board = BoardWithFaces(positions, faces);
        std::vector<TileData*> tiles;
        for (TileData& t : board.Tiles)
            tiles.push_back(&t);
        EXPECT_EQ(PairIndexes(board, BoardData::GetLayerPairs(tiles)),
                  PairIndexes(board, reference::GetLayerPairs(tiles)));
        return PairIndexes(board, BoardData::GetLayerPairs(tiles));
    };
    const TileDataSimplified dot1{TileType::Dot, 1}, dot2{TileType::Dot, 2}, flower{TileType::Flower, 2};
    EXPECT_EQ(pairsOf({dot1, dot1, dot1, dot1}), (std::vector<std::vector<long>>{{0, 1}, {2, 3}}));
    EXPECT_EQ(pairsOf({dot1, dot2, dot1}), (std::vector<std::vector<long>>{{0, 2}}));
    EXPECT_EQ(pairsOf({dot2, dot1, flower, dot1, dot2, flower, dot1}),
              (std::vector<std::vector<long>>{{0, 4}, {1, 3}, {2, 5}}));
}

// Two layers: six Dot tiles on layer 1 and six Bamboo tiles on layer 2, all candidates.
BoardData TwoLayerBoard() {
    std::vector<GridPos> positions;
    std::vector<TileDataSimplified> faces;
    for (int i = 0; i < 6; ++i) {
        positions.push_back({4 * i, 0, 1});
        faces.push_back({TileType::Dot, 1 + i % 3});
    }
    for (int i = 0; i < 6; ++i) {
        positions.push_back({4 * i, 4, 2});
        faces.push_back({TileType::Bamboo, 1 + i % 3});
    }
    BoardData board = BoardWithFaces(positions, faces);
    board.CheckInteractableTiles();
    return board;
}

TEST(ShuffleBoard, FrozenSkippedAndStockTilesKeepTheirPlaces) {
    for (int32_t seed : {-1, 0, 7}) {
        BoardData board = TwoLayerBoard();
        board.Tiles[1].FreezeValue(2);
        board.Tiles[2].SetLocation(TileLocation::Stock);
        const std::vector<GridPos> before = Positions(board);
        for (int round = 0; round < 20; ++round) {
            DefaultRandom random(static_cast<uint32_t>(round));
            board.ShuffleBoard(seed < 0 ? seed : seed + round, {5, 9}, random);
            const std::vector<GridPos> after = Positions(board);
            for (int kept : {1, 2, 5, 9})
                EXPECT_EQ(after[kept], before[kept]) << "tile " << kept << " seed " << seed;
            std::vector<GridPos> sortedBefore = before, sortedAfter = after;
            std::sort(sortedBefore.begin(), sortedBefore.end());
            std::sort(sortedAfter.begin(), sortedAfter.end());
            EXPECT_EQ(sortedAfter, sortedBefore) << "positions are only exchanged";
        }
    }
}

TEST(ShuffleBoard, SeededShufflesRepeatAndUnseededOnesVary) {
    BoardData a = TwoLayerBoard();
    BoardData b = TwoLayerBoard();
    ScriptedRandom random;
    a.ShuffleBoard(31, {}, random);
    b.ShuffleBoard(31, {}, random);
    EXPECT_EQ(Positions(a), Positions(b));
    EXPECT_EQ(random.rangeCalls, 0);

    std::set<std::vector<GridPos>> seen;
    for (uint32_t s = 0; s < 10; ++s) {
        BoardData c = TwoLayerBoard();
        DefaultRandom engine(s);
        c.ShuffleBoard(-1, {}, engine);
        seen.insert(Positions(c));
    }
    EXPECT_GT(seen.size(), 5u);
}

TEST(ShuffleBoard, AdventureBoardsLiftLayerOnePairsOrShuffleAgainWhenThereAreNone) {
    struct Case {
        bool layerOnePairs;
        int expectedDraws;
        const char* name;
    };
    // Unseeded draws: one per exchanged pair of layer 1, one per tile in each layer shuffle,
    // and one per candidate in the final whole shuffle when nothing was exchanged.
    for (const Case& c :
         {Case{true, 3 + 6 + 6, "pairs on layer 1"}, Case{false, 6 + 6 + 12, "no pair on layer 1"}}) {
        BoardData board = TwoLayerBoard();
        board.GameType = GameType::Adventure;
        if (!c.layerOnePairs) {
            const TileDataSimplified distinct[] = {{TileType::Wind, 1},   {TileType::Wind, 2},
                                                   {TileType::Wind, 3},   {TileType::Wind, 4},
                                                   {TileType::Dragon, 1}, {TileType::Dragon, 2}};
            for (int i = 0; i < 6; ++i)
                board.Tiles[i].Initialize(distinct[i].Type, distinct[i].Value);
        }
        ScriptedRandom random;
        board.ShuffleBoard(-1, {}, random);
        EXPECT_EQ(random.rangeCalls, c.expectedDraws) << c.name;
    }

    // Seeded: every layer-1 pair is exchanged with the same upper pair, so only the first
    // one stays lifted; the per-layer shuffles keep each tile on its side of layer 1.
    BoardData board = TwoLayerBoard();
    board.Id = "6000005";  // an adventure bucket
    ScriptedRandom random;
    BoardData literal(board);
    board.ShuffleBoard(11, {}, random);
    reference::ShuffleBoard(literal, 11, {}, random);
    EXPECT_EQ(Positions(board), Positions(literal));
    EXPECT_EQ(std::count_if(board.Tiles.begin(), board.Tiles.end(),
                            [](const TileData& t) { return t.Type() == TileType::Dot && t.Layer() == 2; }),
              2);
}

}  // namespace
}  // namespace mahjong
