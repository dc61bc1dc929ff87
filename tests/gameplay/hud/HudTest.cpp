// The gameplay screens in a whole game: the no-moves popup and its offers, the win screen
// and its next button, the tutorials, the top bar and the start-of-game queue.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gameplay/powerups/PowerUpsTest.h"

namespace mahjong::testing {
namespace {

// The store is declared before the game because the game is built on it and must be destroyed
// first. The references `app` and `popup` point into `game`, so they hold for the life of the
// fixture.
class HudTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    PowerUpsApp game{store};
    GameFixture& app = game.app;
    NoMovesPopup& popup = game.hud.noMoves;

    void SetUp() override {
        game.Start();
        app.core.playerLevelVariable.Value(10);  // past the first-level tutorial
    }

    // OnGameplayReady is called by hand after the layout is dealt, and the second that follows
    // gives the start-of-game queue time to run before a test looks at the screen.
    void Deal(const char* layout) {
        app.DealLayout(layout);
        app.board().OnGameplayReady();
        app.frames.Advance(1.0);
    }
    // Plays the free pair {0, 1} of a layout and waits for the popup.
    void GetStuck(const char* layout) {
        // The layout must hold tiles 0 and 1 as a free pair. Taking that pair is the move that
        // leaves the board stuck, and the two seconds cover both the match and the opening of the
        // popup.
        Deal(layout);
        app.TapPair(0, 1);
        app.frames.Advance(2.0);
    }
};

// A free pair {0, 1}, then A B A B in a row at x 10..16: stuck, a shuffle helps.
constexpr const char* kPairThenStuckRow = "10021|1|1;2;3|0;1|2;4|3;5||0;4;10;12;14;16";

// Once the pair {0, 1} is gone, only the two ends of the row, tiles 2 and 5, are free. They belong
// to the different pairs {2, 4} and {3, 5}, so no move is left, although another order of the same
// tiles can be played.
TEST_F(HudTest, AStuckBoardOpensTheNoMovesPopupWhoseShuffleRecoversPlay) {
    GetStuck(kPairThenStuckRow);
    ASSERT_EQ(app.current(), &app.core.noMovesState);
    EXPECT_TRUE(popup.showsShuffle);
    EXPECT_FALSE(popup.showsThawShuffle);
    EXPECT_FALSE(popup.showsBomb);
    EXPECT_FALSE(popup.showsBuyOffer);  // the counter is not empty
    EXPECT_EQ(popup.shuffleY, NoMovesPopup::ShuffleY);
    EXPECT_EQ(popup.titleKey, "no_moves");
    EXPECT_EQ(game.hud.noMovesShownCountVariable.Value(), 1);

    // The popup has its own shuffle button. The one in the power-ups bar refuses a board without
    // moves, so tapping that one would not recover play.
    game.powerUps.noMovesShuffleButton->Tap();
    game.Settle();
    EXPECT_EQ(app.current(), &app.core.gameplayState);
    EXPECT_TRUE(app.boardData().HasAnyMoves(app.random));
    // A first start on an empty store gives two shuffles, and the popup's button spends one of
    // them, as the bar's button does.
    EXPECT_EQ(game.counter(PowerUps::Shuffle).Value(), 1);
}

// On this layout the popup does not show the shuffle, so the bomb is the help it shows. No
// purchase is offered either.
TEST_F(HudTest, WithoutAShuffleThePopupOffersTheBombAndRestartStartsAgain) {
    GetStuck(kHopeless);
    ASSERT_EQ(app.current(), &app.core.noMovesState);
    EXPECT_FALSE(popup.showsShuffle);
    EXPECT_TRUE(popup.showsBomb);
    EXPECT_FALSE(popup.showsBuyOffer);

    // The attempt number is copied before the restart, because the check at the end needs the
    // value of the board that was given up.
    const int restarts = app.boardData().Attempt;
    popup.OnRestartGameButtonClicked();
    app.frames.Advance(1.0);
    EXPECT_EQ(app.current(), &app.core.gameplayState);
    EXPECT_EQ(app.analytics.EventsNamed("level_stuck_action").size(), 1u);
    // The list may also hold requests for other placements, so the test looks for one with
    // `level_lost` and does not pin its position or the size of the list.
    const auto& requests = app.ads.LevelInterstitialRequests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return request.placement == LevelInterstitialPlacement::level_lost;
    }));
    EXPECT_GT(app.boardData().Attempt, restarts);
}

