// The adventure gameplay's answers to the game flow: progression steps and the start
// parameters of an adventure level, and such a level dealt through the flow.
#include <gtest/gtest.h>

#include "app/storage/MemoryPreferencesStore.h"
#include "board/GameData.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

// The store is declared before the app because the app is built from it, and members are
// constructed in order of declaration.
class AdventuresGameplayLogicTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    GameFixture app{store};
    void SetUp() override { app.Start(); }
};

TEST_F(AdventuresGameplayLogicTest, AStepWithoutALevelIdPicksALevelOfItsBuckets) {
    const auto step = app.adventures.GetProgressionData("adventure_classic", 1);
    ASSERT_TRUE(step);
    // An unknown progression gives an empty result, not a default step.
    EXPECT_FALSE(app.adventures.GetProgressionData("no_such_progression", 1));

    // The empty id asks for a level to be picked from the step's buckets.
    const GameStartParameters parameters = app.adventures.GetNewGameParameters(
        "", 1, "adventure", step, app.adventuresSystem.CurrentProgressionData());
    EXPECT_EQ(parameters.gameType, GameType::Adventure);
    EXPECT_EQ(parameters.level, 1);
    EXPECT_EQ(parameters.source, "adventure");
    EXPECT_EQ(parameters.progressionId, "adventure_classic");
    EXPECT_EQ(parameters.objective, LevelObjective::memory_tiles);
    EXPECT_EQ(parameters.difficulty, GameData::ParseLevelDifficulty(step->difficulty));
    ASSERT_FALSE(parameters.id.empty());
    // A level id carries its bucket above the last four digits: 6000003 / 10000 is 600.
    EXPECT_EQ(std::stoi(parameters.id) / 10000, step->buckets[0]);

    // A given id is used as it is, with no draw from the buckets.
    EXPECT_EQ(app.adventures.GetNewGameParameters("6000003", 1, "adventure", step, {"x"}).id, "6000003");
}

TEST_F(AdventuresGameplayLogicTest, AnAdventureLevelIsDealtWithItsItemsAndResumedOnlyForItsLevel) {
    const auto step = app.adventures.GetProgressionData("adventure_classic", 1);
    app.flow().StartGame(app.adventures.GetNewGameParameters("", 1, "adventure", step,
                                                             app.adventuresSystem.CurrentProgressionData()));
    // The deal is not finished when StartGame returns, so the board may be read only after this
    // wait.
    app.WaitForDeal();
    BoardData& board = app.boardData();
    EXPECT_TRUE(board.IsAdventureGame());
    EXPECT_EQ(board.Objective, LevelObjective::memory_tiles);
    // Also keeps the loop below from passing on an empty list.
    EXPECT_FALSE(board.AdventureTiles().empty());
    for (const TileData* tile : board.AdventureTiles())
        EXPECT_TRUE(tile->IsMemoryEffect());

    // The type alone is not enough to resume: level 1 was dealt, so asking for level 2 must be
    // refused.
    EXPECT_TRUE(app.flow().CanRestoreGame(GameType::Adventure, 1, false));
    EXPECT_FALSE(app.flow().CanRestoreGame(GameType::Adventure, 2, false));
    EXPECT_EQ(app.board().ActiveGameType(), GameType::Adventure);
}

}  // namespace
}  // namespace mahjong::testing
