// The board controller on small hand-written layouts: the tap and drop rules, a match from
// the tap to the stock, undo during a match, the end-of-move check after the last match in
// flight, floating items, milestones, the firework hand-over, blocked-tile feedback,
// auto-complete, the layout arithmetic and the saved board slots.
#include <gtest/gtest.h>

#include <functional>

#include "app/storage/MemoryPreferencesStore.h"
#include "base/Log.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

// Two free pairs {0, 1}, {2, 3} and a pair {4, 5} stacked on itself: stuck after the two.
constexpr const char* kTwoPairsThenStuck = "10003|1|1;2;3|0;1|2;3|4;5||0;4;8;12;20|20";
// One free pair: matching it wins.
constexpr const char* kOnePair = "10002|1|1|0;1||0;4";

// Each test drives a started game through headless tile views or straight through the board
// manager, and time moves only when the test runs frames or advances the clock.
class BoardControllerTest : public ::testing::Test {
protected:
    // Declared before the app, which is built on a reference to it: members are destroyed in
    // reverse order, so the store outlives the storage system using it.
    MemoryPreferencesStore store;
    GameFixture app{store};

    void SetUp() override { app.Start(); }

    BoardManager& board() { return app.board(); }
    TileData& Tile(int32_t id) { return app.Tile(id); }
    // The id of the selected tile, or -1 when nothing is selected.
    int Selected() const { return app.core.selectedTileIdVariable.Value(); }
};

// Follows one selection through its states. Tile 0 is selected, deselected and selected again,
// then gives way to tile 2, whose partner 5 completes the match. Pauses of 0.6 s let a tile finish
// sliding, because a tap during the slide is dropped.
TEST_F(BoardControllerTest, TapsSelectDeselectMoveTheSelectionAndMatch) {
    app.DealLayout(kRowAndStack);
    app.Tap(Tile(0));
    EXPECT_EQ(Selected(), 0);
    app.frames.Step();
    app.Tap(Tile(0));  // still sliding into its selected place: ignored
    EXPECT_EQ(Selected(), 0);
    app.frames.Advance(0.6);
    app.Tap(Tile(0));
    EXPECT_EQ(Selected(), -1);

    app.frames.Advance(0.6);
    app.Tap(Tile(0));
    app.Tap(Tile(2));  // free, but no match: the selection moves
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(Tile(0).IsOnBoard());

    app.Tap(Tile(5));
    EXPECT_EQ(Selected(), -1);
    EXPECT_TRUE(Tile(2).IsInStock());
    EXPECT_TRUE(Tile(5).IsInStock());
    ASSERT_EQ(app.boardData().Moves.size(), 1u);
    EXPECT_TRUE(app.boardData().Moves[0].click);
    // Six taps but five sounds: the tap on the sliding tile is silent. Selecting 0 plays the first
    // cue, deselecting it the second, selecting 0 again and moving to 2 the first cue twice, and
    // the match with 5 the second.
    EXPECT_EQ(app.sounds.played, (std::vector<std::string>{SoundCues::SelectFirst, SoundCues::SelectSecond,
                                                           SoundCues::SelectFirst, SoundCues::SelectFirst,
                                                           SoundCues::SelectSecond}));
}

// With the setting off, a drop on the tile's own partner neither matches nor selects. With it on
// there are three outcomes: a drop over nothing keeps the selection, a drop on a blocked tile
// clears it, and a drop on the partner matches.
TEST_F(BoardControllerTest, DropsMatchOnlyWithDragAndDropOn) {
    app.DealLayout(kRowAndStack);
    app.core.settingsHandler.Variable(Settings::DragAndDrop).Value(false);
    app.view(0).DragOnto(&app.view(4));
    EXPECT_TRUE(Tile(0).IsOnBoard());
    EXPECT_EQ(Selected(), -1);

    app.core.settingsHandler.Variable(Settings::DragAndDrop).Value(true);
    app.view(0).DragOnto(nullptr);  // over no tile: it stays selected
    EXPECT_EQ(Selected(), 0);
    app.view(0).DragOnto(&app.view(1));  // onto a blocked tile: the attempt fails
    EXPECT_TRUE(Tile(0).IsOnBoard());
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(app.view(1).Wobbles(), 1);
    app.frames.Advance(0.6);
    app.view(0).DragOnto(&app.view(4));
    EXPECT_TRUE(Tile(0).IsInStock());
    // The move records how it was made: false for a drop, true for the tapped pair in the test
    // above.
    EXPECT_FALSE(app.boardData().Moves.back().click);
    EXPECT_EQ(Selected(), -1);
}

