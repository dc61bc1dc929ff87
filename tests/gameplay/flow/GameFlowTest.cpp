// Whole games through the game flow: dealt from the shipped catalogue, played by taps on the
// headless tile views, won, stuck, restarted, left and resumed after the app starts again.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/storage/MemoryPreferencesStore.h"
#include "base/Log.h"
#include "board/Text.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

// Each test gets its own in-memory store and a started app, then drives whole games through the
// flow: start, wait for the deal, tap pairs, advance simulated time, and read the resulting state
// from the board data, the current UI state and the recorded analytics and ad requests. The
// helpers act on whatever game is on the board, so a test starts or deals one before calling them.
class GameFlowTest : public ::testing::Test {
protected:
    // Declared before app because members are destroyed in reverse order: the store must exist
    // before the fixture that is built on it and must outlive it.
    MemoryPreferencesStore store;
    // Held by pointer so a test can destroy the whole app and build another one on the same store.
    std::unique_ptr<GameFixture> app = std::make_unique<GameFixture>(store);

    void SetUp() override { app->Start(); }

    // Resets nothing beforehand. Called while the same level is still unfinished, it therefore
    // takes the restart path and raises Attempt instead of dealing a new level.
    void StartProgression(const std::string& source = "play") {
        app->flow().StartGame(GameStartParameters(GameType::Progression, source));
        app->WaitForDeal();
    }

    // Taps the two tiles of a free pair, the solution's next move when there is one.
    bool TapNextPair() {
        // Fewer than two tiles means there is no pair to tap, and the helper reports false rather
        // than index into a short vector. True only says that both taps were sent; callers advance
        // the frames to let the move play out.
        std::vector<TileData*> pair = app->boardData().HintMove(true, -1, true, app->random);
        if (pair.size() < 2) return false;
        app->Tap(*pair[0]);
        app->Tap(*pair[1]);
        return true;
    }

    // What the daily tile overlay does once it has played: close and hand the pair back.
    void FinishDailyTileOverlay() {
        // Does nothing unless the overlay is the current state, so the play loops can call it on
        // each round.
        if (app->current() != &app->core.dailyTilesCollectedState) return;
        app->core.uiSystem.Back();
        std::vector<TileData*> daily;
        for (TileData& tile : app->boardData().Tiles) {
            if (tile.IsDailyChallenge()) daily.push_back(&tile);
        }
        app->board().OnTilesMatched(daily);
    }

    // Plays pairs by taps until the board is empty, then lets the end of the game run.
    void PlayToTheEnd() {
        // The cap of 2000 rounds at 0.2 s each, 400 simulated seconds, ends the loop if the board
        // never empties. A round with blocked input only advances time, since a tap made then
        // would not count as a move. A failing ASSERT leaves this helper only, and the calling
        // test goes on to its own checks.
        for (int i = 0; i < 2000 && app->boardData().HasAnyTileOnBoard(); ++i) {
            FinishDailyTileOverlay();
            if (!app->core.inputsHandler.GameplayBlocked()) {
                ASSERT_TRUE(TapNextPair());
            }
            app->frames.Advance(0.2);
        }
        // Three more simulated seconds in steps of 0.1 s. The overlay is checked on each step
        // because it can still open after the last pair has left the board, and the end of the
        // game would wait behind it.
        for (int i = 0; i < 30; ++i) {
            FinishDailyTileOverlay();
            app->frames.Advance(0.1);
        }
    }

    // Leaves two tiles that do not match on the board: no move left.
    void LeaveNoMove() {
        BoardData& board = app->boardData();
        std::vector<TileData*> tiles = board.BoardTiles();
        TileData* keep = nullptr;
        // There is no break, so the last tile that cannot match the first one is kept. If every
        // tile matches it, or the board is empty, keep stays null and the assertion stops the
        // helper before anything is moved.
        for (TileData* tile : tiles) {
            if (tile != tiles[0] && !BoardData::CanMatchTiles(*tiles[0], *tile)) keep = tile;
        }
        ASSERT_NE(keep, nullptr);
        std::vector<TileData*> others;
        for (TileData* tile : tiles) {
            if (tile != tiles[0] && tile != keep) others.push_back(tile);
        }
        // The tiles go to the stock directly through the board data, without taps, so no moves are
        // played on the way.
        board.MoveTilesToStock(others);
    }