// The counter is emptied before the board gets stuck, so that the popup already finds it at zero
// when it opens. The shuffle stays visible next to the offer, but at another height, and the
// description gives way.
TEST_F(HudTest, AnEmptyShuffleCounterWithAnActivePackOffersThePurchaseAndRaisesTheShuffle) {
    game.counter(PowerUps::Shuffle).SetValue(0, "test");
    GetStuck(kPairThenStuckRow);
    ASSERT_EQ(app.current(), &app.core.noMovesState);
    EXPECT_TRUE(popup.showsShuffle);
    EXPECT_TRUE(popup.showsBuyOffer);
    EXPECT_EQ(popup.shuffleY, NoMovesPopup::ShuffleYWithOffer);
    EXPECT_FALSE(popup.showsDescription);
}

TEST_F(HudTest, TheFourthOpeningShowsTheLargeIconAndNoDescription) {
    // The count is raised by the opening itself: 3 stored here becomes 4 when the popup shows, and
    // the look of the fourth opening is what the test checks.
    game.hud.noMovesShownCountVariable.Value(3);
    GetStuck(kHopeless);
    ASSERT_EQ(app.current(), &app.core.noMovesState);
    EXPECT_EQ(game.hud.noMovesShownCountVariable.Value(), 4);
    EXPECT_TRUE(popup.showsLargeIcon);
    EXPECT_FALSE(popup.showsDescription);
}

// This test plays a real progression level to its end instead of dealing a fixed layout, so the
// reward, the level counter and the next deal all go through the game flow.
TEST_F(HudTest, AWonGameShowsTheWinSequenceOnceAndNextStartsTheNextLevel) {
    app.core.playerLevelVariable.Value(3);
    app.flow().StartGame(GameStartParameters(GameType::Progression, "play"));
    app.WaitForDeal();
    // The limit of 400 rounds of 0.2 s, 80 s of game time, ends the loop even if the board never
    // empties. The checks after it then fail instead of the test hanging.
    for (int i = 0; i < 400 && app.boardData().HasAnyTileOnBoard(); ++i) {
        // Taps are made only while input is open. In a blocked round the loop just lets time pass
        // and asks for a new pair later, when the board has settled.
        if (!app.core.inputsHandler.GameplayBlocked()) {
            std::vector<TileData*> pair = app.boardData().HintMove(true, -1, true, app.random);
            // The size is asserted before the two elements are read, because a board without a
            // hint would give no pair to index.
            ASSERT_EQ(pair.size(), 2u);
            app.TapPair(pair[0]->ID(), pair[1]->ID());
        }
        app.frames.Advance(0.2);
    }
    app.frames.Advance(1.0);
    ASSERT_EQ(app.current(), &app.core.winState);
    WinScreen& win = game.hud.win;
    EXPECT_EQ(win.runs, 1);
    EXPECT_TRUE(app.boardData().RewardsClaimed);
    // `rfind` with position 0 can match only at the start of the string, so a result of 0 means
    // that the key begins with the prefix. Which quote was picked stays open.
    EXPECT_EQ(win.quoteKey.rfind("win_quote_", 0), 0u);
    win.SetFinalState();
    EXPECT_EQ(win.step, WinScreen::Step::Done);
    EXPECT_TRUE(win.buttonsShown);

    // Back on the same board's screen: nothing replays.
    app.core.homeState.Activate();
    app.core.winState.Activate();
    // The run count stays at 1 although the win state was activated a second time: the sequence
    // belongs to the board that was won, not to the opening of the screen.
    EXPECT_EQ(win.runs, 1);

    // Winning has already raised the level from 3 to 4 before the next button is clicked. The
    // click only starts the game of that level, which is why the new board reports 4 too.
    EXPECT_EQ(app.core.playerLevelVariable.Value(), 4);
    win.OnNextClicked();
    app.WaitForDeal();
    EXPECT_EQ(app.current(), &app.core.gameplayState);
    EXPECT_TRUE(app.boardData().HasAnyTileOnBoard());
    EXPECT_EQ(app.boardData().Level, 4);
}

