/*
 * These tests follow a level from its catalogue text to the tiles that BoardData::Initialize
 * deals. CatalogueLevel parses the text and sets up the configs, and Deal then assigns faces to
 * groups of tiles, works in any forced faces and applies the effects. ScriptedRandom is passed to
 * both steps, so a test can prescribe the draws of a deal and check how many were made or which
 * range was asked for. Levels without faces in their text take another path, where the deal itself
 * finds a winnable arrangement.
 */
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "board/BoardData.h"
#include "board/LevelData.h"
#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

// The parts between the bars are the id, the settings with seed 512, the faces, one group of tile
// indexes per face, and then one list of positions per layer, starting at layer 0. Here layer 0 is
// empty and layer 1 holds x 0, 2, 4 and 6, where 100004 means x 4 with the Frozen effect.
constexpr const char* kExample = "10003|-1,512,-1,-1,-1|1;35|0;1|2;3||0;2;100004;6";

LevelData CatalogueLevel(const std::string& text, IRandom& random,
                         LevelDifficulty difficulty = LevelDifficulty::Easy) {
    LevelData level(text, difficulty);
    // The text is parsed before the configs are initialized, and both happen before the board is
    // dealt from the level.
    level.ParseLevelData(random);
    level.InitializeConfigs(LevelType::Specific, 0);
    return level;
}

// The level is taken by non-const reference because dealing can write to it: a generated deal
// stores its groups in MatchIndexes.
BoardData Deal(LevelData& level, IRandom& random, const std::vector<TileDataSimplified>& forced = {}) {
    BoardData board;
    board.Initialize(level, forced, random);
    return board;
}

std::vector<int32_t> DataIds(const BoardData& board) {
    std::vector<int32_t> ids;
    for (const TileData& t : board.Tiles)
        ids.push_back(t.DataId());
    return ids;
}

TEST(Deal, ExampleLevelGivesFourTilesWithTheThirdFrozen) {
    ScriptedRandom random;
    LevelData level = CatalogueLevel(kExample, random);
    // These two fields are not in the level text. They are set on the parsed level and must reach
    // the board through Initialize.
    level.TutorialId = "tut";
    level.ForceHighlightFreeTile = true;
    BoardData board = Deal(level, random);

    EXPECT_EQ(board.Id, "10003");
    EXPECT_EQ(board.Seed, 512);
    EXPECT_EQ(board.Difficulty, LevelDifficulty::Easy);
    EXPECT_EQ(board.TutorialId, "tut");
    EXPECT_TRUE(board.ForceHighlightFreeTile);
    EXPECT_EQ(board.TilesScheme, 0);
    // The size is in whole tiles, not grid units: the row runs from x 0 to the right edge of the
    // tile at x 6, so (6 + 2) / 2 = 4 wide and 1 high.
    EXPECT_EQ(board.GridSize, (Float2{4.0f, 1.0f}));
    EXPECT_TRUE(board.GameStarted);
    ASSERT_EQ(board.Tiles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const TileData& t = board.Tiles[i];
        EXPECT_EQ(t.ID(), i);
        EXPECT_EQ(t.GridPosition(), (GridPos{2 * i, 0, 1}));
        EXPECT_TRUE(t.IsOnBoard() && t.IsFaceUp() && t.IsClickable());
    }
    EXPECT_EQ(board.Tiles[2].Effect(), TileEffect::Frozen);
    EXPECT_EQ(board.Tiles[2].FreezeValue(), 4);
    // Tiles 0 and 3 are the ends of the row and have a free side. Tiles 1 and 2 are shut in on
    // both sides, and tile 2 is frozen as well.
    const bool interactable[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(board.Tiles[i].IsInteractable(), interactable[i]) << i;
    // Both groups have two entries, so the two faces land on the two pairs in either order.
    std::vector<TileType> types;
    for (const TileData& t : board.Tiles)
        types.push_back(t.Type());
    EXPECT_TRUE(
        (types == std::vector<TileType>{TileType::Dot, TileType::Dot, TileType::Flower, TileType::Flower}) ||
        (types == std::vector<TileType>{TileType::Flower, TileType::Flower, TileType::Dot, TileType::Dot}));
}

TEST(Deal, OddGroupsKeepTheirFaceAndEvenGroupsAreShuffled) {
    // Faces Dot 1 (three tiles), Dot 2 and Dot 3 (pairs) over seven tiles in a row.
    const std::string text = "1|1|1;2;3|0;1;2|3;4|5;6|0;2;4;6;8;10;12";
    for (bool swapped : {false, true}) {
        ScriptedRandom random;
        LevelData level = CatalogueLevel(text, random);
        // The values are set after parsing, so they serve the deal. Keys 0.1 and 0.9 keep the two
        // pairs in order; 0.9 and 0.1 reverse them, which gives Dot 3 to tiles 3 and 4 and Dot 2
        // to tiles 5 and 6. The group of three takes no key and keeps Dot 1 either way.
        random.values = swapped ? std::deque<float>{0.9f, 0.1f} : std::deque<float>{0.1f, 0.9f};
        BoardData board = Deal(level, random);
        std::vector<int32_t> expected =
            swapped ? std::vector<int32_t>{1, 1, 1, 3, 3, 2, 2} : std::vector<int32_t>{1, 1, 1, 2, 2, 3, 3};
        EXPECT_EQ(DataIds(board), expected) << (swapped ? "swapped" : "in order");
        EXPECT_EQ(random.valueCalls, 2) << "one shuffle key per even group";
    }
}

TEST(Deal, EqualShuffleKeysKeepTheGroupOrder) {
    ScriptedRandom random;
    LevelData level = CatalogueLevel("1|1|1;2;3|0;1|2;3|4;5|0;2;4;6;8;10", random);
    // With equal keys the result depends on the sort being stable. An unstable sort could order
    // the pairs differently from one standard library to another.
    random.values = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(DataIds(Deal(level, random)), (std::vector<int32_t>{1, 1, 2, 2, 3, 3}));
}

TEST(Deal, FlowersAndSeasonsTakeShuffledValuesFromTheirBags) {
    // Two flower faces over eight tiles, one season face over three (odd, fixed) tiles.
    const std::string text = "1|1|35;36;39|0;1;2;3|4;5;6;7|8;9;10|0;2;4;6;8;10;12;14|0;2;4";
    // The outcome is random, but the counts must hold for any order of draws, so a spread of seeds
    // is tried instead of one scripted sequence.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        ScriptedRandom random(seed);
        LevelData level = CatalogueLevel(text, random);
        BoardData board = Deal(level, random);
        // The eight flower tiles draw from a bag of four values that is refilled once it is empty.
        // Two full bags give each value 8 / 4 = 2 times, whatever the order.
        std::map<int32_t, int> flowers;
        std::vector<int32_t> seasons;
        for (const TileData& t : board.Tiles) {
            if (t.Type() == TileType::Flower) ++flowers[t.Value()];
            if (t.Type() == TileType::Season) seasons.push_back(t.Value());
        }
        EXPECT_EQ(flowers, (std::map<int32_t, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}})) << "seed " << seed;
        ASSERT_EQ(seasons.size(), 3u);
        // adjacent_find compares neighbours only, so equal values have to be brought together
        // first.
        std::sort(seasons.begin(), seasons.end());
        EXPECT_TRUE(std::adjacent_find(seasons.begin(), seasons.end()) == seasons.end())
            << "three seasons from one bag are distinct, seed " << seed;
    }
}