    // Needs at least one recorded request, as back() on an empty list is undefined; any started
    // game provides one. Tests call this anew after each step instead of holding on to the
    // reference.
    const AdsDisplayHandler::LevelInterstitialRequest& LastInterstitial() {
        return app->ads.LevelInterstitialRequests().back();
    }
    int Count(const std::vector<std::string>& list, const std::string& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
};

// A free pair and a pair stacked on itself.
constexpr const char* kStuckAfterOnePair = "10008|1|1;2|0;1|2;3||0;4;20|20";

TEST_F(GameFlowTest, ALevelPlayedByTapsIsWonAndThePlayerLevelRisesAfterTheWinScreen) {
    // No player level is -1, so this value surviving to the end means the win screen was never
    // shown.
    int levelWhenWinShown = -1;
    Subscription sub1 = app->core.uiSystem.onStateChanged.SubscribeScoped([&](UIStateBase* state, bool) {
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
    // Together with the next check this pins the order: the level is still 0 when the win screen
    // appears and becomes 1 only afterwards.
    EXPECT_EQ(levelWhenWinShown, 0);
    EXPECT_EQ(app->core.playerLevelVariable.Value(), 1);
    EXPECT_EQ(app->riverRace.GamesWon(), 1);
    EXPECT_EQ(app->analytics.EventsNamed("level_win").size(), 1u);
}

TEST_F(GameFlowTest, AStuckBoardOpensTheNoMovesPopup1250MillisecondsAfterTheCheck) {
    StartProgression();
    app->DealLayout(kStuckAfterOnePair);
    // Negative until the move-completed event fires; the popup delay is measured from that moment
    // and not from the tap.
    double checkedAt = -1;
    Subscription sub2 =
        app->board().OnMoveCompletedEvent.SubscribeScoped([&] { checkedAt = app->clock.RealtimeSeconds(); });
    app->TapPair(0, 1);
    while (checkedAt < 0)
        app->frames.Step();
    EXPECT_EQ(app->boardData().StuckTotal, 1);  // raised before the wait
    // Steps single frames so the opening time is known to within one frame. The limit of 2 s after
    // the check ends the loop when no popup comes, and the expectations below then fail.
    while (app->current() != &app->core.noMovesState && app->clock.RealtimeSeconds() < checkedAt + 2)
        app->frames.Step();
    // The small tolerance absorbs rounding in the subtraction of two doubles. The upper bound
    // below leaves 20 ms for the frame in which the delay runs out.
    EXPECT_GE(app->clock.RealtimeSeconds() - checkedAt, GameplayManager::StuckDelaySeconds - 1e-9);
    EXPECT_LT(app->clock.RealtimeSeconds() - checkedAt, GameplayManager::StuckDelaySeconds + 0.02);
    EXPECT_EQ(app->current(), &app->core.noMovesState);
    EXPECT_EQ(app->analytics.EventsNamed("level_stuck").size(), 1u);
}

TEST_F(GameFlowTest, TheNoMovesPopupWaitsForAnotherPopupToClose) {
    UIStatePopup other(app->core.uiSystem, "other");
    StartProgression();
    app->DealLayout(kStuckAfterOnePair);
    app->TapPair(0, 1);
    // Short of the 1250 ms delay, so the other popup opens while the stuck wait is still running.
    // The 2 s that follow carry the wait well past its end.
    app->frames.Advance(0.8);
    other.Activate();
    app->frames.Advance(2.0);
    EXPECT_EQ(app->current(), &other);
    app->core.uiSystem.Back();
    // A single frame is enough: the delay has already run out, and closing the other popup does
    // not start it again.
    app->frames.Step();
    EXPECT_EQ(app->current(), &app->core.noMovesState);
}

TEST_F(GameFlowTest, StartingTheSameUnfinishedLevelAgainIsARestartAndAWonLevelGivesAFreshStart) {
    StartProgression();
    const std::string id = app->boardData().Id;
    EXPECT_EQ(app->boardData().Attempt, 1);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_start);
    EXPECT_EQ(LastInterstitial().adName, "");  // no interstitial before the first level of a run
    // Taken as a baseline, so the later checks count only the events added after the first start.
    const int newLevels = Count(app->analytics.AttributionEvents(), "new_level");

    app->flow().RestartGame("restart");
    app->WaitForDeal();
    EXPECT_EQ(app->boardData().Id, id);
    EXPECT_EQ(app->boardData().Attempt, 2);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_restart);
    EXPECT_EQ(LastInterstitial().adName, "level_restart_progression");

    // An ordinary start, not RestartGame, yet the level is unfinished: the id stays, Attempt goes
    // from 2 to 3 and the ad placement is that of a restart.
    app->flow().StartGame(GameStartParameters(GameType::Progression, "play"));
    app->WaitForDeal();
    EXPECT_EQ(app->boardData().Id, id);
    EXPECT_EQ(app->boardData().Attempt, 3);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_restart);
    const auto starts = app->analytics.EventsNamed("level_start");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts.back().Parameter("attempt"), "3");
    EXPECT_EQ(starts.back().Parameter("start_source"), "play");
    EXPECT_EQ(Count(app->analytics.AttributionEvents(), "new_level"), newLevels);  // not a new level

    PlayToTheEnd();
    // Asserted because the rest depends on it: without the win the next start would be another
    // restart of the same level.
    ASSERT_EQ(app->core.playerLevelVariable.Value(), 1);
    app->flow().StartGame(GameStartParameters(GameType::Progression, "play"));
    app->WaitForDeal();
    EXPECT_EQ(app->boardData().Attempt, 1);
    EXPECT_EQ(app->boardData().Level, 1);
    EXPECT_NE(app->boardData().Id, id);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_start);
    EXPECT_EQ(Count(app->analytics.AttributionEvents(), "new_level"), newLevels + 1);
}

