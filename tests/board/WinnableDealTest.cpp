/*
 * Checks how a generated level becomes a board that can be cleared, from the seeded number
 * generator up to the finished deal. The seed alone decides positions, groups and recorded moves,
 * while the passed-in random source decides the faces. Most tests parse a level with
 * GeneratedLevel, build the board with DynamicBoard, which also writes the groups, the faces and
 * the seed in use back into the level, and then replay the recorded moves with
 * ClearedByWinnableMoves. Because the level is changed on the way, a test that compares two deals
 * needs a new level for each.
 */
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "board/BoardData.h"
#include "board/GameData.h"
#include "board/LevelData.h"
#include "board/MahjongExtensions.h"
#include "board/SubtractiveRandom.h"
#include "tests/board/RulesTestSupport.h"
#include "tests/board/TestRandom.h"
#include "tests/board/reference/TestLayouts.h"

namespace mahjong {
namespace {

using testlayouts::GeneratedLevelString;

TEST(SubtractiveRandom, ReferenceValues) {
    // Next scales this sample down to the asked range: 1559595546 is about 0.726 of the largest
    // int32, which gives 72 out of 100 and 7 out of 10.
    EXPECT_EQ(SubtractiveRandom(0).InternalSample(), 1559595546);
    EXPECT_EQ(SubtractiveRandom(0).Next(0, 100), 72);
    EXPECT_EQ(SubtractiveRandom(0).Next(0, 10), 7);
    EXPECT_EQ(SubtractiveRandom(42).InternalSample(), 1434747710);
    EXPECT_EQ(SubtractiveRandom(42).Next(0, 100), 66);
    EXPECT_EQ(SubtractiveRandom(1).Next(0, 100), 24);
    // The sign of the seed does not matter; the smallest seed behaves as the largest.
    EXPECT_EQ(SubtractiveRandom(-42).InternalSample(), 1434747710);
    // The smallest int32 has no positive counterpart, so it cannot simply be negated like -42 and
    // needs a rule of its own.
    EXPECT_EQ(SubtractiveRandom(INT32_MIN).InternalSample(), SubtractiveRandom(INT32_MAX).InternalSample());

    // A long run stays in range and, for one seed, repeats.
    SubtractiveRandom a(2024), b(2024);
    // Both generators must advance once per round, since the comparison is between samples at the
    // same place in the sequence.
    for (int i = 0; i < 1000; ++i) {
        const int32_t x = a.InternalSample();
        ASSERT_EQ(x, b.InternalSample());
        ASSERT_TRUE(x >= 0 && x < SubtractiveRandom::MBIG);
    }
    for (int32_t seed : {0, 1, 7, 99998, 161803398, 161803399, 2000000000, INT32_MAX}) {
        SubtractiveRandom g(seed);
        for (int i = 0; i < 200; ++i) {
            const int32_t x = g.Next(-5, 5);
            ASSERT_TRUE(x >= -5 && x < 5) << seed;
        }
        // IndexFromFirstSample must agree with Next on a new generator. A caller that needs one
        // index per seed can then work from the first sample and still get the same choice.
        EXPECT_EQ(SubtractiveRandom::IndexFromFirstSample(SubtractiveRandom(seed).InternalSample(), 37),
                  SubtractiveRandom(seed).Next(0, 37));
    }
}

TEST(SeededChoice, RandomBySeedPicksFloorOfTheFirstSampleTimesTheCount) {
    const std::vector<int> ten = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // Seed 0 has a first sample of about 0.726, so the index is the floor of 7.26 and the element
    // is 17.
    EXPECT_EQ(MahjongExtensions::RandomBySeed(ten, 0), 17);
    EXPECT_EQ(MahjongExtensions::RandomBySeed(ten, 12345), 10);
    EXPECT_EQ(MahjongExtensions::RandomBySeed(ten, 0), MahjongExtensions::RandomBySeed(ten, 0));

    ScopedLogCapture log;
    // An empty list gives no value and leaves one log line, which names the element type.
    EXPECT_EQ(MahjongExtensions::RandomBySeed(std::vector<TileData*>{}, 3), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Array length is 0. Returning default(")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("TileData*")) << log.Lines()[0];
}

TEST(SeededChoice, RandomByWeightWalksTheWeights) {
    const std::vector<TileDataSimplified> faces = {
        {TileType::Dot, 1, 0}, {TileType::Dot, 2, 0}, {TileType::Dot, 3, 5}};
    // r is uniform in 0..5: r = 0 takes the first face, 1..5 the third.
    std::vector<std::size_t> picks;
    // The weights add up to 5 and the upper end of Range is exclusive, so the call asks for 0 to
    // 6. Walking the list subtracts each weight from r until nothing is left: r = 0 stops at the
    // first face even though its weight is 0, while r = 1 passes both zero weights and stops at
    // the third.
    for (int r = 0; r <= 5; ++r) {
        ScriptedRandom random;
        random.ranges = {r};
        picks.push_back(*MahjongExtensions::RandomIndexByWeight(faces, random));
        EXPECT_EQ(random.lastRange, (std::pair<int, int>{0, 6}));
    }
    EXPECT_EQ(picks, (std::vector<std::size_t>{0, 2, 2, 2, 2, 2}));

    // A negative total leaves nothing to draw r from (r = 0) and can end the walk without a
    // face: one is then drawn uniformly.
    ScriptedRandom random;
    // The total is -2, so the weighted draw is skipped and this 1 goes to the uniform draw over
    // two faces, which picks the second.
    random.ranges = {1};
    const std::vector<TileDataSimplified> odd = {{TileType::Dot, 1, -3}, {TileType::Dot, 2, 1}};
    EXPECT_EQ(MahjongExtensions::RandomByWeight(odd, random), odd[1]);
    EXPECT_EQ(random.rangeCalls, 1);
    EXPECT_EQ(random.lastRange, (std::pair<int, int>{0, 2}));
    // With no faces there is nothing to fall back on, so the result is empty.
    EXPECT_EQ(MahjongExtensions::RandomByWeight({}, random), std::nullopt);
}

// A generated level over the positions, configured as the tool does (whole catalogue,
// weights 0), parsed from its level string.
LevelData GeneratedLevel(const std::vector<GridPos>& positions, int32_t seed,
                         const std::string& id = "90001") {
    // Parsing gets a generator of its own, so draws made there cannot use up the values a test has
    // scripted or change its counts.
    ScriptedRandom parse;
    LevelData level(GeneratedLevelString(id, seed, positions), LevelDifficulty::Medium);
    level.ParseLevelData(parse);
    level.InitializeConfigs(LevelType::Generated, 0);
    return level;
}

// The board as Initialize(level) has it when the dynamic data are built.
BoardData DynamicBoard(LevelData& level, IRandom& random) {
    BoardData board;
    board.Reset();
    // The seed and id have to be in place before the dynamic data are built: generation starts
    // from the board's seed, and the log lines name the level. Reset comes first so that it cannot
    // wipe them.
    board.Seed = level.Seed;
    board.Id = level.Id();
    board.InitializeDynamicData(level, random);
    return board;
}

// Lays n tiles side by side on one layer. Neighbours touch, so at the start only the two end tiles
// have a free side and a row is cleared from the outside in.
std::vector<GridPos> Row(int n) {
    std::vector<GridPos> positions;
    for (int i = 0; i < n; ++i)
        positions.push_back({2 * i, 0, 1});
    return positions;
}

TEST(DynamicData, PlaceholderFacesAndGroups) {
    struct Case {
        std::vector<GridPos> positions;
        std::map<int32_t, int> tilesPerDataId;  // placeholder face -> tiles
        std::vector<std::size_t> groupSizes;    // sorted
    };
    std::map<int32_t, int> big;
    for (int face = 1; face <= 34; ++face) {
        const TileDataSimplified f = GameData::GetTileDataById(face);
        // The key is the data id, type times 100 plus value. Pyramid144 has 144 tiles for 34
        // faces: four tiles each make 136, and the remaining 8 go in pairs to the first four
        // faces, which get 6.
        big[static_cast<int32_t>(f.Type) * 100 + f.Value] = face <= 4 ? 6 : 4;
    }
    std::vector<std::size_t> bigGroups(30, 4);
    // The same split as group sizes, already in ascending order: thirty groups of 4, then four of
    // 6.
    bigGroups.insert(bigGroups.end(), 4, 6);
    const Case cases[] = {
        {testlayouts::Pyramid144(), big, bigGroups},
        {Row(8), {{1, 4}, {2, 2}, {3, 2}}, {2, 2, 4}},
        {Row(2), {{1, 2}}, {2}},
    };
    for (const Case& c : cases) {
        LevelData level = GeneratedLevel(c.positions, 3);
        DefaultRandom random(5);
        BoardData board = DynamicBoard(level, random);
        std::map<int32_t, int> perFace;
        // At this stage the tiles still carry placeholder faces; the faces drawn for the level are
        // in level.Tiles, one for each group.
        for (const TileData& t : board.Tiles)
            ++perFace[t.DataId()];
        EXPECT_EQ(perFace, c.tilesPerDataId) << c.positions.size() << " positions";
        std::vector<std::size_t> sizes;
        for (const std::vector<int32_t>& group : level.MatchIndexes)
            sizes.push_back(group.size());
        // Groups stand in face order, which puts the larger ones first, so they are sorted before
        // the comparison.
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.groupSizes);
        EXPECT_EQ(level.Tiles.size(), level.MatchIndexes.size());
        EXPECT_TRUE(ClearedByWinnableMoves(board));
        // Tile ids must equal the indexes in Tiles after the deal, since the recorded moves refer
        // to tiles by id.
        for (std::size_t i = 0; i < board.Tiles.size(); ++i)
            EXPECT_EQ(board.Tiles[i].ID(), static_cast<int32_t>(i));
    }
}

TEST(DynamicData, WholeCatalogueAtWeightZeroGivesTheFirstFacesInGroupOrder) {
    LevelData level = GeneratedLevel(testlayouts::Pyramid36(), 17);
    DefaultRandom random(1);
    BoardData board = DynamicBoard(level, random);
    EXPECT_TRUE(ClearedByWinnableMoves(board));
    ASSERT_EQ(level.Tiles.size(), 13u);  // 18 pairs, 13 placeholder faces
    for (std::size_t g = 0; g < level.Tiles.size(); ++g) {
        // With all weights zero the total is 0 and r can only be 0, which takes the first face
        // still left. The order is therefore that of the catalogue, whatever the random seed.
        EXPECT_EQ(level.Tiles[g], GameData::GetAllTiles()[g]) << g;
    }
    // Groups follow the tiles: group k holds the final positions of the k-th placeholder face.
    std::vector<int32_t> firstGroup;
    for (const TileData& t : board.Tiles) {
        if (t.DataId() == board.Tiles[0].DataId()) {
            // Translates a tile back to the index of its position in the level. The tiles have
            // been moved around by the deal, so a tile's own index would not do.
            auto at = std::find(level.TilePositions.begin(), level.TilePositions.end(), t.GridPosition());
            firstGroup.push_back(static_cast<int32_t>(at - level.TilePositions.begin()));
        }
    }
    // Compared without sorting: the indexes in a group follow the order of the tiles on the board.
    EXPECT_EQ(level.MatchIndexes[0], firstGroup);
}

TEST(DynamicData, FacesComeFromTheSchemeByWeightEachOnce) {
    LevelData level = GeneratedLevel(Row(8), 4);  // three groups
    // Replaces the catalogue that GeneratedLevel configured with three faces of weight 0, 10 and
    // 1, just enough for the three groups.
    level.TilesInScheme = {{TileType::Wind, 2, 0}, {TileType::Dragon, 1, 10}, {TileType::Bamboo, 7, 1}};
    ScriptedRandom random;
    // For r = 11 the walk subtracts 0 and 10, and the last 1 is used up at Bamboo 7. That face is
    // then removed, so the total drops to 10, and r = 3 passes Wind 2 and ends at Dragon 1. A
    // taken face never comes back.
    random.ranges = {11, 3, 0};
    // Generation makes no unseeded draw for a seed of 0 or more, so the scripted draws
    // reach the faces: r = 11 of 0..11 takes Bamboo 7; then r = 3 of 0..10 Dragon 1;
    // then the last face.
    BoardData board = DynamicBoard(level, random);
    EXPECT_TRUE(ClearedByWinnableMoves(board));
    EXPECT_EQ(level.Tiles, (std::vector<TileDataSimplified>{
                               {TileType::Bamboo, 7, 1}, {TileType::Dragon, 1, 10}, {TileType::Wind, 2, 0}}));
    // One draw per group, including the last, where only one face is left.
    EXPECT_EQ(random.rangeCalls, 3);

    // Fewer scheme faces than groups: the rest come uniformly from the unused catalogue.
    LevelData short_ = GeneratedLevel(Row(8), 4);
    short_.TilesInScheme = {{TileType::Dot, 1, 0}};
    // The first 0 takes the only scheme face; the other two are uniform picks of the first unused
    // catalogue face.
    random.ranges = {0, 0, 0};
    EXPECT_TRUE(ClearedByWinnableMoves(DynamicBoard(short_, random)));
    EXPECT_EQ(short_.Tiles,
              (std::vector<TileDataSimplified>{{TileType::Dot, 1}, {TileType::Dot, 2}, {TileType::Dot, 3}}))
        << "Dot 1 was used, so the first catalogue face left is Dot 2";
}

TEST(DynamicData, SameLevelAndSeedGiveTheSamePairStructureAndMoves) {
    for (const std::vector<GridPos>& layout : {testlayouts::Pyramid144(), testlayouts::Pyramid36()}) {
        LevelData first = GeneratedLevel(layout, 812);
        LevelData second = GeneratedLevel(layout, 812);
        // The generators are seeded differently on purpose: what is equal below can then only come
        // from the level and its seed.
        DefaultRandom randomA(1), randomB(2);
        BoardData a = DynamicBoard(first, randomA);
        BoardData b = DynamicBoard(second, randomB);
        EXPECT_EQ(Positions(a), Positions(b));
        EXPECT_EQ(a.WinnableMoves, b.WinnableMoves);
        EXPECT_EQ(first.MatchIndexes, second.MatchIndexes);
        EXPECT_FALSE(a.WinnableMoves.empty());
        EXPECT_TRUE(ClearedByWinnableMoves(a));
        EXPECT_TRUE(ClearedByWinnableMoves(b));

        // Dealt in full, the faces differ from run to run but the recorded moves still clear it.
        LevelData third = GeneratedLevel(layout, 812);
        LevelData fourth = GeneratedLevel(layout, 812);
        BoardData c, d;
        c.Initialize(third, {}, randomA);
        d.Initialize(fourth, {}, randomB);
        // The full deal records the same moves as the placeholder board, because new faces are
        // given to whole groups and tiles that matched before still match.
        EXPECT_EQ(c.WinnableMoves, a.WinnableMoves);
        EXPECT_TRUE(ClearedByWinnableMoves(c));
        EXPECT_TRUE(ClearedByWinnableMoves(d));
        std::vector<int32_t> facesC, facesD;
        for (std::size_t i = 0; i < c.Tiles.size(); ++i) {
            facesC.push_back(c.Tiles[i].DataId());
            facesD.push_back(d.Tiles[i].DataId());
        }
        // Equal faces here would mean that the deal ignores the random source. Both generators
        // have constant seeds, so the outcome does not vary between runs.
        EXPECT_NE(facesC, facesD);
    }
}

TEST(DynamicData, OddLayoutsAreRejectedUnchanged) {
    LevelData level = GeneratedLevel(Row(3), 1);
    BoardData board;
    board.Reset();
    // A tile put in beforehand shows that the odd count is rejected before the board is touched.
    board.Tiles.emplace_back(0, TileType::Dot, 1);
    DefaultRandom random(1);
    EXPECT_THROW(board.InitializeDynamicData(level, random), std::invalid_argument);
    EXPECT_EQ(board.Tiles.size(), 1u);
    // The level must come through the failure unchanged as well.
    EXPECT_EQ(level.TilePositions.size(), 3u);
}

// Tiles 0 and 1 stacked, two more side by side: a seed whose first pick takes the two
// side by side leaves the stacked pair, which no reshuffle can free.
const std::vector<GridPos> kStackAndPair = {{0, 0, 1}, {4, 0, 1}, {6, 0, 1}, {0, 0, 2}};

TEST(DynamicData, AStuckSeedGivesWayToTheNextSeedThatWorks) {
    // Find a configured seed that fails while a later one works.
    int32_t failing = -1;
    // Tries seeds from 0 upwards and stops at the first that fails, so the test does not rely on a
    // known number. All four tiles have the same face, which means that a failure is due to the
    // layout and not to the faces.
    for (int32_t seed = 0; seed < 200 && failing < 0; ++seed) {
        BoardData probe = testlayouts::BoardWithFaces(kStackAndPair, {{TileType::Dot, 1}});
        probe.Seed = seed;
        DefaultRandom random(1);
        std::optional<BoardData> solved = probe.GenerateWinnableBoard(true, false, random);
        if (!solved) {
            failing = seed;
            continue;
        }
        // Before a failing seed turns up, the working ones are checked too: their deal must clear
        // the board.
        probe.SetWinnableBoardData(*solved, false);
        EXPECT_TRUE(ClearedByWinnableMoves(probe)) << seed;
    }
    // Without a failing seed the rest would have nothing to test, and the level would get a seed
    // of -1.
    ASSERT_GE(failing, 0);

    LevelData level = GeneratedLevel(kStackAndPair, failing, "90007");
    ScopedLogCapture log;
    DefaultRandom random(9);
    BoardData board = DynamicBoard(level, random);
    EXPECT_GT(board.Seed, failing);
    // The search goes at most 100 seeds beyond the configured one.
    EXPECT_LE(board.Seed, failing + 100);
    // The level takes over the seed that worked, so dealing it again starts from there and does
    // not repeat the search.
    EXPECT_EQ(level.Seed, board.Seed);
    EXPECT_TRUE(ClearedByWinnableMoves(board));
    EXPECT_TRUE(log.Contains(
        fmt::format("level 90007: seed {} gives no winnable deal, using seed {}", failing, board.Seed)));
    // The seed used is the first that works from tile i on position i.
    for (int32_t seed = failing; seed < board.Seed; ++seed) {
        BoardData probe = testlayouts::BoardWithFaces(kStackAndPair, {{TileType::Dot, 1}});
        probe.Seed = seed;
        EXPECT_FALSE(probe.GenerateWinnableBoard(true, false, random)) << seed;
    }

    // A seed that works is kept, with nothing logged.
    LevelData good = GeneratedLevel(kStackAndPair, board.Seed, "90008");
    ScopedLogCapture quiet;
    // The random source has moved on since the first deal, and the moves must come out the same
    // all the same.
    BoardData same = DynamicBoard(good, random);
    EXPECT_TRUE(ClearedByWinnableMoves(same));
    EXPECT_EQ(same.Seed, board.Seed);
    EXPECT_EQ(same.WinnableMoves, board.WinnableMoves);
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST(DynamicData, WhenNoSeedWorksTheLayoutIsDealtAsPlaced) {
    // Two tiles stacked: never solvable.
    LevelData level = GeneratedLevel({{2, 2, 1}, {2, 2, 2}}, 50, "90009");
    ScopedLogCapture log;
    DefaultRandom random(3);
    BoardData board = DynamicBoard(level, random);
    // When the search ends without a result, the configured seed is restored instead of keeping
    // the last one tried.
    EXPECT_EQ(board.Seed, 50);
    EXPECT_EQ(level.Seed, 50);
    EXPECT_TRUE(board.WinnableMoves.empty());
    EXPECT_EQ(board.Tiles[0].GridPosition(), (GridPos{2, 2, 1}));
    EXPECT_EQ(board.Tiles[1].GridPosition(), (GridPos{2, 2, 2}));
    // The group is formed even so, which means the level can still be given faces.
    EXPECT_EQ(level.MatchIndexes, (std::vector<std::vector<int32_t>>{{0, 1}}));
    // Both ends were tried: the configured seed and the 100 after it.
    EXPECT_TRUE(log.Contains("no winnable deal for seeds 50 to 150"));
}

TEST(WinnableBoard, GeneratedCopyIsSolvedAndTheBoardUnchanged) {
    BoardData board =
        testlayouts::BoardWithFaces(testlayouts::Pyramid36(), {{TileType::Dot, 1}, {TileType::Dot, 2}});
    board.Seed = 21;
    board.CheckInteractableTiles();
    // A move from earlier play, with ids that no tile on this board has. The solved copy inherits
    // it, so it ends up at the front of the solution.
    board.Moves = {MoveData({90, 91}, false, false)};
    const std::string before = Snapshot(board);
    DefaultRandom random(4);
    std::optional<BoardData> solved = board.GenerateWinnableBoard(true, false, random);
    ASSERT_TRUE(solved);
    // Generation works on a copy: the saved form and the unsaved tile state of the board must be
    // the same as before the call.
    EXPECT_EQ(Snapshot(board), before);
    EXPECT_FALSE(solved->HasAnyTileOnBoard());
    ASSERT_EQ(solved->Moves.size(), 19u) << "the move made before, then 18 pairs";
    EXPECT_EQ(solved->Moves[0], board.Moves[0]);

    board.SetWinnableBoardData(solved, false);
    EXPECT_EQ(board.WinnableMoves, solved->Moves);
    // The inherited move has to go before the replay, which would look for tiles 90 and 91 and
    // report them as not free.
    board.WinnableMoves.erase(board.WinnableMoves.begin());
    EXPECT_TRUE(ClearedByWinnableMoves(board));

    // None changes nothing.
    const std::string placed = Snapshot(board);
    // Even with ice removal asked for, an empty result leaves the board alone.
    board.SetWinnableBoardData(std::optional<BoardData>{}, true);
    EXPECT_EQ(Snapshot(board), placed);
}

TEST(WinnableBoard, FrozenAndFloatingTilesKeepTheirPlacesAndRemoveIceThaws) {
    BoardData board =
        testlayouts::BoardWithFaces(testlayouts::Pyramid36(), {{TileType::Dot, 1}, {TileType::Dot, 2}});
    board.Tiles[3].FreezeValue(2);
    board.Tiles[30].SetEffectType(TileEffect::FloatingItem);
    // A floating item is collected alone, so its partner would be left over. With both out of the
    // pairing, 34 tiles remain, an even number.
    board.Tiles[28].SetLocation(TileLocation::Stock);  // the floating item's partner
    // Freedom is worked out after the freeze, effect and location changes, since it would
    // otherwise describe the board as it was before them.
    board.CheckInteractableTiles();
    for (bool removeIce : {false, true}) {
        DefaultRandom random(8);
        std::optional<BoardData> solved = board.GenerateWinnableBoard(false, removeIce, random);
        ASSERT_TRUE(solved) << removeIce;
        EXPECT_EQ(solved->Tiles[3].GridPosition(), board.Tiles[3].GridPosition());
        EXPECT_EQ(solved->Tiles[30].GridPosition(), board.Tiles[30].GridPosition());
        // The solution is applied to a copy, so the second round starts from the same frozen board
        // as the first.
        BoardData applied(board);
        applied.SetWinnableBoardData(*solved, removeIce);
        // Without ice removal the count of 2 stays on the tile and has to run down during the
        // replay.
        EXPECT_EQ(applied.Tiles[3].FreezeValue(), removeIce ? 0 : 2);
        EXPECT_TRUE(ClearedByWinnableMoves(applied)) << "the frozen tile thaws on the way";
    }
}

TEST(WinnableBoard, IsBoardWinnable) {
    BoardData pair = testlayouts::BoardWithFaces({{0, 0, 1}, {2, 0, 1}}, {{TileType::Dot, 1}});
    pair.CheckInteractableTiles();
    DefaultRandom random(2);
    EXPECT_TRUE(pair.IsBoardWinnable(random));
    pair.Tiles[1].FreezeValue(3);
    // Brings the tile states up to date after the freeze, before the playout reads them.
    pair.CheckInteractableTiles();
    EXPECT_FALSE(pair.IsBoardWinnable(random))
        << "the pair needs a frozen tile, and the playout thaws nothing";
    // With no tiles there is nothing left to clear, which counts as won.
    EXPECT_TRUE(BoardData().IsBoardWinnable(random)) << "an empty board";

    BoardData stacked = testlayouts::BoardWithFaces({{0, 0, 1}, {0, 0, 2}}, {{TileType::Dot, 1}});
    stacked.CheckInteractableTiles();
    EXPECT_FALSE(stacked.IsBoardWinnable(random));
    // The playout must run on a copy; the tiles of the asked board stay where they are.
    EXPECT_TRUE(stacked.Tiles[1].IsOnBoard()) << "the board itself is not played";
}

}  // namespace
}  // namespace mahjong