// A match has two stages. The tiles count as stock as soon as the second tap lands, while the
// matching list holds them until the animation ends and the move is reported completed.
TEST_F(BoardControllerTest, AMatchLeavesTheModelAtOnceAndCompletesAfterItsAnimation) {
    app.DealLayout(kRowAndStack);
    int completed = 0;
    Subscription sub1 = board().OnMoveCompletedEvent.SubscribeScoped([&] { ++completed; });
    app.TapPair(0, 4);
    EXPECT_TRUE(Tile(0).IsInStock() && Tile(4).IsInStock());
    EXPECT_EQ(board().MatchingTiles().size(), 2u);
    EXPECT_TRUE(app.view(0).IgnoresRayCast());

    app.frames.Step();  // the save loop stores the changed board, stamped
    const std::string saved = store.Committed().at(GameplayKeys::BoardData);
    const auto restored = BoardData::FromJson(saved);
    ASSERT_TRUE(restored);
    // Equality holds because no frame has run since the save, so the fake clock still shows the
    // time of the stamp.
    EXPECT_EQ(restored->GameSaveTimestamp, app.clock.UtcNow());
    EXPECT_EQ(restored->Moves.size(), 1u);

    // With the single frame above, this reaches about 0.52 s and the next advance about 0.62 s, so
    // the match must end between the two.
    app.frames.Advance(0.5);
    EXPECT_EQ(completed, 0);
    app.frames.Advance(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(board().MatchingTiles().empty());
    EXPECT_EQ(app.view(0).Opacity(), 0.0f);
    EXPECT_EQ(app.view(0).WorldPosition(), app.boardView.StockPosition());
}

// Undo has to win over an animation already in flight. If the old ending still ran, it would hide
// tiles that are back on the board and check a game that is no longer finished.
TEST_F(BoardControllerTest, AnUndoDuringTheMatchAnimationCancelsItsEndAndItsCheck) {
    app.DealLayout(kOnePair);
    app.TapPair(0, 1);
    app.frames.Advance(0.1);
    // The undo is done by hand in two parts: the move record is dropped, then the two tiles are
    // sent back to the board.
    app.boardData().RemoveLastMove();
    board().MoveTilesToBoard(std::vector<int32_t>{0, 1}, false, true);
    app.frames.Advance(0.5);
    EXPECT_TRUE(board().MatchingTiles().empty());
    EXPECT_TRUE(Tile(0).IsOnBoard() && Tile(1).IsOnBoard());
    EXPECT_EQ(app.view(0).Opacity(), 1.0f);
    // Long enough for a late check to show itself, since a plain match is over in about 0.6 s.
    app.frames.Advance(2.0);
    // Had the check run for the pair, the emptied board would have been won.
    EXPECT_EQ(app.current(), &app.core.gameplayState);
    EXPECT_TRUE(app.analytics.EventsNamed("level_win").empty());
    EXPECT_EQ(app.core.playerLevelVariable.Value(), 0);
}

// The first match runs from 0 to about 0.6 s and the second from 0.3 to about 0.9 s. At 0.7 s the
// board is already stuck in the model, yet the check must hold off until the second pair has
// landed, and then count the stuck board once.
TEST_F(BoardControllerTest, OverlappingMatchesEndWithOneCheckAfterTheLast) {
    app.DealLayout(kTwoPairsThenStuck);
    app.TapPair(0, 1);
    app.frames.Advance(0.3);
    app.TapPair(2, 3);
    app.frames.Advance(0.4);  // the first match is over, the second still in flight
    EXPECT_EQ(app.boardData().StuckTotal, 0);
    // These two are the second pair; the first has already left the list.
    EXPECT_EQ(board().MatchingTiles().size(), 2u);
    app.frames.Advance(0.3);
    EXPECT_EQ(app.boardData().StuckTotal, 1);
    app.frames.Advance(2.0);
    EXPECT_EQ(app.boardData().StuckTotal, 1);
    EXPECT_EQ(app.current(), &app.core.noMovesState);
}

TEST_F(BoardControllerTest, FloatingItemsFreedOneByOneAreCollectedInTheSameStep) {
    // Row: pair tile, two floating items, pair tile.
    app.DealLayout("10004|1|1|0;3||0;500002;500004;6");
    // Guards the layout itself: the rest of the test means nothing unless the two middle tiles
    // were read as floating items.
    ASSERT_TRUE(Tile(1).IsFloatingItem() && Tile(2).IsFloatingItem());
    // Floating items stay put while the pair that held them in is still flying. They go to the
    // stock when the match ends, between 0.5 and 0.6 s, both in the same step although each is
    // freed from its own side.
    app.TapPair(0, 3);
    app.frames.Advance(0.5);
    EXPECT_TRUE(Tile(1).IsOnBoard() && Tile(2).IsOnBoard());
    app.frames.Advance(0.1);
    EXPECT_TRUE(Tile(1).IsInStock());
    EXPECT_TRUE(Tile(2).IsInStock());
}

TEST_F(BoardControllerTest, FlowerAndMemoryMilestonesCountEveryTileEverCollected) {
    // Two flowers, then ten memory tiles, in one row.
    app.DealLayout(
        "10005|1|35;36;1;2;3;4;5|0|1|2;3|4;5|6;7|8;9|10;11||0;2;200004;200006;200008;200010;200012;200014;"
        "200016;200018;200020;200022");
    // Hands over one tile at a time, without matching, so that the running totals pass through
    // every number and each milestone shows up at its own count.
    for (int32_t id = 0; id < 12; ++id)
        board().OnTilesMovedToStock({&Tile(id)});
    const std::string flower2 = "collect_2_flower_tiles", memory2 = "collect_2_memory_tiles",
                      memory5 = "collect_5_memory_tiles";
    // Milestones repeat at every multiple. The second flower gives the first entry; memory tiles
    // then report at 2, 4, 5, 6, 8 and 10, and the tenth reports twice, as a multiple of 2 and
    // then of 5.
    EXPECT_EQ(app.analytics.Milestones(), (std::vector<std::string>{flower2, memory2, memory2, memory5,
                                                                    memory2, memory2, memory2, memory5}));
    EXPECT_EQ(app.core.totalFlowerCollectedVariable.Value(), 2);
    EXPECT_EQ(app.core.totalMemoryCollectedVariable.Value(), 10);
}

// Holds its blocker process for a second, then runs the end-of-move check, as the
// power-ups do for a firework.
class FakeFirework final : public IPowerUpsHandler {
public:
    FakeFirework(GameFixture& app) : _app(app) {}
    // Returns at once; the firework itself runs as a task over the following frames.
    void UseFireworkPowerUp(const std::vector<TileData*>&) override {
        ++uses;
        _app.tasks.Start(Fire(_app));
    }
    int uses = 0;

private:
    // Static, with the game passed in, so the suspended coroutine does not depend on this object
    // staying alive. The game cancels its tasks when it is destroyed.
    static Task<> Fire(GameFixture& app) {
        app.core.inputsHandler.AddBlockerProcess(BlockerProcesses::UseFireworkPowerUp);
        co_await Delay(1.0);
        // The blocker goes before the check starts, so that the check does not find the firework
        // still in progress.
        app.core.inputsHandler.RemoveBlockerProcess(BlockerProcesses::UseFireworkPowerUp);
        app.board().OnFireworkUsedEvent.Invoke();
        app.tasks.Start(app.flow().CheckGameState(false));
    }
    GameFixture& _app;
};

// The match ends at about 0.6 s but the firework holds its blocker until 1 s. The remaining pair
// is stacked on itself, so the board is stuck; it is counted as stuck only after the firework,
// between 0.9 and 1.1 s.
TEST_F(BoardControllerTest, AFireworkPairFiresAndTheCheckWaitsForTheFirework) {
    FakeFirework firework(app);
    board().SetPowerUpsHandler(&firework);
    // A free firework pair, then a pair stacked on itself.
    app.DealLayout("10006|1|1;2|0;1|2;3||300000;300004;20|20");
    ASSERT_EQ(Tile(0).Type(), TileType::Firework);
    app.TapPair(0, 1);
    EXPECT_EQ(firework.uses, 1);
    app.frames.Advance(0.9);  // the match is over; the firework still runs
    EXPECT_EQ(app.boardData().StuckTotal, 0);
    app.frames.Advance(0.2);
    EXPECT_EQ(app.boardData().StuckTotal, 1);
    // The firework is a local and dies at the end of this body, before the fixture's game, so the
    // board must let go of the pointer first.
    board().SetPowerUpsHandler(nullptr);
}

struct FeedbackCase {
    const char* name;
    int playerLevel;
    // The last player level, inclusive, at which a tile locked from the side is explained: with 5,
    // level 5 still shows the explanation and level 6 does not.
    int lockedSides;
    // The same limit for a tile covered from above, counted independently of the side limit.
    int lockedTop;
    // The blocked tile to tap: 1 is shut in between 0 and 2, and 3 lies under 5.
    int32_t tile;
    bool tutorial;
    // The explanation expected, or empty when the tap should give none.
    std::optional<TileFeedbackType> shown;
};

class BlockedTileFeedbackTest : public BoardControllerTest,
                                public ::testing::WithParamInterface<FeedbackCase> {};

// Tile 0 is selected first, to show that tapping a blocked tile also drops the selection. The
// wobble, sound and haptic come in every case; the level limits and the tutorial affect only the
// explanation.
TEST_P(BlockedTileFeedbackTest, ExplainsTheBlockUpToItsLevel) {
    const FeedbackCase& c = GetParam();
    app.core.playerLevelVariable.Value(c.playerLevel);
    app.core.feedbackConfig.Value(TileFeedbackData{c.lockedSides, c.lockedTop});
    app.DealLayout(kRowAndStack);
    if (c.tutorial) app.boardData().TutorialId = "flowers";
    app.Tap(Tile(0));
    app.Tap(Tile(c.tile));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(app.view(c.tile).Wobbles(), 1);
    EXPECT_EQ(app.sounds.played.back(), SoundCues::TapBlockedTile);
    EXPECT_EQ(app.haptics.History().back(), "medium");
    const auto& shown = app.boardView.FeedbackShownList();
    if (!c.shown) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, *c.shown);
    const Float3 at = app.view(c.tile).LocalPosition();
    // The explanation appears 50 units above the tapped tile, in the tile's local space.
    EXPECT_EQ(shown[0].position, (Float3{at.X, at.Y + 50, at.Z}));
}