TEST_F(GameFlowTest, ASavedBoardWithoutMovesIsNotResumedButDealtAgainFromItsLayout) {
    StartProgression();
    const std::string id = app->boardData().Id;
    LeaveNoMove();
    // The last argument decides whether a board without moves is refused. The same saved board
    // fails with true and passes with false, which shows that the missing moves are the only
    // obstacle.
    EXPECT_FALSE(app->flow().CanRestoreGame(GameType::Progression, 0, true));
    EXPECT_TRUE(app->flow().CanRestoreGame(GameType::Progression, 0, false));
    EXPECT_FALSE(app->flow().CanRestoreGame(GameType::Progression, 1, false));  // another level

    app->flow().StartGame(GameStartParameters(GameType::Progression, "play"));
    app->WaitForDeal();
    EXPECT_EQ(app->boardData().Id, id);
    EXPECT_EQ(app->boardData().Attempt, 2);
    // The layout is the same but the tiles are dealt afresh, so the board that was stuck has moves
    // again.
    EXPECT_TRUE(app->boardData().HasAnyMoves(app->random));
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_restart);
}

TEST_F(GameFlowTest, ALayoutThatLeftTheConfigurationIsNotResumedAndARestartDealsANewOne) {
    StartProgression();
    app->boardData().Id = "30012";  // bucket 3: not offered at the first level
    EXPECT_FALSE(app->flow().IsLevelIdAvailableInConfigs(30012));
    // The moves are not asked for here, and the level is the current one, so the refusal comes
    // from the layout id alone.
    EXPECT_FALSE(app->flow().CanRestoreGame(GameType::Progression, 0, false));
    app->flow().RestartGame("restart");
    app->WaitForDeal();
    EXPECT_NE(app->boardData().Id, "30012");
    EXPECT_TRUE(app->flow().IsLevelIdAvailableInConfigs(std::stoi(app->boardData().Id)));
    // Although RestartGame was called, a different layout counts as a first attempt and is
    // reported with the placement of a level start.
    EXPECT_EQ(app->boardData().Attempt, 1);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_start);
}

