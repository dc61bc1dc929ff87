// The shell's view of the game flow on the real GameplayManager and level catalogue: the
// play button resumes or deals, the test tools deal catalogue levels with overrides and
// win the game on screen.
#include <gtest/gtest.h>

#include "app/storage/MemoryPreferencesStore.h"
#include "gameplay/shell/ShellGameFlow.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

class ShellGameFlowTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    GameFixture app{store};
    ShellGameFlow flow{{app.flow(), app.core.levelsReader, app.core.gameplayState,
                        app.core.playerLevelVariable, app.core.debugSeedVariable,
                        app.core.debugDifficultyVariable, app.core.debugReviewLevelsVariable}};

    void SetUp() override { app.Start(); }
};

TEST_F(ShellGameFlowTest, PlayResumesTheLeftBoardAndDealsAFreshOneOtherwise) {
    flow.PlayProgression("home");
    app.WaitForDeal();
    ASSERT_EQ(app.current(), &app.core.gameplayState);
    const std::string id = app.boardData().Id;
    const int tiles = app.boardData().TilesLeft();
    std::vector<TileData*> pair = app.boardData().HintMove(true, -1, true, app.random);
    ASSERT_EQ(pair.size(), 2u);
    app.Tap(*pair[0]);
    app.Tap(*pair[1]);
    app.frames.Advance(1.0);
    app.flow().LeaveGameplay();
    EXPECT_EQ(app.current(), &app.core.homeState);

    flow.PlayProgression("home");
    app.WaitForDeal();
    EXPECT_EQ(app.boardData().Id, id);
    EXPECT_EQ(app.boardData().TilesLeft(), tiles - 2) << "resumed, not dealt again";
}

TEST_F(ShellGameFlowTest, TheLevelBrowserDealsACatalogueLevelWithItsOverridesAndWinNowWinsIt) {
    const std::string current = flow.CurrentLevelId();
    ASSERT_FALSE(current.empty());
    const std::string next = flow.NeighbourLevelId(current, true);
    ASSERT_FALSE(next.empty());
    EXPECT_NE(next, current);
    EXPECT_EQ(flow.NeighbourLevelId(next, false), current);

    flow.StartDebugLevel(next, LevelDifficulty::Hard, 1234);
    app.WaitForDeal();
    const BoardData* board = flow.CurrentBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Id, next);
    EXPECT_EQ(board->Seed, 1234);
    EXPECT_EQ(board->Difficulty, LevelDifficulty::Hard);

    app.core.homeState.Activate();
    flow.WinNow();
    app.frames.Advance(2.0);
    EXPECT_FALSE(board->HasAnyTileOnBoard());
    EXPECT_EQ(app.current(), &app.core.winState);

    // The play button leaves the review mode: the player's own level, without overrides.
    flow.PlayProgression("home");
    EXPECT_FALSE(app.core.debugReviewLevelsVariable.Value());
}

}  // namespace
}  // namespace mahjong::testing
