/*
 * These tests cover BoardData as a record in memory, without parsing or dealing a level. RowBoard
 * builds a small board by hand, and the tests change its tiles or fields and then look at what the
 * queries, Reset and the copy constructor make of them. They separate state that survives a reset
 * or a copy from state that starts afresh. The last test covers the start parameters taken from an
 * existing board.
 */
#include "board/BoardData.h"

#include <gtest/gtest.h>

namespace mahjong {
namespace {

// Tiles in a row on layer 1, one per id; stock tiles are listed by id.
BoardData RowBoard(int count, const std::vector<int>& inStock = {}) {
    BoardData board;
    // Reset puts the record into its started state before tiles are added. It also empties Tiles,
    // so calling it after the loop would leave no tiles.
    board.Reset();
    for (int i = 0; i < count; ++i) {
        board.Tiles.emplace_back(i, TileType::Dot, 1);
        // Neighbours are 2 apart in x, the width of a tile, so they touch without overlapping.
        // Freedom is not computed here, and the tiles keep the flags that their placement gives
        // them.
        board.Tiles.back().Initialize(GridPos{2 * i, 0, 1});
    }
    // Ids are used as indexes, which works because tile i was added at index i. An id outside 0 to
    // count - 1 would read past the list.
    for (int id : inStock)
        board.Tiles[id].SetLocation(TileLocation::Stock);
    return board;
}

TEST(BoardData, FreshAndResetRecords) {
    BoardData fresh;
    EXPECT_EQ(fresh.Seed, -1);
    // A fresh record and a reset one differ on purpose in this test: TilesScheme is 0 here but -1
    // after Reset, GameStarted goes from false to true, and PowerUpsUsage from empty to four
    // zeros.
    EXPECT_EQ(fresh.TilesScheme, 0);
    EXPECT_FALSE(fresh.GameStarted);
    EXPECT_TRUE(fresh.PowerUpsUsage.empty());

    BoardData board = RowBoard(2);
    // The fields from Id to GameSaveTimestamp must survive Reset, while those from Seed onwards
    // must be cleared. Each gets a value unlike its default, so that keeping and clearing can be
    // told apart.
    board.Id = "42";
    board.Level = 5;
    board.GameType = GameType::Daily;
    board.Difficulty = LevelDifficulty::Hard;
    board.TutorialId = "t";
    board.Attempt = 2;
    board.ProgressionId = "p";
    board.GameSaveTimestamp = 99;
    board.Seed = 7;
    board.Objective = LevelObjective::target_tiles;
    board.Moves.emplace_back(std::vector<int32_t>{0, 1}, true, false);
    board.WinnableMoves.emplace_back(std::vector<int32_t>{0, 1}, true, false);
    board.TilesSets.emplace_back("gold", std::vector<int32_t>{0});
    board.TilesCollectionName = "c";
    board.GridSize = {3, 4};
    board.GameCanceled = board.GameRestored = board.RewardsClaimed = board.ForceHighlightFreeTile = true;
    board.StuckTotal = 3;
    board.TimeSpent = 60;
    // Five entries go in and exactly four zeros come out, so Reset replaces the list rather than
    // zeroing the entries it finds.
    board.PowerUpsUsage = {1, 2, 3, 4, 5};

    board.Reset();
    EXPECT_EQ(board.Seed, -1);
    EXPECT_EQ(board.Objective, LevelObjective::unknown);
    EXPECT_TRUE(board.Tiles.empty() && board.Moves.empty() && board.WinnableMoves.empty() &&
                board.TilesSets.empty());
    EXPECT_EQ(board.TilesScheme, -1);
    EXPECT_EQ(board.TilesCollectionName, "");
    EXPECT_EQ(board.GridSize, (Float2{0, 0}));
    EXPECT_TRUE(board.GameStarted);
    EXPECT_FALSE(board.GameCanceled || board.GameRestored || board.RewardsClaimed ||
                 board.ForceHighlightFreeTile);
    EXPECT_EQ(board.PowerUpsUsage, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(board.StuckTotal, 0);
    EXPECT_EQ(board.TimeSpent, 0);
    // Kept.
    EXPECT_EQ(board.Id, "42");
    EXPECT_EQ(board.Level, 5);
    EXPECT_EQ(board.GameType, GameType::Daily);
    EXPECT_EQ(board.Difficulty, LevelDifficulty::Hard);
    EXPECT_EQ(board.TutorialId, "t");
    EXPECT_EQ(board.Attempt, 2);
    EXPECT_EQ(board.ProgressionId, "p");
    EXPECT_EQ(board.GameSaveTimestamp, 99);
}

TEST(BoardData, CountsAndFinishing) {
    // With six tiles and two in stock, four tiles are left. That makes 6 / 2 = 3 pairs in total, 4
    // / 2 = 2 left and 3 - 2 = 1 collected.
    BoardData board = RowBoard(6, {0, 1});
    EXPECT_EQ(board.TilesLeft(), 4);
    EXPECT_EQ(board.TilesCollected(), 2);
    EXPECT_EQ(board.PairsTotal(), 3);
    EXPECT_EQ(board.PairsLeft(), 2);
    EXPECT_EQ(board.PairsCollected(), 1);
    EXPECT_EQ(board.BoardTiles().size(), 4u);
    EXPECT_EQ(board.StockTiles().size(), 2u);
    EXPECT_FALSE(board.GameFinished());

    // The finishing rule depends on the game type. Four tiles still lie on the board, yet an
    // adventure game ends once no adventure tile remains, and TilesCollected then jumps from 2 to
    // 6.
    board.GameType = GameType::Adventure;
    EXPECT_TRUE(board.GameFinished()) << "no adventure tile left";
    EXPECT_EQ(board.TilesCollected(), 6) << "a finished game collects every tile";
    board.Tiles[3].IsAdventure(true);
    EXPECT_FALSE(board.GameFinished());
    EXPECT_EQ(board.AdventureTiles().size(), 1u);

    // Back in a Progression game the adventure flag on tile 3 no longer decides the outcome; the
    // game finishes here with the board cleared.
    board.GameType = GameType::Progression;
    for (TileData& t : board.Tiles)
        t.SetLocation(TileLocation::Stock);
    EXPECT_TRUE(board.GameFinished());
    EXPECT_FALSE(board.HasAnyTileOnBoard());
    // The tiles still carry layer 1, but the maximum is taken over tiles on the board, and with
    // none there it falls back to 0.
    EXPECT_EQ(board.MaxLayer(), 0);
}

TEST(BoardData, FilteredTileLists) {
    BoardData board = RowBoard(5, {4});
    board.Tiles[0].FreezeValue(2);  // frozen and top-free
    board.Tiles[1].FreezeValue(2);
    board.Tiles[1].TopFree(false);  // frozen but covered
    board.Tiles[2].IsHighlighted(true);
    board.Tiles[3].SetPositionOnLayer({6, 0, 4});
    // This call changes the face and leaves the location alone. The tile stays in stock, which
    // WisdomChallengeTile below depends on.
    board.Tiles[4].Initialize(TileType::WisdomChallenge, 3);
    board.Tiles[4].SetPositionOnLayer({0, 0, 9});  // in stock: not part of MaxLayer

    // The generic parameter lets one lambda take the lists from both the const and the non-const
    // overload.
    auto ids = [](const auto& list) {
        std::vector<int32_t> out;
        for (const TileData* t : list)
            out.push_back(t->ID());
        return out;
    };
    EXPECT_EQ(ids(board.FrozenTiles()), (std::vector<int32_t>{0}));
    EXPECT_EQ(ids(board.HighlightedTiles()), (std::vector<int32_t>{2}));
    EXPECT_EQ(board.MaxLayer(), 4);
    ASSERT_NE(board.WisdomChallengeTile(), nullptr);
    EXPECT_EQ(board.WisdomChallengeTile()->ID(), 4);
    const BoardData& constBoard = board;
    EXPECT_EQ(ids(constBoard.FrozenTiles()), (std::vector<int32_t>{0}));
    board.Tiles[4].SetLocation(TileLocation::Board);
    EXPECT_EQ(board.WisdomChallengeTile(), nullptr) << "only a wisdom tile in stock counts";

    EXPECT_EQ(board.GetTile(3)->GridPosition(), (GridPos{6, 0, 4}));
    EXPECT_EQ(board.GetTile(GridPos{4, 0, 1})->ID(), 2);
    // A lookup by position needs the layer to match too: tile 2 lies at x 4, y 0, but on layer 1.
    // Both kinds of lookup answer a miss with a null pointer, so callers have to check.
    EXPECT_EQ(board.GetTile(GridPos{4, 0, 2}), nullptr);
    EXPECT_EQ(board.GetTile(77), nullptr);
}

TEST(BoardData, AdventureBucketIsAnIdRange) {
    // The range includes 6000000 and excludes 8000000. Spaces around the number are tolerated, but
    // a trailing letter makes the id count as no number, and that gives false instead of an error.
    const std::pair<const char*, bool> cases[] = {
        {"6000000", true}, {"7999999", true}, {"8000000", false},  {"5999999", false},
        {"abc", false},    {"", false},       {" 6000001 ", true}, {"6000001x", false},
    };
    for (const auto& [id, expected] : cases) {
        BoardData board;
        board.Id = id;
        EXPECT_EQ(board.IsAdventureBucket(), expected) << "\"" << id << "\"";
    }
}

TEST(BoardData, DeepCopyForSimulations) {
    BoardData board = RowBoard(3, {2});
    board.Id = "7";
    board.Seed = 11;
    board.Level = 4;
    board.GameType = GameType::Adventure;
    board.Attempt = 2;
    board.GameRestored = true;
    board.TimeSpent = 30;
    board.StuckTotal = 1;
    board.GameSaveTimestamp = 1767225600;
    board.Moves.emplace_back(std::vector<int32_t>{2, 1}, false, true);
    board.TilesSets.emplace_back("jade", std::vector<int32_t>{0, 1});
    int raised = 0;
    // The handler counts selection changes on the original tile. If the copy took over its
    // subscribers, selecting the copied tile further down would raise the count.
    Subscription sub1 = board.Tiles[0].OnSelectedStateChanged.Subscribe([&] { ++raised; });

    BoardData copy(board);
    EXPECT_EQ(copy.Id, "7");
    EXPECT_EQ(copy.Seed, 11);
    EXPECT_EQ(copy.Level, 4);
    EXPECT_EQ(copy.GameType, GameType::Adventure);
    EXPECT_EQ(copy.Attempt, 2);
    EXPECT_EQ(copy.StuckTotal, 1);
    EXPECT_EQ(copy.GameSaveTimestamp, 1767225600);
    // The copy is not made member by member: GameRestored and TimeSpent start over, while
    // StuckTotal and GameSaveTimestamp are carried across. A newly added field needs a decision on
    // which side it belongs.
    EXPECT_FALSE(copy.GameRestored);
    EXPECT_EQ(copy.TimeSpent, 0);
    EXPECT_EQ(copy.Moves, board.Moves);
    EXPECT_EQ(copy.TilesSets, board.TilesSets);
    ASSERT_EQ(copy.Tiles.size(), 3u);
    EXPECT_TRUE(copy.Tiles[2].IsInStock());
    // The original tile is top-free from its placement and its copy is not, so freedom has to be
    // computed again on the copy before anything relies on it.
    EXPECT_FALSE(copy.Tiles[0].TopFree()) << "tiles go through the simulation copy";

    copy.Tiles[0].IsSelected(true);
    // This changes the inner list of a move, not just the list of moves, so it would expose ids
    // shared between the two boards.
    copy.Moves[0].IDs.push_back(9);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(board.Tiles[0].IsSelected());
    EXPECT_EQ(board.Moves[0].IDs.size(), 2u) << "the copy owns its lists";
}

TEST(BoardData, StartParametersFromABoardRestartTheSameGame) {
    BoardData board;
    board.GameType = GameType::Daily;
    board.Level = 3;
    board.Id = "20001";
    board.Difficulty = LevelDifficulty::Hard;
    board.Objective = LevelObjective::floating_items;
    board.TilesCollectionName = "c";
    board.ProgressionId = "p";
    // The source comes from the second argument; the other seven values checked here come from the
    // board.
    GameStartParameters parameters(board, "restart");
    EXPECT_EQ(parameters.gameType, GameType::Daily);
    EXPECT_EQ(parameters.source, "restart");
    EXPECT_EQ(parameters.level, 3);
    EXPECT_EQ(parameters.id, "20001");
    EXPECT_EQ(parameters.difficulty, LevelDifficulty::Hard);
    EXPECT_EQ(parameters.objective, LevelObjective::floating_items);
    EXPECT_EQ(parameters.tilesCollectionName, "c");
    EXPECT_EQ(parameters.progressionId, "p");

    GameStartParameters fresh(GameType::Progression, "home");
    // Without a board to copy from, the level is -1 rather than 0, so an unset level differs from
    // level 0.
    EXPECT_EQ(fresh.level, -1);
    EXPECT_EQ(fresh.difficulty, LevelDifficulty::Unknown);
    EXPECT_EQ(fresh.objective, LevelObjective::unknown);
    EXPECT_TRUE(fresh.id.empty());
}

}  // namespace
}  // namespace mahjong