TEST_F(GameFlowTest, ALeftGameIsResumedAfterTheAppStartsAgainOnTheSameStore) {
    StartProgression();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(TapNextPair());
        app->frames.Advance(0.7);
    }
    const std::string savedTiles = app->boardData().ToJson();
    const auto moves = app->boardData().Moves;
    app->flow().LeaveGameplay();
    EXPECT_EQ(app->current(), &app->core.homeState);
    EXPECT_TRUE(app->boardData().GameCanceled);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_quit);
    EXPECT_EQ(LastInterstitial().adName, "level_quit_progression");
    app->frames.Step();

    // Destroyed explicitly first. Assigning the new fixture alone would build it while the old one
    // was still alive, and two apps would share the store.
    app.reset();
    app = std::make_unique<GameFixture>(store, 99);
    app->Start();
    // Checked before RestoreGame is called: the board has already been loaded from the store when
    // the app started.
    ASSERT_EQ(app->boardData().Moves, moves);
    ASSERT_TRUE(
        app->flow().CanRestoreGame(GameType::Progression, app->core.playerLevelVariable.Value(), true));
    app->flow().RestoreGame(GameType::Progression);
    app->WaitForDeal();
    EXPECT_TRUE(app->boardData().GameRestored);
    // Resuming is no new attempt. The new fixture has its own analytics, so the empty level_start
    // list below covers everything since the second app start.
    EXPECT_EQ(app->boardData().Attempt, 1);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_restore);
    EXPECT_TRUE(app->analytics.EventsNamed("level_start").empty());
    for (const TileData& tile : app->boardData().Tiles) {
        const bool inStock = tile.IsInStock();
        // Compares both ways: a tile in the stock must have its view at the stock position, and a
        // tile still on the board must not.
        EXPECT_EQ(app->view(tile.ID()).WorldPosition() == app->boardView.StockPosition(), inStock)
            << tile.ID();
    }

    PlayToTheEnd();
    EXPECT_EQ(app->current(), &app->core.winState);
    EXPECT_EQ(app->core.playerLevelVariable.Value(), 1);
    app->flow().LeaveGameplay();
    EXPECT_FALSE(app->boardData().GameCanceled);  // leaving a won game is no quit
    EXPECT_NE(LastInterstitial().placement, LevelInterstitialPlacement::level_quit);
}

TEST_F(GameFlowTest, ADailyWinGoesToTheCalendarWithoutWinScreenCounterOrGroveTiles) {
    const DateTime today = app->daily.Today();
    app->flow().StartGame(app->daily.GetNewGameParameters(today, "calendar"));
    app->WaitForDeal();
    BoardData& board = app->boardData();
    EXPECT_TRUE(board.IsDailyChallengeGame());
    EXPECT_EQ(board.Level, DailyChallengeHandler::GetLevel(today));
    // Drawing again for the same day gives the same level, so the board can be compared with a
    // second draw.
    EXPECT_EQ(board.Id, app->daily.DrawLevelId(today));
    int dailyTiles = 0;
    for (const TileData& tile : board.Tiles)
        dailyTiles += tile.IsDailyChallenge() ? 1 : 0;
    EXPECT_EQ(dailyTiles, 2);
    // The calendar's start records the day.
    app->daily.DataVariable().ValueRef().AddPlayedChallenge(today, board.Id);

    PlayToTheEnd();
    EXPECT_EQ(app->current(), &app->core.dailyChallengeState);
    EXPECT_TRUE(app->daily.IsCompleted(today));
    // A daily win leaves the ordinary progress alone: the session counter, grove tiles, player
    // level and river race wins are all still at zero.
    EXPECT_EQ(app->core.completedLevelsInSessionVariable.Value(), 0);
    EXPECT_EQ(app->grove.PlayerTiles(), 0);
    EXPECT_EQ(app->core.playerLevelVariable.Value(), 0);
    EXPECT_EQ(app->riverRace.GamesWon(), 0);
    // Other steps may be logged under the same event name, so the list is searched for this one
    // instead of being counted.
    bool winDaily = false;
    for (const auto& event : app->analytics.EventsNamed("ftue_action"))
        winDaily = winDaily || event.Parameter("step") == "win_daily";
    EXPECT_TRUE(winDaily);
}

