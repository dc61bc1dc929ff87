// The power-ups in a whole game: counters, the four power-ups carried out by their buttons,
// refusals, rewarded ads, the firework, the records and the pack purchase.
#include "tests/gameplay/powerups/PowerUpsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace mahjong::testing {
namespace {

// The game is held by pointer so that a test can destroy it and start another on the same store.
// `app` is bound to the first game only, so after a reset a test has to go through `game->app`.
class PowerUpsTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    std::unique_ptr<PowerUpsApp> game = std::make_unique<PowerUpsApp>(store);
    GameFixture& app = game->app;

    void SetUp() override { game->Start(); }

    // Only one frame passes after the deal, so the times in the tests count almost from the moment
    // the board is ready.
    void Deal(const char* layout) {
        app.DealLayout(layout);
        app.board().OnGameplayReady();
        app.frames.Step();
    }
    std::vector<Float3> TilePositions() {
        std::vector<Float3> positions;
        for (TileData* tile : app.boardData().BoardTiles())
            positions.push_back(app.view(tile->ID()).WorldPosition());
        return positions;
    }
    std::vector<int32_t> BoardIds() {
        std::vector<int32_t> ids;
        for (TileData* tile : app.boardData().BoardTiles())
            ids.push_back(tile->ID());
        return ids;
    }
};

TEST_F(PowerUpsTest, TheFirstGameStartsWithTheRecordsInitialCountersAndALaterStartDoesNot) {
    EXPECT_EQ(game->counter(PowerUps::Hint).Value(), 3);
    EXPECT_EQ(game->counter(PowerUps::Undo).Value(), 3);
    EXPECT_EQ(game->counter(PowerUps::Shuffle).Value(), 2);
    EXPECT_EQ(game->counter(PowerUps::Bomb).Value(), 1);

    // A game is started and given time to run before the restart, so that the next start finds
    // saved progress and no longer counts as the first.
    app.flow().StartGame(GameStartParameters(GameType::Progression, "play"));
    app.WaitForDeal();
    app.frames.Advance(1.0);
    // The old game is destroyed before the new one is made, so that two games never use the store
    // at the same time.
    game.reset();
    game = std::make_unique<PowerUpsApp>(store);
    game->Start();
    // This makes sure that the second start really read saved data. Without it the zero below
    // could come from a game that had not loaded.
    ASSERT_TRUE(game->app.storage.Loaded());
    EXPECT_EQ(game->counter(PowerUps::Hint).Value(), 0);
}

TEST_F(PowerUpsTest, HintHighlightsAFreePairAndIsRefusedWhileItShows) {
    Deal(kRowAndStack);
    PowerUpButton& hint = game->button(PowerUps::Hint);
    hint.Tap();
    std::vector<TileData*> highlighted = app.boardData().HighlightedTiles();
    ASSERT_EQ(highlighted.size(), 2u);
    EXPECT_TRUE(BoardData::CanMatchTiles(*highlighted[0], *highlighted[1]));
    EXPECT_TRUE(highlighted[0]->IsInteractable() && highlighted[1]->IsInteractable());
    EXPECT_EQ(game->counter(PowerUps::Hint).Value(), 2);
    EXPECT_EQ(app.boardData().GetPowerUpUsage(PowerUps::Hint), 1);

    // The first hint is still showing, so this tap is refused: the button shakes, and the counter
    // stays at 2.
    hint.Tap();
    EXPECT_EQ(hint.Shakes(), 1);
    EXPECT_EQ(game->counter(PowerUps::Hint).Value(), 2);
    const auto& milestones = app.analytics.Milestones();
    EXPECT_NE(std::find(milestones.begin(), milestones.end(), "use_hint"), milestones.end());
    EXPECT_EQ(app.analytics.EventsNamed("power_up").front().Parameter("source"), "stock");
}