// The win screen of a small board, with the grove wired as the game wires it.
class HudWinTest : public HudTest {
protected:
    WinScreen& win = game.hud.win;
    // The callback given to the win screen reads this field each time it is asked, so a test can
    // still change it after SetUp, as long as it does so before the win.
    bool groveOpen = true;

    void SetUp() override {
        HudTest::SetUp();
        win.grove = {[this] { return groveOpen; }, {}, &app.grove, {}};
        // The offer is enabled, unlocks at level 5 and multiplies by 3. SetUp leaves the player at
        // level 10, so the level condition holds for the tests that keep this record.
        game.hud.extraTilesConfig.Value(ExtraTilesData{true, 5, 3});
        // The small next buttons are held back for two seconds while the offer shows. The tests
        // below choose their waiting times around this number.
        game.hud.delayNoAdOptionConfig.Value(DelayNoAdOptionData{true, 2.0f, false, 0});
    }
    // Plays the three pairs of kRowAndStack; the win screen opens.
    void Win() {
        Deal(kRowAndStack);
        for (auto [a, b] : {std::pair{0, 4}, std::pair{2, 5}, std::pair{1, 3}}) {
            app.TapPair(a, b);
            app.frames.Advance(1.0);
        }
        // The frames are stepped one at a time so that the helper returns on the first frame of
        // the win state. A long advance would eat into the two-second hold and the sequence that
        // the tests measure from here.
        for (int i = 0; i < 300 && app.current() != &app.core.winState; ++i)
            app.frames.Step();
        // A fatal assertion leaves only this helper, not the test that called it, so the message
        // carries the tiles left and the current state to explain the failures that follow.
        ASSERT_EQ(app.current(), &app.core.winState)
            << app.boardData().TilesLeft() << " " << (app.current() ? app.current()->Name() : "");
    }
};

TEST_F(HudWinTest, TheOfferHoldsTheSmallNextButtonsBackUntilTheDelayIsOver) {
    Win();
    EXPECT_TRUE(win.offerShown);
    EXPECT_EQ(win.offerMultiplier, 3);
    EXPECT_FALSE(win.nextButtonsLarge);
    // Jumping to the end finishes the sequence, but the hold on the next buttons runs on its own
    // time and must survive it. Otherwise a tap on the screen would skip the wait.
    win.SetFinalState();
    EXPECT_EQ(win.step, WinScreen::Step::Done);
    EXPECT_FALSE(win.buttonsShown) << "the hold is not part of the sequence";
    // The level is read after the win has raised it, so an unchanged value proves that the click
    // on the hidden button did nothing.
    const int level = app.core.playerLevelVariable.Value();
    win.OnNextClicked();
    app.frames.Advance(0.1);
    EXPECT_EQ(app.current(), &app.core.winState) << "not clickable while hidden";
    EXPECT_EQ(app.core.playerLevelVariable.Value(), level);

    // Together with the 0.1 s above, 2.1 s have passed since the win screen opened, just past the
    // hold of two seconds. The buttons then fade in rather than appear at once.
    app.frames.Advance(2.0);
    EXPECT_TRUE(win.buttonsShown && win.buttonsClickable);
    EXPECT_FLOAT_EQ(win.buttonsFadeSeconds, WinScreen::NextButtonsFadeSeconds);
    win.OnNextClicked();
    app.WaitForDeal();
    EXPECT_EQ(app.current(), &app.core.gameplayState);
}

