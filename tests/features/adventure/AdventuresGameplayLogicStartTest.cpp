// Starting adventure levels as the event asks: resumed, dealt again when stuck, or drawn
// from the step; and the event's rewards on the rewards popup.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/storage/MemoryPreferencesStore.h"
#include "features/rewards/RewardsHandler.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

class AdventuresStartLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.Start();
        app.adventures.Connect({&app.flow(), &app.board(), &rewards, &app.haptics, &app.adventuresSystem});
    }
    void Start(int level) {
        app.adventures.StartLevel(level, app.adventuresSystem.CurrentProgressionData());
        app.WaitForDeal();
    }

    MemoryPreferencesStore store;
    GameFixture app{store};
    Inventory inventory{app.dispatcher};
    UIStatePopup rewardsState{app.core.uiSystem, "rewards"};
    RewardsHandler rewards{{app.dispatcher, inventory, app.core.uiSystem, rewardsState, {}}};
};

TEST_F(AdventuresStartLevelTest, AnUnfinishedLevelResumesAStuckOneIsDealtAgainAnotherLevelIsFresh) {
    Start(1);
    BoardData& board = app.boardData();
    ASSERT_TRUE(board.IsAdventureGame());
    EXPECT_EQ(board.Level, 1);
    EXPECT_EQ(board.Attempt, 1);
    const std::string id = board.Id;
    ASSERT_TRUE(board.HasAnyMoves(app.random));

    // Unfinished with moves: resumed as it stands.
    Start(1);
    EXPECT_TRUE(app.boardData().GameRestored);
    EXPECT_EQ(app.boardData().Attempt, 1);

    // Unfinished without a move: the same layout again, as a further attempt.
    for (TileData& tile : app.boardData().Tiles)
        if (tile.IsOnBoard()) tile.SetLocation(TileLocation::Stock);
    app.boardData().Tiles[0].SetLocation(TileLocation::Board);
    app.boardData().Tiles[0].IsAdventure(true);
    ASSERT_FALSE(app.boardData().HasAnyMoves(app.random));
    ASSERT_TRUE(app.flow().CanRestoreGame(GameType::Adventure, 1, false));
    Start(1);
    EXPECT_EQ(app.boardData().Id, id);
    EXPECT_EQ(app.boardData().Attempt, 2);
    EXPECT_FALSE(app.boardData().GameRestored);

    // Another step: a fresh layout from that step's buckets.
    Start(2);
    EXPECT_EQ(app.boardData().Level, 2);
    EXPECT_EQ(app.boardData().Objective, LevelObjective::target_tiles);
    EXPECT_EQ(app.boardData().Attempt, 1);
    EXPECT_EQ(std::count(app.haptics.History().begin(), app.haptics.History().end(), "medium"), 4);
}

TEST_F(AdventuresStartLevelTest, RewardsShowAsAGiftBoxWorthDoublingUnderTheAdventurePlacement) {
    ItemEntryArray items;
    items.itemEntries = {{"hint", 2, 0}};
    app.adventures.ReceiveRewards(items);
    const PendingReward* shown = rewards.Front();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->viewType, static_cast<int>(RewardViewType::GiftBox));
    EXPECT_EQ(shown->multiplier, 2);
    EXPECT_EQ(shown->placement, "adventure");
    EXPECT_EQ(shown->description, "");
    EXPECT_TRUE(app.core.uiSystem.IsCurrent(rewardsState));
    EXPECT_FALSE(app.adventures.IsAdventureGameInProgress());
    EXPECT_TRUE(app.adventures.AdventureLevelStartParameters().empty());
}

}  // namespace
}  // namespace mahjong::testing