TEST_F(PowerUpsTest, UndoPutsTheLastPairBackAndIsRefusedWithoutMoves) {
    Deal(kRowAndStack);
    // No pair has been taken yet, so there is nothing to undo. The refusal costs nothing, which is
    // why the counter at the end is 3 - 1 = 2 after two taps.
    game->button(PowerUps::Undo).Tap();
    EXPECT_EQ(game->button(PowerUps::Undo).Shakes(), 1);

    app.TapPair(0, 4);
    app.frames.Advance(1.0);
    ASSERT_TRUE(app.Tile(0).IsInStock());
    game->button(PowerUps::Undo).Tap();
    app.frames.Advance(0.5);
    EXPECT_TRUE(app.Tile(0).IsOnBoard());
    EXPECT_TRUE(app.Tile(4).IsOnBoard());
    EXPECT_TRUE(app.boardData().Moves.empty());
    EXPECT_EQ(game->counter(PowerUps::Undo).Value(), 2);
}

TEST_F(PowerUpsTest, UndoAfterAFireworkTakesBackTheFireworksMatchAndThePlayersMatch) {
    Deal(kRowAndStack);
    BoardData& board = app.boardData();
    // The moves are only recorded here, and the tiles are put into the stock by hand below. The
    // last argument marks the second move as the firework's, which makes a single undo take back
    // both.
    board.AddMove(std::vector<int32_t>{0, 4}, true, false);
    board.AddMove(std::vector<int32_t>{2, 5}, true, true);
    board.MoveTilesToStock(std::vector<TileData*>{&app.Tile(0), &app.Tile(4), &app.Tile(2), &app.Tile(5)});
    game->handler().UsePowerUp(PowerUps::Undo);
    EXPECT_TRUE(board.Moves.empty());
    // All six tiles are on the board again: two from the firework's match and two from the
    // player's, next to the two that never left.
    EXPECT_EQ(board.BoardTiles().size(), 6u);
}

TEST_F(PowerUpsTest, ShuffleRearrangesAStuckBoardIntoAPlayableOneAndClearsTheUndoRecord) {
    Deal(kStuckRow);
    BoardData& board = app.boardData();
    // The ids in this record need not belong to the layout, since the move is never undone. It is
    // there only to be thrown away by the shuffle, after which old moves no longer fit the board.
    board.AddMove(std::vector<int32_t>{9, 10}, true, false);  // a stale record to be cleared
    ASSERT_FALSE(board.HasAnyMoves(app.random));
    // The bar refuses it on a board without moves; the popup's button does not.
    game->button(PowerUps::Shuffle).Tap();
    EXPECT_EQ(game->button(PowerUps::Shuffle).Shakes(), 1);

    ASSERT_TRUE(game->handler().CanUsePowerUp(PowerUps::Shuffle, false, false));
    game->handler().UsePowerUp(PowerUps::Shuffle);
    game->Settle();
    EXPECT_TRUE(board.HasAnyMoves(app.random));
    EXPECT_TRUE(board.Moves.empty());
    // The shuffle leaves a known way to win on the board, so the result is more than one lucky
    // move: the whole board can be solved.
    EXPECT_FALSE(board.WinnableMoves.empty());
    EXPECT_TRUE(board.IsBoardWinnable(app.random));
}

TEST_F(PowerUpsTest, TheShuffleButtonHoldsItsBlockerAndAMoveForgetsThePrecomputedDeal) {
    Deal(kRowAndStack);
    PowerUpButton& shuffle = game->button(PowerUps::Shuffle);
    shuffle.Tap();
    EXPECT_TRUE(app.core.inputsHandler.HasProcess(BlockerProcesses::ShufflePowerUp));
    // The blocker is still held after one second and gone 0.2 s later, so a change of the hold
    // time has to stay between these two points or move them.
    app.frames.Advance(1.0);
    EXPECT_TRUE(app.core.inputsHandler.HasProcess(BlockerProcesses::ShufflePowerUp));
    app.frames.Advance(0.2);
    EXPECT_FALSE(app.core.inputsHandler.HasProcess(BlockerProcesses::ShufflePowerUp));
    EXPECT_EQ(game->counter(PowerUps::Shuffle).Value(), 1);
    EXPECT_EQ(app.boardData().BoardTiles().size(), 6u);

    // After this positive answer the handler keeps a ready deal for the tiles now on the board.
    // Any match makes it useless, because it would still place tiles that are gone.
    ASSERT_TRUE(game->handler().CanUsePowerUp(PowerUps::Shuffle, true, false));
    EXPECT_TRUE(game->handler().HasPrecomputedShuffle());
    std::vector<TileData*> pair = app.boardData().HintMove(false, -1, true, app.random);
    ASSERT_EQ(pair.size(), 2u);
    app.Tap(*pair[0]);
    app.Tap(*pair[1]);
    app.frames.Advance(1.0);
    EXPECT_FALSE(game->handler().HasPrecomputedShuffle());
}