TEST(Deal, ForcedFacesPreferGroupsOfTwo) {
    // Groups: a pair (positions 0, 1) and a group of four (positions 2..5).
    const std::string text = "1|1|1;2|0;1|2;3;4;5|0;2;4;6;8;10";
    ScriptedRandom random;
    LevelData level = CatalogueLevel(text, random);
    BoardData board = Deal(level, random, {TileDataSimplified(TileType::Wind, 3)});
    // 303 stands for Wind 3. Both tiles of the pair get the forced face; the group of four is not
    // considered while a group of two is available.
    EXPECT_EQ(board.Tiles[0].DataId(), 303);
    EXPECT_EQ(board.Tiles[1].DataId(), 303);
    EXPECT_EQ(random.lastRange, std::make_pair(0, 1)) << "one candidate";
}

TEST(Deal, DailyForcedFaceOnGroupsOfFourTakesValuesOneAndTwo) {
    const std::string text = "1|1|1;2|0;1;2;3|4;5;6;7|0;2;4;6;8;10;12;14";
    ScriptedRandom random;
    LevelData level = CatalogueLevel(text, random);
    random.values = {0.2f, 0.8f};  // group order kept
    // The upper bound of the range is exclusive: (0, 2) offers the two groups of four, and the
    // answer 1 picks tiles 4 to 7.
    random.ranges = {1};           // the second group of four
    BoardData board = Deal(level, random, {TileDataSimplified(TileType::DailyChallenge, 7)});
    // Two of the four tiles are replaced, and the other two keep Dot 2 so that they still form a
    // pair. The forced value 7 is not used: the replaced tiles get values 1 and 2, shown as 801
    // and 802.
    EXPECT_EQ(DataIds(board), (std::vector<int32_t>{1, 1, 1, 1, 801, 802, 2, 2}));
    EXPECT_EQ(random.lastRange, std::make_pair(0, 2));
}