TEST_F(HudWinTest, AWatchedAdPaysTheCollectedTilesAgainAndFreesTheNextButtons) {
    Win();
    // The balance is read after the win and before the ad, so the difference below contains only
    // what the ad pays.
    const int before = app.grove.PlayerTiles();
    const int collected = app.boardData().TilesCollected();
    app.frames.Advance(1.8);  // the sequence reaches the offer; the next buttons are held
    ASSERT_FALSE(win.buttonsShown);
    // At 1.8 s the hold of two seconds is still running, so the buttons that appear below were
    // freed by the reward and not by the end of the delay.
    win.OnMultiplyClicked();
    win.OnMultiplyClicked();  // a second tap while the ad plays asks for nothing more
    app.frames.Step();
    EXPECT_EQ(game.rewardedAds.placements, std::vector<std::string>{WinScreen::MultiplyPlacement});
    // A multiplier of 3 adds two more shares of the collected tiles to the balance: 6 collected
    // tiles would add 12.
    EXPECT_EQ(app.grove.PlayerTiles() - before, collected * 2);
    EXPECT_FALSE(win.offerShown);
    EXPECT_EQ(win.tilesMultiplier, 3);
    EXPECT_TRUE(win.nextButtonsLarge);
    EXPECT_TRUE(win.buttonsShown && win.buttonsClickable);
    const auto& milestones = app.analytics.Milestones();
    EXPECT_NE(std::find(milestones.begin(), milestones.end(), "multiply_reward"), milestones.end());
    EXPECT_EQ(app.analytics.EventsNamed("ftue_action").back().Parameter("step"),
              "double_tiles_level_" + std::to_string(app.core.playerLevelVariable.Value()));
}