TEST_F(PowerUpsTest, BombRemovesItsPowerInPairsAndClearsTheUndoRecord) {
    Deal(kRowAndStack);
    app.TapPair(0, 4);
    app.frames.Advance(1.0);
    ASSERT_EQ(app.boardData().Moves.size(), 1u);
    // The tapped pair leaves four of the six tiles, and a power of 2 removes two pairs, so the
    // board ends up empty.
    game->button(PowerUps::Bomb).Tap();  // power 2 in the content default
    game->Settle();
    EXPECT_FALSE(app.boardData().HasAnyTileOnBoard());
    EXPECT_TRUE(app.boardData().Moves.empty());
    EXPECT_EQ(game->counter(PowerUps::Bomb).Value(), 0);
}

TEST_F(PowerUpsTest, BombThawsOneFreezeStepPerPowerWhileTilesAreFrozen) {
    Deal(kRowAndStack);
    TileData& tile = app.Tile(4);
    // Setting the effect also gives the tile a freeze value, which is read below before the bomb
    // goes off. The board must then update which tiles can be played.
    tile.SetEffectType(TileEffect::Frozen);
    app.boardData().CheckInteractableTiles();
    const int before = tile.FreezeValue();
    game->handler().UsePowerUp(PowerUps::Bomb);
    game->Settle();
    // The power of 2 is spent on two freeze steps of the same tile and no pair is removed, so all
    // six tiles remain.
    EXPECT_EQ(tile.FreezeValue(), before - 2);
    EXPECT_EQ(app.boardData().BoardTiles().size(), 6u);
}

TEST_F(PowerUpsTest, AnEmptyCounterPlaysARewardedAdThatGrantsAtLeastOneCounter) {
    struct Case {
        int valueByAd;
        int granted;
        std::string badge;
    };
    // The ad grants the configured value but at least 1, so 0 and 1 act alike. The badge names the
    // amount only when it is above 1, as in +3.
    for (const Case& c : {Case{0, 1, "<sprite name=\"ad\">"}, Case{1, 1, "<sprite name=\"ad\">"},
                          Case{3, 3, "+3<sprite name=\"ad\">"}}) {
        SCOPED_TRACE(c.valueByAd);
        PowerUpsData data = game->powerUps.powerUpsDataConfig.Value();
        for (PowerUpData& entry : data.power_ups)
            entry.value_by_ad = c.valueByAd;
        // The config hands out a copy, so the changed record has to be set again before the
        // buttons see the new values.
        game->powerUps.powerUpsDataConfig.Value(data);
        Deal(kRowAndStack);
        game->counter(PowerUps::Hint).SetValue(0, "test");
        PowerUpButton& hint = game->button(PowerUps::Hint);
        EXPECT_TRUE(hint.ShowsAdBadge());
        EXPECT_EQ(hint.AdBadgeText(), c.badge);
        hint.Tap();
        EXPECT_TRUE(app.boardData().HighlightedTiles().empty());  // not before the reward
        // The reward arrives with the next frame. The hint that was asked for is then used at
        // once, so a grant of 3 leaves 2 on the counter and a grant of 1 leaves 0.
        app.frames.Step();
        EXPECT_EQ(app.boardData().HighlightedTiles().size(), 2u);
        EXPECT_EQ(game->counter(PowerUps::Hint).Value(), c.granted - 1);
    }
    EXPECT_EQ(app.analytics.EventsNamed("power_up").back().Parameter("source"), "ad");
}