// Where a case tests one limit, the other is set to the opposite result: at level 6 with a side
// limit of 5, the top limit of 9 must not let the side explanation through.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedTileFeedbackTest,
    ::testing::Values(FeedbackCase{"SideAtFirstLevel", 0, 9, 9, 1, false, TileFeedbackType::LockedSide},
                      FeedbackCase{"TopAtFirstLevel", 0, 9, 9, 3, false, TileFeedbackType::LockedTop},
                      FeedbackCase{"SideAtItsLastLevel", 5, 5, 0, 1, false, TileFeedbackType::LockedSide},
                      FeedbackCase{"SideAfterItsLastLevel", 6, 5, 9, 1, false, std::nullopt},
                      FeedbackCase{"TopAfterItsLastLevel", 3, 9, 2, 3, false, std::nullopt},
                      FeedbackCase{"NotInTutorials", 0, 9, 9, 1, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Blinking marks the tiles that cause the block: both neighbours 0 and 2 for tile 1, and only the
// covering tile 5 for tile 3.
TEST_F(BoardControllerTest, BlockersBlinkOnlyWhileFreeTilesAreNotHighlighted) {
    app.core.feedbackRedBlinking.Value(true);
    BoolVariable& highlight = app.core.settingsHandler.Variable(Settings::HighlightFreeTiles);
    highlight.Value(false);
    app.DealLayout(kRowAndStack);
    app.Tap(Tile(1));
    EXPECT_EQ(app.view(0).Blinks(), 1);
    EXPECT_EQ(app.view(2).Blinks(), 1);
    app.Tap(Tile(3));
    EXPECT_EQ(app.view(5).Blinks(), 1);
    EXPECT_EQ(app.view(4).Blinks(), 0);

    highlight.Value(true);
    app.frames.Advance(0.6);
    app.Tap(Tile(1));
    // The count stays at one from the earlier tap, while the list below grows to three:
    // highlighting turns off the blinking, not the explanation.
    EXPECT_EQ(app.view(0).Blinks(), 1);
    EXPECT_EQ(app.boardView.FeedbackShownList().size(), 3u);
}

// One pair tapped by hand leaves six tiles, and the end of that match sets off auto-complete. The
// player's input stays blocked from the message until the last pair is done.
TEST_F(BoardControllerTest, AutoCompletePlaysHintedPairsAfterItsMessage) {
    app.core.playerLevelVariable.Value(5);
    // Four free pairs on one layer.
    app.DealLayout("10007|1|1;2;3;4|0;1|2;3|4;5|6;7||0;4;8;12;16;20;24;28");
    std::vector<TileData*> first = app.boardData().HintMove(false, -1, false, app.random);
    app.Tap(*first[0]);
    app.Tap(*first[1]);
    app.frames.Advance(0.6);
    ASSERT_TRUE(app.core.inputsHandler.HasProcess(BlockerProcesses::AutoCompleteAnimation));
    EXPECT_EQ(app.boardView.Messages(), std::vector<std::string>{"autocomplete_message"});
    // After the message the first pair goes between 1.25 and 1.35 s, and the others follow about
    // 0.3 s apart, before the earlier ones have landed: 6 tiles, then 4, 2 and 0.
    app.frames.Advance(1.25);
    EXPECT_EQ(app.boardData().TilesLeft(), 6);
    app.frames.Advance(0.1);
    EXPECT_EQ(app.boardData().TilesLeft(), 4);
    app.frames.Advance(0.3);
    EXPECT_EQ(app.boardData().TilesLeft(), 2);
    app.frames.Advance(0.3);
    EXPECT_EQ(app.boardData().TilesLeft(), 0);
    app.frames.Advance(1.5);
    EXPECT_FALSE(app.core.inputsHandler.HasProcess(BlockerProcesses::AutoCompleteAnimation));
    EXPECT_EQ(app.current(), &app.core.winState);
}

struct AutoCompleteCase {
    const char* name;
    // Changes one condition on the dealt board, so that a refusal can be put down to that
    // condition alone.
    std::function<void(GameFixture&)> arrange;
    bool starts;
};

class AutoCompleteConditionsTest : public BoardControllerTest,
                                   public ::testing::WithParamInterface<AutoCompleteCase> {};

// The starting point meets every condition, with the tile count right at its limit: level 5
// against a minimum of 3, and eight tiles against a maximum of 8.
TEST_P(AutoCompleteConditionsTest, StartsOnlyOnASmallSingleLayerWithoutFeatureTiles) {
    app.core.playerLevelVariable.Value(5);
    app.core.autoCompleteConfig.Value(AutoCompleteData{true, 3, 8});
    app.DealLayout("10007|1|1;2;3;4|0;1|2;3|4;5|6;7||0;4;8;12;16;20;24;28");
    GetParam().arrange(app);
    EXPECT_EQ(board().TryAutoCompleteGame(), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCompleteConditionsTest,
    ::testing::Values(
        AutoCompleteCase{"Starts", [](GameFixture&) {}, true},
        AutoCompleteCase{
            "SettingOff",
            [](GameFixture& a) { a.core.settingsHandler.Variable(Settings::AutoComplete).Value(false); },
            false},
        AutoCompleteCase{"Disabled",
                         [](GameFixture& a) {
                             a.core.autoCompleteConfig.Value({false, 3, 8});
                         },
                         false},
        AutoCompleteCase{"BelowMinLevel", [](GameFixture& a) { a.core.playerLevelVariable.Value(1); }, false},
        AutoCompleteCase{"MoreTilesThanMax",
                         [](GameFixture& a) {
                             // Eight tiles against a maximum of seven: one lower than the limit
                             // that still starts.
                             a.core.autoCompleteConfig.Value({true, 3, 7});
                         },
                         false},
        AutoCompleteCase{"DailyTile",
                         [](GameFixture& a) { a.Tile(0).Initialize(TileType::DailyChallenge, 1); }, false},
        AutoCompleteCase{"WisdomTile",
                         [](GameFixture& a) { a.Tile(0).Initialize(TileType::WisdomChallenge, 2); }, false},
        AutoCompleteCase{"ACoveredTile", [](GameFixture& a) { a.Tile(0).TopFree(false); }, false},
        AutoCompleteCase{"AlreadyRunning",
                         [](GameFixture& a) {
                             // The blocker process doubles as the mark of a run in progress, so a
                             // second start is refused while it is set.
                             a.core.inputsHandler.AddBlockerProcess(BlockerProcesses::AutoCompleteAnimation);
                         },
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardControllerTest, TheBoardIsCentredAndScaledToFitItsContainer) {
    app.DealLayout(kRowAndStack);  // 8 x 1 whole tiles
    const float c = board().GetBoardScaleCoef();
    // Grid positions count half tiles, so one whole tile spans two tile sizes plus the spacing.
    // Columns 0 to 14 therefore make eight tiles across.
    const float stepX = BoardData::TileSpacing.X + 2 * BoardData::TileSize.X;
    const float stepY = BoardData::TileSpacing.Y + 2 * BoardData::TileSize.Y;
    // The board takes the smaller of the two fits into a container 1080 wide and 1400 high, so
    // neither side overflows.
    EXPECT_FLOAT_EQ(c, std::min(1080.0f / (stepX * 8), 1400.0f / stepY));
    EXPECT_FLOAT_EQ(c, 1080.0f / (stepX * 8));  // the width limits this board

    const Float3 left = board().GetPositionByGridPosition({0, 0, 1});
    const Float3 right = board().GetPositionByGridPosition({14, 0, 1});
    // The board is eight tiles wide with its middle at 4. The first tile's centre is at 0.5, which
    // gives 0.5 - 4 = -3.5 steps, and the last one's at 7.5 gives 3.5.
    EXPECT_FLOAT_EQ(left.X, -3.5f * stepX * c);
    EXPECT_FLOAT_EQ(right.X, -left.X);
    EXPECT_FLOAT_EQ(left.Y, 0.0f);
    EXPECT_FLOAT_EQ(board().GetPositionByGridPosition({10, 0, 2}).Z, BoardData::TileSpacing.Z * 2 * c);

    // Laid out without the deal: on the board at their places, scaled by the board.
    EXPECT_EQ(app.view(0).WorldPosition(), left);
    EXPECT_FLOAT_EQ(app.view(0).WorldScale().X, BoardData::TileScale * c);
}

// The layout is first placed without animation, which already reports ready and started once. The
// same tiles are then dealt again with the animation, so each count must reach two, and ready only
// after the tiles have landed.
TEST_F(BoardControllerTest, TheDealFliesTilesInUnderTheShuffleBlockerAndThenReportsReady) {
    int ready = 0, started = 0;
    std::vector<std::string> order;
    Subscription sub2 = app.core.onGameplayReadyEvent.SubscribeScoped([&] { ++ready; });
    Subscription sub3 = app.core.onGameplayStartedEvent.SubscribeScoped([&] { ++started; });
    Subscription sub4 =
        app.core.onBoardInitializedEvent.SubscribeScoped([&] { order.push_back("initialized"); });
    Subscription sub5 = app.core.boardDataChangedEvent.SubscribeScoped([&] { order.push_back("changed"); });
    const int startedBefore = app.core.levelsStartedInSessionVariable.Value();
    app.DealLayout(kTwoPairsThenStuck, GameType::Progression, LevelObjective::unknown, false);
    // Listeners for a new board are told before those for changed data.
    EXPECT_EQ(order, (std::vector<std::string>{"initialized", "changed"}));
    EXPECT_EQ(app.core.levelsStartedInSessionVariable.Value(), startedBefore + 1);
    EXPECT_EQ(ready, 1);

    board().InitializeTilesOnBoard(true);
    EXPECT_TRUE(app.core.inputsHandler.GameplayBlocked());
    app.frames.Advance(0.3);
    EXPECT_EQ(ready, 1);
    // The last tiles land (turn, second shadow, outline) before the end delay, as on screen.
    app.frames.Advance(0.5);
    EXPECT_FALSE(app.core.inputsHandler.HasProcess(BlockerProcesses::Shuffle));
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(app.view(0).WorldPosition(), board().GetPositionByGridPosition(Tile(0).GridPosition()));
}

// An offered wisdom tile enters the deal as a pair. Once matched, that pair does not finish by
// itself: it is reported once and stays in the matching list until something ends the match.
TEST_F(BoardControllerTest, ProgressionDealsTakeTheOfferedWisdomTileUnlessTheLevelIsATutorial) {
    app.wisdom.nextTile = TileDataSimplified(TileType::WisdomChallenge, 3);
    app.DealLayout(kTwoPairsThenStuck);
    int wisdomTiles = 0;
    for (const TileData& tile : app.boardData().Tiles)
        wisdomTiles += tile.IsWisdomChallenge() ? 1 : 0;
    EXPECT_EQ(wisdomTiles, 2);

    // Matched, the pair waits at its meeting point for the piece message.
    std::vector<int> collected;
    Subscription sub6 = app.core.onWisdomChallengeTileCollectedEvent.SubscribeScoped(
        [&](int id) { collected.push_back(id); });
    std::vector<TileData*> pair;
    // These point into the board's tile list, so they must be used before the board is initialized
    // again below.
    for (TileData& tile : app.boardData().Tiles) {
        if (tile.IsWisdomChallenge()) pair.push_back(&tile);
    }
    ASSERT_TRUE(board().TryMatchTiles(pair, true, false, false));
    app.frames.Advance(1.0);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], app.boardData().WisdomChallengeTile()->ID());
    // A full second is well past the 0.6 s of a plain match, so the pair is really being held.
    EXPECT_EQ(board().MatchingTiles().size(), 2u);
    // Called by hand here, to end the match that was left waiting.
    board().OnTilesMatched(pair);
    EXPECT_TRUE(board().MatchingTiles().empty());

    LevelData tutorial("10003|1|1;2;3|0;1|2;3|4;5||0;4;8;12;20|20", LevelDifficulty::Medium);
    tutorial.ParseLevelData(app.random);
    // The offer from the start of the test still stands, so the tutorial id is what keeps the
    // wisdom tiles out.
    tutorial.TutorialId = "flowers";
    app.boardData().Initialize(GameStartParameters(GameType::Progression, "test"));
    board().InitializeBoard(tutorial, false);
    for (const TileData& tile : app.boardData().Tiles)
        EXPECT_FALSE(tile.IsWisdomChallenge());
}

// Three positions cannot be filled with pairs. The deal must fail through its return value and the
// log, leave no tile views behind, and let the same board take a good level afterwards.
TEST_F(BoardControllerTest, ALevelThatCannotBeDealtIsReportedToTheCaller) {
    LevelData odd("1|1||0;2;4", LevelDifficulty::Medium);  // generated, odd number of positions
    odd.ParseLevelData(app.random);
    app.boardData().Initialize(GameStartParameters(GameType::Progression, "test"));
    ScopedLogCapture log;
    EXPECT_FALSE(board().InitializeBoard(odd, false));
    EXPECT_TRUE(log.Contains("Could not deal level"));
    EXPECT_EQ(app.boardView.ActiveViews(), 0);

    LevelData pair(kOnePair, LevelDifficulty::Medium);
    pair.ParseLevelData(app.random);
    EXPECT_TRUE(board().InitializeBoard(pair, false));
}

TEST_F(BoardControllerTest, ViewsOfTilesTheBoardAlreadyDestroyedLetGoSafely) {
    // The fixture, like a board slot read back from storage, replaces the tiles before the
    // controller resets the views that still watch them; the freed storage catches a view
    // that unsubscribes from a destroyed tile.
    app.DealLayout(kOnePair);
    ASSERT_EQ(app.boardView.ActiveViews(), 2);
    app.boardData().Initialize(GameStartParameters(GameType::Progression, "test"));
    // Clearing a vector keeps its memory. Asking it to give the memory up means a stale access
    // lands in freed storage instead of quietly reading old tiles.
    app.boardData().Tiles.shrink_to_fit();

    LevelData pair(kOnePair, LevelDifficulty::Medium);
    pair.ParseLevelData(app.random);
    ASSERT_TRUE(board().InitializeBoard(pair, false));
    EXPECT_EQ(app.boardView.ActiveViews(), 2);
    TileData& tile = app.boardData().Tiles.front();
    EXPECT_EQ(tile.OnPositionChanged.Count(), 1u) << "one view watches each new tile";
    // No frame runs before the next line, so the view must follow the tile's event at once.
    tile.SetPosition(Float3{1, 2, 3}, false, 0);
    EXPECT_EQ(app.view(tile.ID()).LocalPosition().X, 1);
}

TEST_F(BoardControllerTest, NextMovePlaysTheHintedPair) {
    app.DealLayout(kRowAndStack);
    board().NextMove(false);
    EXPECT_EQ(app.boardData().TilesLeft(), 4);
    EXPECT_EQ(app.boardData().Moves.size(), 1u);
}

// The daily slot and the main slot are both stamped by one change event, whichever game is active.
// The stamp is in the variables at once, but the text reaches the store only with the next frame.
TEST_F(BoardControllerTest, EveryBoardSlotStoresItselfWhenTheBoardChanges) {
    app.DealLayout(kOnePair, GameType::Daily);
    // Moves the clock without running a frame, so the new stamps can only come from the event
    // below.
    app.clock.Advance(100);
    app.core.boardDataChangedEvent.Invoke();
    EXPECT_EQ(app.core.boardDataDailyChallengeVariable.Value().GameSaveTimestamp, app.clock.UtcNow());
    EXPECT_EQ(app.core.boardDataVariable.Value().GameSaveTimestamp, app.clock.UtcNow());
    app.frames.Step();
    const auto daily = BoardData::FromJson(store.Committed().at(GameplayKeys::BoardDataDailyChallenge));
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->Tiles.size(), 2u);
    EXPECT_EQ(daily->GameType, GameType::Daily);
}

// A good board is loaded first, so the failed load has something to clear: keeping the earlier
// board would pass for a valid save.
TEST(BoardDataVariableTest, UnreadableSavedTextIsLoggedAndLeavesAnEmptyBoard) {
    Dispatcher dispatcher;
    SimpleEvent changed;
    FakeClock clock;
    BoardDataVariable variable(dispatcher, "board", changed, clock);
    BoardData saved;
    saved.Id = "30012";
    saved.Tiles.emplace_back(0, TileType::Bamboo, 4);
    variable.Serialized_Load(saved.ToJson());
    EXPECT_EQ(variable.Value().Id, "30012");
    ASSERT_EQ(variable.Value().Tiles.size(), 1u);
    EXPECT_EQ(variable.Value().Tiles[0].Value(), 4);

    ScopedLogCapture log;
    // Valid JSON with a number where the id's text belongs, so it is the conversion to a board
    // that fails, not the parsing.
    variable.Serialized_Load(R"({"Id": 5})");
    EXPECT_TRUE(log.Contains("Error deserializing board"));
    EXPECT_TRUE(variable.Value().Id.empty());
    EXPECT_TRUE(variable.Value().Tiles.empty());
    EXPECT_EQ(variable.Value().Seed, -1);
}

}  // namespace
}  // namespace mahjong::testing