TEST_F(GameFlowTest, ADailyStartKeepsTheSavedLayoutOnlyForTheSameUnfinishedDay) {
    const DateTime today = app->daily.Today();
    app->flow().StartGame(app->daily.GetNewGameParameters(today, "calendar"));
    app->WaitForDeal();
    const std::string id = app->boardData().Id;
    EXPECT_EQ(app->boardData().Attempt, 1);

    // Only the level is set here, with no layout id. The id that comes back is therefore the one
    // kept in the saved board.
    GameStartParameters again(GameType::Daily, "calendar");
    again.level = DailyChallengeHandler::GetLevel(today);
    app->flow().StartGame(again);
    app->WaitForDeal();
    EXPECT_EQ(app->boardData().Id, id);
    EXPECT_EQ(app->boardData().Attempt, 2);

    // One day is 86400 seconds. The different day gives a different level, so the unfinished board
    // of today is not continued and Attempt starts at 1 again.
    const DateTime yesterday = DateTime::FromUnixSeconds(today.unixSeconds - 86400);
    app->flow().StartGame(app->daily.GetNewGameParameters(yesterday, "calendar"));
    app->WaitForDeal();
    EXPECT_EQ(app->boardData().Level, DailyChallengeHandler::GetLevel(yesterday));
    EXPECT_EQ(app->boardData().Attempt, 1);
    EXPECT_EQ(LastInterstitial().placement, LevelInterstitialPlacement::level_start);
}

TEST_F(GameFlowTest, AnAdventureWhoseLastItemIsGoneIsCleanedUpThenWonWithOneCompletedEvent) {
    int completed = 0;
    Subscription sub3 = app->core.onGameCompletedEvent.SubscribeScoped([&] { ++completed; });
    // A memory pair (the adventure items) and two ordinary pairs, all free.
    app->DealLayout("10009|1|1;2;3|0;1|2;3|4;5||200000;200004;8;12;16;20", GameType::Adventure,
                    LevelObjective::memory_tiles);
    ASSERT_EQ(app->boardData().AdventureTiles().size(), 2u);
    app->TapPair(0, 1);
    app->frames.Advance(0.7);
    // The game already counts as completed once the adventure pair is matched, while four ordinary
    // tiles remain. Input stays blocked while the clean-up removes them.
    EXPECT_TRUE(app->core.inputsHandler.HasProcess(BlockerProcesses::AutoCompleteAnimation));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(app->boardData().TilesLeft(), 4);
    app->frames.Advance(4.0);
    EXPECT_EQ(app->boardData().TilesLeft(), 0);
    EXPECT_EQ(app->current(), &app->core.winState);
    // Still 1: emptying the board during the clean-up must not raise the completed event a second
    // time.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(app->core.completedLevelsInSessionVariable.Value(), 1);
    EXPECT_EQ(app->grove.PlayerTiles(), 0);  // the grove is not open to adventures
    EXPECT_FALSE(app->core.inputsHandler.HasProcess(BlockerProcesses::AutoCompleteAnimation));
}

TEST_F(GameFlowTest, ACleanUpThatRunsOutOfPairsStillWinsTheAdventure) {
    // The adventure items (a memory pair) and two tiles that match nothing.
    app->DealLayout("10010|1|1;2;3|0;1|2|3||200000;200004;8;12", GameType::Adventure,
                    LevelObjective::memory_tiles);
    app->TapPair(0, 1);
    app->frames.Advance(4.0);
    // The clean-up stops with two tiles it cannot pair. The win must not depend on an empty board,
    // or this game would never end.
    EXPECT_EQ(app->boardData().TilesLeft(), 2);
    EXPECT_EQ(app->current(), &app->core.winState);
    EXPECT_EQ(app->core.completedLevelsInSessionVariable.Value(), 1);
}