TEST_F(PowerUpsTest, AnAdThatDoesNotRewardGrantsAndUsesNothing) {
    Deal(kRowAndStack);
    game->counter(PowerUps::Hint).SetValue(0, "test");
    // The ad still plays but ends without a reward. The tap must then neither raise the counter
    // nor carry out the hint.
    game->rewardedAds.rewards = false;
    game->button(PowerUps::Hint).Tap();
    app.frames.Step();
    EXPECT_EQ(game->counter(PowerUps::Hint).Value(), 0);
    EXPECT_TRUE(app.boardData().HighlightedTiles().empty());
}

TEST_F(PowerUpsTest, AFireworkBlocksInputRemovesOneFurtherPairAndRunsTheCheck) {
    Deal(kRowAndStack);
    std::vector<TileData*> sources{&app.Tile(0), &app.Tile(4)};
    // The pair that launches the firework is moved to the stock first, as after a match, so that
    // the firework cannot pick it as its target.
    app.boardData().MoveTilesToStock(sources);
    int fireworksEnded = 0;
    Subscription sub1 = app.board().OnFireworkUsedEvent.SubscribeScoped([&] { ++fireworksEnded; });
    game->handler().UseFireworkPowerUp(sources);
    EXPECT_TRUE(app.core.inputsHandler.HasProcess(BlockerProcesses::UseFireworkPowerUp));
    game->Settle();
    EXPECT_FALSE(app.core.inputsHandler.HasProcess(BlockerProcesses::UseFireworkPowerUp));
    EXPECT_EQ(game->fireworks.flights, 1);
    EXPECT_EQ(fireworksEnded, 1);
    // Of six tiles, two were the launching pair and two more were taken by the firework.
    EXPECT_EQ(app.boardData().BoardTiles().size(), 2u);
    ASSERT_FALSE(app.boardData().Moves.empty());
    EXPECT_TRUE(app.boardData().Moves.back().firework);
}

TEST_F(PowerUpsTest, AFireworkThawsATopFreeFrozenTileInsteadOfRemovingAPair) {
    Deal(kRowAndStack);
    TileData& frozen = app.Tile(5);
    frozen.SetEffectType(TileEffect::Frozen);
    app.boardData().CheckInteractableTiles();
    const int before = frozen.FreezeValue();
    // The launching pair stays on the board in this test, so an unchanged count of six shows that
    // the firework removed nothing. It takes one freeze step, whereas the bomb above takes two.
    game->handler().UseFireworkPowerUp({&app.Tile(0), &app.Tile(4)});
    game->Settle();
    EXPECT_EQ(frozen.FreezeValue(), before - 1);
    EXPECT_EQ(app.boardData().BoardTiles().size(), 6u);
}