TEST(Deal, ForcedFlowerTakesBagValuesAndAForcedFaceWithoutAnEvenGroupIsSkipped) {
    ScriptedRandom random;
    LevelData level = CatalogueLevel("1|1|1|0;1|0;2", random);
    BoardData board = Deal(level, random, {TileDataSimplified(TileType::Flower, 4)});
    EXPECT_EQ(board.Tiles[0].Type(), TileType::Flower);
    // The value 4 in the request does not end up on both tiles, because a forced flower draws a
    // value for each tile just as a dealt one does.
    EXPECT_NE(board.Tiles[0].Value(), board.Tiles[1].Value()) << "two draws from one bag";

    LevelData odd = CatalogueLevel("1|1|1|0;1;2|0;2;4", random);
    // The capture has to exist before the deal, or the message would be gone by the time it is
    // looked for.
    ScopedLogCapture log;
    BoardData oddBoard = Deal(odd, random, {TileDataSimplified(TileType::Wind, 1)});
    EXPECT_EQ(DataIds(oddBoard), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_TRUE(log.Contains("forced face")) << "the skipped face is logged";
}

TEST(Deal, CatalogueEffectsAreAppliedAfterTheFacesInEffectOrder) {
    // Memory at x 0, firework at x 2 and 4, target at x 6, floating item at x 8.
    const std::string text = "1|1|1;2;3|0;1|2;3|4;5|200000;300002;300004;400006;500008;10";
    ScriptedRandom random;
    LevelData level = CatalogueLevel(text, random);
    // The text already puts a floating item at x 8 on layer 0, so this tile receives two effects
    // and shows which of them is applied last.
    level.EffectTilePositions[TileEffect::Frozen].push_back(GridPos{8, 0, 0});  // overridden by floating item
    // A position without a tile must be passed over without stopping the remaining effects.
    level.EffectTilePositions[TileEffect::Frozen].push_back(GridPos{40, 0, 0});  // no tile there
    BoardData board = Deal(level, random);
    const TileEffect effects[] = {TileEffect::Memory, TileEffect::Firework,     TileEffect::Firework,
                                  TileEffect::Target, TileEffect::FloatingItem, TileEffect::Unknown};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(board.Tiles[i].Effect(), effects[i]) << i;
    EXPECT_FALSE(board.Tiles[0].IsFaceUp());
    // Tiles 1 and 2 were dealt from different groups, yet both end up as 901: the firework effect
    // replaces the face. Applied before the faces, it would be overwritten by them.
    EXPECT_EQ(board.Tiles[1].DataId(), 901);
    EXPECT_EQ(board.Tiles[2].DataId(), 901);
    // The later effect replaces the earlier one but does not undo its freeze value, so the tile
    // remains locked.
    EXPECT_EQ(board.Tiles[4].FreezeValue(), 4) << "frozen first, then the floating item";
    EXPECT_FALSE(board.Tiles[4].IsInteractable());
}

TEST(Deal, GeneratedLevelsGetAWinnableDeal) {
    ScriptedRandom random;
    // The faces part is empty and no groups follow, so the deal has to choose both. CatalogueLevel
    // is of no use here because it sets up the level as Specific.
    LevelData level("5|1||0;2", LevelDifficulty::Easy);
    level.ParseLevelData(random);
    level.InitializeConfigs(LevelType::Generated, 0);
    BoardData board;
    board.Initialize(level, {}, random);
    ASSERT_EQ(board.Tiles.size(), 2u);
    EXPECT_EQ(board.Tiles[0].DataId(), board.Tiles[1].DataId());
    EXPECT_TRUE(board.Tiles[0].IsInteractable() && board.Tiles[1].IsInteractable());
    // Two tiles make one pair, so the recorded solution is a single move of two ids.
    ASSERT_EQ(board.WinnableMoves.size(), 1u);
    EXPECT_EQ(board.WinnableMoves[0].IDs.size(), 2u);
    ASSERT_EQ(level.MatchIndexes.size(), 1u);
    std::vector<int32_t> group = level.MatchIndexes[0];
    // The order of the ids within a group is not fixed, so they are sorted before the comparison.
    std::sort(group.begin(), group.end());
    EXPECT_EQ(group, (std::vector<int32_t>{0, 1}));
}

TEST(Deal, StartParametersThenLevel) {
    ScriptedRandom random;
    GameStartParameters parameters(GameType::Adventure, "test");
    parameters.id = "ignored";
    parameters.level = 12;
    parameters.objective = LevelObjective::memory_tiles;
    parameters.progressionId = "p";
    BoardData board;
    // Attempt is set before the first Initialize to show that starting a game resets the board
    // without losing the count.
    board.Attempt = 3;
    board.Initialize(parameters);
    EXPECT_EQ(board.GameType, GameType::Adventure);
    EXPECT_EQ(board.Level, 12);
    EXPECT_EQ(board.Objective, LevelObjective::memory_tiles);
    EXPECT_EQ(board.Attempt, 3) << "kept by reset";

    LevelData level = CatalogueLevel(kExample, random);
    // The second Initialize builds on the first. Level and GameType keep what the start parameters
    // gave, while Id, Objective and ProgressionId are overwritten, even though a plain Reset would
    // keep the id and the progression.
    board.Initialize(level, {}, random);
    EXPECT_EQ(board.Id, "10003");
    EXPECT_EQ(board.Level, 12);
    EXPECT_EQ(board.GameType, GameType::Adventure);
    EXPECT_EQ(board.Objective, LevelObjective::unknown) << "the level's objective wins";
    EXPECT_EQ(board.ProgressionId, "");
}

}  // namespace
}  // namespace mahjong
