// Whole games through the game flow: dealt from the shipped catalogue, played by taps on the
// headless tile views, won, stuck, restarted, left and resumed after the app starts again.
#include <gtest/gtest.h>

#include "app/storage/MemoryPreferencesStore.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

class GameFlowTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    std::unique_ptr<GameFixture> app = std::make_unique<GameFixture>(store);

    void SetUp() override { app->Start(); }

    void StartProgression(const std::string& source = "play") {
        app->flow().StartGame(GameStartParameters(GameType::Progression, source));
        app->WaitForDeal();
    }

    // Taps the two tiles of a free pair, the solution's next move when there is one.
    bool TapNextPair() {
        std::vector<TileData*> pair = app->boardData().HintMove(true, -1, true, app->random);
        if (pair.size() < 2) return false;
        app->Tap(*pair[0]);
        app->Tap(*pair[1]);
        return true;
    }
};

TEST_F(GameFlowTest, ALevelPlayedByTapsIsWonAndThePlayerLevelRisesAfterTheWinScreen) {
    int levelWhenWinShown = -1;
    app->core.uiSystem.onStateChanged.Subscribe([&](UIStateBase* state, bool) {
        if (state == &app->core.winState) levelWhenWinShown = app->core.playerLevelVariable.Value();
    });
    StartProgression();
    ASSERT_EQ(app->current(), &app->core.gameplayState);
    ASSERT_GT(app->boardData().TilesLeft(), 0);

    for (int moves = 0; app->boardData().HasAnyTileOnBoard() && moves < 200; ++moves) {
        ASSERT_TRUE(TapNextPair());
        app->frames.Advance(0.2);
    }
    app->frames.Advance(1.0);
    EXPECT_EQ(app->current(), &app->core.winState);
    EXPECT_EQ(levelWhenWinShown, 0);
    EXPECT_EQ(app->core.playerLevelVariable.Value(), 1);
    EXPECT_EQ(app->riverRace.GamesWon(), 1);
    EXPECT_EQ(app->analytics.EventsNamed("level_win").size(), 1u);
}

}  // namespace
}  // namespace mahjong::testing