TEST_F(HudWinTest, AWonPieceShowsItsResultThenPaysTheChestAndPlaysTheCompletionOnce) {
    int completed = 0, chests = 0, completions = 0;
    // The hooks stand in for the wisdom feature. The game yields piece 4, `isDuplicate` answers
    // yes for that piece so that the chest is claimed, and `completedEvent` makes the completion
    // play. They count in local variables, so they are valid only while the test body runs.
    win.wisdom = {.onGameCompleted = [&]() -> std::optional<int> {
                      ++completed;
                      return 4;
                  },
                  .claimDuplicates = [&] { ++chests; },
                  .isDuplicate = [](int piece) { return piece == 4; },
                  .completedEvent = [] { return true; },
                  .playCompletion = [&] { ++completions; }};
    // The picker is replaced before the win, because the quote is already chosen when the win
    // screen has opened.
    win.pickQuote = [] { return std::string("win_quote_9"); };
    Win();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(win.wisdomPiece, 4);
    EXPECT_EQ(win.quoteKey, "win_quote_9");
    app.frames.Advance(2.5);
    EXPECT_TRUE(win.wisdomResultShown);
    EXPECT_EQ(chests, 0) << "the result shows for two seconds first";
    // A tap hurries the sequence: what the piece pays still follows, once.
    win.SetFinalState();
    // The sequence was cut short while the result was showing. Three more seconds give a second
    // payment or a second completion time to happen, so the counts of exactly 1 below also rule
    // out repeats.
    app.frames.Advance(3);
    EXPECT_EQ(chests, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(win.step, WinScreen::Step::Done);
}

// One reason why the offer stays away. Each case in the list breaks one condition and keeps the
// other two, so a failure names the condition that is no longer checked.
struct NoOfferCase {
    const char* name;
    bool groveOpen;
    bool enabled;
    // This level counts from 1 while the stored player level counts from 0: an unlock at 13 is
    // reached when the stored level is 12.
    int levelUnlock;
};

class HudWinNoOfferTest : public HudWinTest, public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(HudWinNoOfferTest, TheLargeNextButtonComesAtOnceAndTheSequenceRunsThroughTheFeatureSteps) {
    // Both settings are changed after SetUp but before Win, since the screen decides about the
    // offer when it opens.
    groveOpen = GetParam().groveOpen;
    game.hud.extraTilesConfig.Value(ExtraTilesData{GetParam().enabled, GetParam().levelUnlock, 2});
    Win();
    EXPECT_FALSE(win.offerShown);
    EXPECT_TRUE(win.nextButtonsLarge);
    EXPECT_EQ(win.nextButton, WinScreen::NextButton::Play);
    // The steps of the features that are not built pass at once.
    app.frames.Advance(2.5);
    EXPECT_EQ(win.step, WinScreen::Step::Done);
    // The size is asserted first because `end() - 6` on a shorter list would point before its
    // beginning. Only the last six steps are compared, so steps that run earlier can change
    // without breaking this test.
    ASSERT_GE(win.stepsRun.size(), 6u);
    const std::vector<WinScreen::Step> tail(win.stepsRun.end() - 6, win.stepsRun.end());
    EXPECT_EQ(tail,
              (std::vector<WinScreen::Step>{WinScreen::Step::RiverRace, WinScreen::Step::GroveTiles,
                                            WinScreen::Step::WisdomResult, WinScreen::Step::ProgressRewards,
                                            WinScreen::Step::NextButtons, WinScreen::Step::Done}));
    EXPECT_TRUE(win.buttonsShown && win.buttonsClickable);
    // Without an offer there is nothing to wait for, so the fade time is 0, unlike the timed fade
    // that follows the hold.
    EXPECT_FLOAT_EQ(win.buttonsFadeSeconds, 0);
    // A click on the multiply button is sent although no offer shows, and it must not start an ad.
    win.OnMultiplyClicked();
    app.frames.Step();
    EXPECT_TRUE(game.rewardedAds.placements.empty());
}

// The generator turns each case's name into a part of the test's name. GoogleTest accepts only
// letters, digits and underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, HudWinNoOfferTest,
                         ::testing::Values(NoOfferCase{"GroveClosed", false, true, 5},
                                           NoOfferCase{"OfferDisabled", true, false, 5},
                                           // player level 11 after the win; 13 asks for 12
                                           NoOfferCase{"LevelTooLow", true, true, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheFirstLevelHidesTheTopBarAndItsHintChangesAfterTheSecondPair) {
    // SetUp has moved the player past the first level, so the level goes back to 0 before the
    // deal, in time for the tutorial to start with the board.
    app.core.playerLevelVariable.Value(0);
    Deal(kRowAndStack);
    GameplayTutorial& tutorial = game.hud.tutorial;
    EXPECT_TRUE(tutorial.panelShown);
    EXPECT_EQ(tutorial.panelKey, "tutorial_level1_step1");
    EXPECT_FALSE(game.hud.topBar.visible);

    app.TapPair(0, 4);
    app.frames.Advance(1.0);
    EXPECT_EQ(tutorial.panelKey, "tutorial_level1_step1");
    app.TapPair(2, 5);
    app.frames.Advance(1.0);
    EXPECT_EQ(tutorial.panelKey, "tutorial_level1_step2");
    EXPECT_TRUE(tutorial.panelShown);
    // Other tutorial steps are reported under the same event name, so only the steps with the pair
    // prefix are collected. Comparing the whole list checks their order and that neither pair was
    // reported twice.
    std::vector<std::string> steps;
    for (const auto& event : app.analytics.EventsNamed("ftue_action"))
        if (event.Parameter("step").rfind("collected_pair_", 0) == 0)
            steps.push_back(event.Parameter("step"));
    EXPECT_EQ(steps, (std::vector<std::string>{"collected_pair_1", "collected_pair_2"}));
    EXPECT_FALSE(app.core.inputsHandler.HasProcess(BlockerProcesses::TutorialInputBlocker));
}

TEST_F(HudTest, TheFlowerTutorialLetsOnlyFlowersBeTappedUntilTheyAreGone) {
    Deal(kRowAndStack);
    BoardData& board = app.boardData();
    // The two tiles get different flower values, 1 and 2, and still match each other. They replace
    // the faces of a pair that the layout already lets the player take.
    app.Tile(0).Initialize(TileType::Flower, 1);
    app.Tile(4).Initialize(TileType::Flower, 2);
    board.TutorialId = "flowers";
    GameplayTutorial& tutorial = game.hud.tutorial;
    // The tutorial is started by hand, because its id was set only after the deal had finished.
    ASSERT_TRUE(tutorial.TryShowTutorial());
    EXPECT_EQ(tutorial.panelKey, "tutorial_flowers");
    EXPECT_TRUE(app.Tile(0).IsClickable());
    EXPECT_FALSE(app.Tile(2).IsClickable());

    app.frames.Advance(0.5);  // the lift
    app.TapPair(0, 4);
    app.frames.Advance(1.0);
    ASSERT_TRUE(app.Tile(0).IsInStock());
    // Taking the last flowers ends the tutorial as a whole: the panel closes, the id on the board
    // is cleared and the other tiles can be tapped again.
    EXPECT_FALSE(tutorial.panelShown);
    EXPECT_TRUE(board.TutorialId.empty());
    EXPECT_TRUE(app.Tile(2).IsClickable());
}

TEST_F(HudTest, TheEffectTilesTutorialHoldsInputThroughEachMatchAndHidesThePowerUps) {
    Deal(kRowAndStack);
    BoardData& board = app.boardData();
    board.TutorialId = "effect_tiles";
    app.Tile(1).FreezeValue(2);
    // The freeze value was written straight to the tile, so the board has to work out again which
    // tiles can be played before the tutorial reads that.
    board.CheckInteractableTiles();
    GameplayTutorial& tutorial = game.hud.tutorial;
    ASSERT_TRUE(tutorial.TryShowTutorial());
    EXPECT_EQ(tutorial.panelKey, "tutorial_frozen_tiles");
    EXPECT_FALSE(game.hud.ShowsPowerUpsBar());
    EXPECT_TRUE(app.Tile(3).IsClickable() && app.Tile(3).IsInteractable()) << "the frozen tile's partner";
    app.frames.Advance(0.5);  // the lift

    InputsHandler& inputs = app.core.inputsHandler;
    app.TapPair(2, 5);
    // A single frame keeps the match in flight. A longer wait would let it finish, and the blocker
    // that is checked here would be gone.
    app.frames.Step();
    ASSERT_FALSE(app.board().MatchingTiles().empty()) << "the pair is still flying";
    EXPECT_TRUE(inputs.HasProcess(BlockerProcesses::EffectTiles));
    EXPECT_TRUE(inputs.GameplayBlocked());
    app.frames.Advance(1.5);
    EXPECT_FALSE(inputs.HasProcess(BlockerProcesses::EffectTiles)) << "released by the step after the match";
    EXPECT_TRUE(tutorial.panelShown);
    EXPECT_EQ(board.TutorialId, "effect_tiles");

    // Once no tile is frozen, the next step ends the tutorial and the power-ups come back.
    app.Tile(1).FreezeValue(0);
    board.CheckInteractableTiles();
    app.TapPair(0, 4);
    app.frames.Advance(1.5);
    EXPECT_FALSE(inputs.HasProcess(BlockerProcesses::EffectTiles));
    EXPECT_TRUE(board.TutorialId.empty());
    EXPECT_FALSE(tutorial.panelShown);
    EXPECT_TRUE(game.hud.ShowsPowerUpsBar());
    for (TileData* tile : board.BoardTiles())
        EXPECT_TRUE(tile->IsClickable() && !tile->IsTutorial()) << tile->ID();
}

TEST_F(HudTest, TheTopBarCountsTheFreePairsAndTheLevel) {
    Deal(kRowAndStack);
    // The bar is reloaded so that its pair count and the combinations it is compared with come
    // from the same state of the board.
    game.hud.topBar.ReloadView();
    EXPECT_EQ(game.hud.topBar.pairs, static_cast<int>(app.boardData().AllCombinations().size()));
    // The stored level counts from 0 and the shown one from 1, so the 10 from SetUp reads as 11.
    // `LevelText` adds the same 1.
    EXPECT_EQ(game.hud.topBar.levelNumber, 11);
    EXPECT_EQ(GameplayTopBar::LevelText("Level", 10), "Level 11");
}

TEST_F(HudTest, TheTopBarGivesANewWisdomPieceInTheStockItsPlace) {
    Deal(kRowAndStack);
    BoardData& board = app.boardData();
    board.Tiles[0].Initialize(TileType::WisdomChallenge, 6);
    board.Tiles[4].Initialize(TileType::WisdomChallenge, 6);
    game.hud.topBar.isWisdomPieceNew = [](int piece) { return piece == 6; };
    game.hud.topBar.ReloadView();
    EXPECT_FALSE(game.hud.topBar.showsWisdomTile) << "still on the board";
    // The tiles are moved straight into the stock without a played match, so the bar is reloaded
    // by hand before each check.
    board.MoveTilesToStock({&board.Tiles[0], &board.Tiles[4]});
    game.hud.topBar.ReloadView();
    EXPECT_TRUE(game.hud.topBar.showsWisdomTile);
    EXPECT_EQ(game.hud.topBar.wisdomPiece, 6);
    // The same piece is still in the stock and only the answer of the hook changes, which shows
    // that being in the stock is not enough.
    game.hud.topBar.isWisdomPieceNew = [](int) { return false; };
    game.hud.topBar.ReloadView();
    EXPECT_FALSE(game.hud.topBar.showsWisdomTile) << "a piece found before";
}

TEST_F(HudTest, TheFirstWisdomEventGivesTheStartQueueAMomentMore) {
    // From the board's readiness to the starter pack's turn, with one event played and two.
    std::vector<double> waited;
    double ready = 0;
    int played = 1;
    // The subscription is kept in a variable because it is scoped: it ends when that object is
    // destroyed, and `ready` would then keep an old time.
    Subscription subscription =
        app.core.onGameplayReadyEvent.SubscribeScoped([&] { ready = app.clock.RealtimeSeconds(); });
    game.hud.readyQueue.popups.wisdomPlayedChallenges = [&] { return played; };
    // Returning false says that no popup was opened, so the queue goes on. The call itself marks
    // the moment when the pack's turn came.
    game.hud.readyQueue.popups.starterPackPopup = [&] {
        waited.push_back(app.clock.RealtimeSeconds() - ready);
        return false;
    };
    Deal(kRowAndStack);
    played = 2;
    Deal(kRowAndStack);
    ASSERT_EQ(waited.size(), 2u);
    // The first wait was measured with one event played and the second with two, so the difference
    // is the extra moment alone, about 0.2 s. The time both deals share cancels out.
    EXPECT_NEAR(waited[0] - waited[1], 0.2, 0.05);
}

TEST_F(HudTest, TheStartQueueEndsWithTheTutorialOnceNoPopupIsOpen) {
    int asked = 0;
    game.hud.readyQueue.popups.starterPackPopup = [&] {
        ++asked;
        return false;
    };
    // The pack is asked once and opens nothing, so the queue has to run to its end. If it were
    // still running, the tutorial would not have had its turn.
    Deal(kRowAndStack);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(game.hud.readyQueue.Running());
}

}  // namespace
}  // namespace mahjong::testing