TEST_F(GameFlowTest, LeavingAStuckGameCallsOffItsNoMovesPopup) {
    StartProgression();
    app->DealLayout(kStuckAfterOnePair);
    app->TapPair(0, 1);
    app->frames.Advance(0.7);
    // Confirms that the stuck check has run, so a popup really is pending when the game is left.
    ASSERT_EQ(app->boardData().StuckTotal, 1);
    app->flow().LeaveGameplay();
    // 0.7 s and 0.5 s make 1.2 s since the tap, less than the 1250 ms delay. The old wait would
    // thus end during the next game, where its popup must not appear.
    app->frames.Advance(0.5);
    StartProgression();
    app->frames.Advance(2.0);
    EXPECT_EQ(app->current(), &app->core.gameplayState);
    EXPECT_TRUE(app->analytics.EventsNamed("level_stuck").empty());
}

TEST_F(GameFlowTest, AGameIsWonOnceWhateverNumberOfChecksFindItFinished) {
    StartProgression();
    app->flow().Debug_WinGame();
    // Starts a second check beside the win already under way. Both find the game finished, but the
    // level, the event and the race win may each be counted once only.
    app->tasks.Start(app->flow().CheckGameState(true));
    app->frames.Advance(1.0);
    EXPECT_EQ(app->core.playerLevelVariable.Value(), 1);
    EXPECT_EQ(app->analytics.EventsNamed("level_win").size(), 1u);
    EXPECT_EQ(app->riverRace.GamesWon(), 1);
}

TEST_F(GameFlowTest, AWinPaysTheTilesOfTheWonBoardEvenWhenANewGameIsDealtBeforeTheWinScreen) {
    StartProgression();
    app->flow().Debug_WinGame();
    // Read now because the next deal reuses the same board data, after which the count of the won
    // game is gone.
    const int collected = app->boardData().TilesCollected();
    ASSERT_GT(collected, 0);
    // One frame only, so the win is still waiting when the next game starts.
    app->frames.Step();
    // The next game is dealt into the same saved board while the win waits.
    app->flow().StartGame(GameStartParameters(GameType::Progression, "play"));
    app->WaitForDeal();
    app->frames.Advance(1.0);
    EXPECT_EQ(app->grove.PlayerTiles(), collected);
}

TEST_F(GameFlowTest, ALevelThatCannotBeDealtFallsBackToALevelOfTheFallbackBucket) {
    // Created before the start so that it captures the message of the failed deal.
    ScopedLogCapture log;
    GameStartParameters daily(GameType::Daily, "calendar");
    daily.level = 1;
    daily.id = "990001";  // no such level
    app->flow().StartGame(daily);
    app->WaitForDeal();
    EXPECT_EQ(app->current(), &app->core.gameplayState);
    EXPECT_TRUE(app->boardData().HasAnyTileOnBoard());
    // Integer division of the level id by LevelMaskId yields its bucket. An id that is not a
    // number is read as 0 instead of throwing.
    EXPECT_EQ(ParseInt32(app->boardData().Id).value_or(0) / LevelsReader::LevelMaskId,
              LevelsReader::FallbackBucket);
    EXPECT_TRUE(log.Contains("cannot be dealt"));
    // The failed try and the fallback together report a single start.
    EXPECT_EQ(app->analytics.EventsNamed("level_start").size(), 1u);

    // A restart does not fail the same way: the fallback level is no daily level, so the
    // restart deals the day's own.
    app->flow().RestartGame("restart");
    app->WaitForDeal();
    EXPECT_TRUE(app->boardData().HasAnyTileOnBoard());
    EXPECT_TRUE(app->boardData().IsDailyChallengeGame());
    // The capture has been running since before the first start, so a count of 1 means the restart
    // added no second failure.
    EXPECT_EQ(std::count_if(
                  log.Lines().begin(), log.Lines().end(),
                  [](const std::string& line) { return line.find("cannot be dealt") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace mahjong::testing