TEST_F(PowerUpsTest, ANewDealStopsTheFireworkBombAndShuffleOfTheOldBoard) {
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    // Each entry starts a routine that runs over several frames and works on tiles of the current
    // board. The bomb is used on a frozen tile, so that it takes the thawing path.
    const std::vector<Case> cases{
        {"firework",
         [&] {
             std::vector<TileData*> sources{&app.Tile(0), &app.Tile(4)};
             app.boardData().MoveTilesToStock(sources);
             game->handler().UseFireworkPowerUp(sources);
         }},
        {"bomb thaw",
         [&] {
             app.Tile(4).SetEffectType(TileEffect::Frozen);
             app.boardData().CheckInteractableTiles();
             game->handler().UsePowerUp(PowerUps::Bomb);
         }},
        {"shuffle", [&] { game->handler().UsePowerUp(PowerUps::Shuffle); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deal(kRowAndStack);
        c.start();
        app.frames.Advance(0.2);
        // The routine must still be running when the board is replaced. If it had already ended,
        // the rest of the test would prove nothing.
        ASSERT_TRUE(game->handler().IsBusy());
        // The old tiles are freed here; a routine still holding them would touch freed memory.
        Deal(kRowAndStack);
        EXPECT_FALSE(game->handler().IsBusy());
        EXPECT_FALSE(app.core.inputsHandler.HasProcess(BlockerProcesses::UseFireworkPowerUp));
        // The positions are taken right after the new deal. Three more seconds give a surviving
        // routine time to move, thaw or remove something, and the comparison at the end would show
        // it.
        const std::vector<Float3> placed = TilePositions();
        app.frames.Advance(3.0);
        EXPECT_EQ(app.boardData().BoardTiles().size(), 6u);
        EXPECT_TRUE(app.boardData().Moves.empty());
        for (TileData* tile : app.boardData().BoardTiles())
            EXPECT_EQ(tile->FreezeValue(), 0);
        EXPECT_EQ(TilePositions(), placed);
    }
}

TEST_F(PowerUpsTest, TheRecordFindsEntriesWhateverTheirCaseAndHidesButtonsWithout) {
    // The names differ in case from each other, and there is no entry for undo. The lookup ignores
    // case and gives an empty result for a missing entry, so the result has to be tested before it
    // is used.
    PowerUpsData data = RecordFromTextOr<PowerUpsData>(
        R"({"power_ups":[{"name":"Hint","order":2},{"name":"BOMB","power":3}]})", "test");
    ASSERT_TRUE(data.Get(PowerUps::Hint));
    EXPECT_EQ(data.Get(PowerUps::Hint)->order, 2);
    EXPECT_TRUE(data.Get(PowerUps::Bomb)->IsBomb());
    EXPECT_FALSE(data.Get(PowerUps::Undo));
    // Setting the record updates the buttons at once: undo has no entry and disappears, while hint
    // takes over its order of 2.
    game->powerUps.powerUpsDataConfig.Value(data);
    EXPECT_FALSE(game->button(PowerUps::Undo).Visible());
    EXPECT_TRUE(game->button(PowerUps::Hint).Visible());
    EXPECT_EQ(game->button(PowerUps::Hint).Order(), 2);
}

TEST_F(PowerUpsTest, ABoughtPackAwardsItsItemsAndAFailedOneNothing) {
    PowerUpPackOffer& offer = game->hud.shufflePackOffer;
    offer.Show();
    const int before = game->counter(PowerUps::Shuffle).Value();
    offer.Buy();
    // The button stays disabled while the purchase is under way, so the same pack cannot be bought
    // twice by a double tap. The answer comes with the next frame.
    EXPECT_FALSE(offer.buttonEnabled);
    app.frames.Step();
    EXPECT_TRUE(offer.buttonEnabled);
    EXPECT_FALSE(offer.loadingShown);
    EXPECT_EQ(game->counter(PowerUps::Shuffle).Value(), before + 5);

    game->store.failPurchases = true;
    offer.Buy();
    app.frames.Step();
    // After a failure the button has to be enabled again as well, or the player could not retry.
    // The counter keeps the 5 from the first purchase.
    EXPECT_TRUE(offer.buttonEnabled);
    EXPECT_EQ(game->counter(PowerUps::Shuffle).Value(), before + 5);
    offer.Hide();
}

TEST_F(PowerUpsTest, AnUnusedPowerUpPulsesAfterTheIdleTimeUntilItIsFirstUsed) {
    Deal(kRowAndStack);
    PowerUpCallToAction& hint = *game->powerUps.callsToAction.at(PowerUps::Hint);
    // No pulse comes within 14 s, the first has come by 15.2 s, and the second follows within
    // another 4.5 s.
    app.frames.Advance(14.0);
    EXPECT_EQ(hint.pulses, 0);
    app.frames.Advance(1.2);
    EXPECT_EQ(hint.pulses, 1);
    app.frames.Advance(4.5);
    EXPECT_EQ(hint.pulses, 2);

    game->button(PowerUps::Hint).Tap();
    // Thirty seconds are longer than the first wait, so a timer that only started again after the
    // use would have pulsed by now.
    app.frames.Advance(30.0);
    EXPECT_EQ(hint.pulses, 2);
    EXPECT_FALSE(hint.Scheduled());
}

}  // namespace
}  // namespace mahjong::testing
