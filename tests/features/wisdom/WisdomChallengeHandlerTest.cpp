// The wisdom challenge's model: the pieces of an event, the weighted deal, collecting and
// its rewards, the state machine through an event's life, the popups at a game's start,
// the notification of the next event and the win screen's quotes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/FrameStepper.h"
#include "app/variables/TimeUpdater.h"
#include "features/wisdom/WinQuotes.h"
#include "features/wisdom/WisdomChallengeHandler.h"
#include "features/wisdom/WisdomChallengeScreens.h"
#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

// Drives the wisdom challenge handler through whole events with a fake clock and scripted random
// numbers. A test raises the level to start an event, lets the handler deal a piece or builds a
// won board itself, and reports the win to collect the piece. Time passes only when a test
// advances it, and the handler then checks its state. An ended event waits for the next game start
// before the cooldown or the next event begins. The last test covers the choice of win quotes and
// needs no handler.
constexpr int64_t kHour = 3600;

// The event lasts 48 hours. Its common pieces weigh 10 in the draw and its rare ones 1, and three
// duplicates fill the chest unless a test asks for another number.
WisdomChallengeEventData Event(const std::string& id, int rare = 0, int forReward = 3) {
    return {id, 48, rare, 10, 1, forReward};
}

ItemEntryArray Items(std::vector<std::pair<std::string, int>> entries) {
    ItemEntryArray array;
    for (auto& [item, amount] : entries)
        array.itemEntries.push_back({item, amount, 0});
    return array;
}

// The order of the events matters, since they are played as listed: crane, lotus, mountain.
WisdomChallengeConfig Config(int cooldownHours = 24) {
    WisdomChallengeConfig config;
    config.enabled = true;
    config.unlock_level = 3;
    config.cooldown_hours = cooldownHours;
    config.event_rewards = Items({{"hint", 3}});
    config.duplicates_chest_rewards = Items({{"undo", 1}});
    config.events = {Event("crane"), Event("lotus"), Event("mountain")};
    return config;
}

class WisdomChallengeTest : public ::testing::Test {
protected:
    // Takes the configuration as a parameter so that a derived fixture can change it before the
    // handler is built and initialized.
    explicit WisdomChallengeTest(WisdomChallengeConfig c = Config())
        : config(loop.dispatcher, "wisdom_challenge", c) {
        // A root state must be current first, so that popups open on top of it and ui.Back() has
        // somewhere to return to.
        ui.AddRootState(home);
        ui.Activate(home);
        inventory.Resource("hint");
        inventory.Resource("undo");
        WisdomChallengeHandler::Links links;
        links.playerLevel = &level;
        links.rewards = &rewards;
        // The handler gets the fixture's own board as the game in play. Tests assign to it to
        // stand for a restored game, then see what the handler did to its tiles.
        links.activeBoard = [this] { return &board; };
        // Keeps the key in the text, so a test can tell from a message which event it names.
        links.localize = [](const std::string& key) { return key + " {0}"; };
        links.sendStarted = [this] { events.push_back("started"); };
        // Analytics calls become short strings, such as "ended:timeout:1" for an event that ran
        // out with one piece found.
        links.sendEnded = [this](const std::string& status, int found, int) {
            events.push_back("ended:" + status + ":" + std::to_string(found));
        };
        links.sendPieceFound = [this](int id, const std::string& type, int, const std::string& pool, int) {
            events.push_back("piece:" + std::to_string(id) + ":" + type);
            pools.push_back(pool);
        };
        // The links go in before the handler is enabled and initialized, as it needs the player
        // level to decide whether the feature is locked.
        handler.Connect(std::move(links));
        handler.Enable();
        handler.Initialize();
    }

    // A stored level of 2 is enough for unlock_level 3. The frame step lets the handler react to
    // the change.
    void Unlock() {
        level.Value(2);
        loop.Step();
    }
    // Moves the clock, runs a frame and then asks for a state check, which makes at most the
    // changes that time allows. Tests add one second to land just past a limit.
    void Advance(int64_t seconds) {
        loop.clock.Advance(static_cast<double>(seconds));
        loop.Step();
        handler.CheckState();
    }
    // A won progression board holding the given piece, dealt during the running event unless
    // told otherwise.
    BoardData WonBoard(int piece, bool dealtNow = true) {
        // A piece is credited only if the board was dealt during the running event. This marks the
        // board as such; passing false keeps the event id stored earlier.
        if (dealtNow) handler.DataVariable().ValueRef().BoardEventId = handler.Data().EventId;
        BoardData won;
        won.GameType = GameType::Progression;
        // The tiles are sized before their addresses are taken below, because a later resize could
        // move them and leave the pointers dangling.
        won.Tiles.resize(2);
        won.Tiles[0].Initialize(TileType::WisdomChallenge, piece);
        won.Tiles[1].Initialize(TileType::WisdomChallenge, piece);
        won.MoveTilesToStock({&won.Tiles[0], &won.Tiles[1]});
        return won;
    }
    // Deals a board through the handler and wins it.
    std::optional<int> DealAndWin(int draw) {
        random.ranges.push_back(draw);
        auto tile = handler.GetNextTile();
        if (!tile) return std::nullopt;
        return handler.OnGameCompleted(WonBoard(tile->Value));
    }

    // The loop owns the clock, dispatcher and updaters that the members below refer to, so it
    // stays first. The handler refers to nearly all of them and stays last.
    FakeFrameLoop loop;
    TimeUpdater timeUpdater{loop.clock, loop.updaters};
    UISystem ui;
    UIState home{ui, "home"};
    UIStatePopup rewardsState{ui, "rewards"};
    Inventory inventory{loop.dispatcher};
    RewardsHandler rewards{{loop.dispatcher, inventory, ui, rewardsState, {}}};
    RecordVariable<WisdomChallengeConfig> config;
    IntVariable level{loop.dispatcher, "level", 0};
    ScriptedRandom random;
    BoardData board;
    std::vector<std::string> events;
    std::vector<std::string> pools;
    // Only these three events have pictures here. An event with another id counts as unplayable,
    // which the skipping test relies on.
    WisdomChallengeHandler handler{loop.clock,
                                   loop.dispatcher,
                                   timeUpdater,
                                   ui,
                                   config,
                                   random,
                                   {WisdomChallengeAssets::For("crane"), WisdomChallengeAssets::For("lotus"),
                                    WisdomChallengeAssets::For("mountain")}};
};

// Each event has twelve pieces. A piece is rare if its coin says so, or if the pieces left are
// only just enough for the rare ones still owed. With three owed and every coin at 0, pieces 0 to
// 8 stay common and 9 to 11 are forced.
TEST(WisdomPieces, RareCountsAndCoinFlips) {
    struct Case {
        int rare;
        float coin;  // every draw
        int expectedRare;
        const char* why;
    };
    for (const Case& c : {Case{12, 0.0f, 12, "all owed"}, Case{3, 0.0f, 3, "the last three are owed"},
                          Case{0, 1.0f, 12, "every coin says rare"}, Case{0, 0.3f, 0, "no coin says rare"},
                          Case{3, 1.0f, 12, "coins beyond what is owed"}}) {
        FakeFrameLoop loop;
        TimeUpdater updater{loop.clock, loop.updaters};
        UISystem ui;
        WisdomChallengeConfig cfg = Config();
        cfg.events = {Event("crane", c.rare)};
        RecordVariable<WisdomChallengeConfig> config(loop.dispatcher, "w", cfg);
        ScriptedRandom random;
        // One scripted value per piece, all equal, so each case shows a single outcome of the
        // coin.
        for (int i = 0; i < 12; ++i)
            random.values.push_back(c.coin);
        // The level is already past the unlock level, so the first CheckState both unlocks the
        // feature and creates the event's pieces.
        IntVariable level(loop.dispatcher, "level", 5);
        WisdomChallengeHandler handler(loop.clock, loop.dispatcher, updater, ui, config, random,
                                       {WisdomChallengeAssets::For("crane")});
        WisdomChallengeHandler::Links links;
        links.playerLevel = &level;
        handler.Connect(std::move(links));
        handler.CheckState();
        const WisdomPlayedChallenge* played = handler.GetPlayedChallengeData();
        ASSERT_NE(played, nullptr) << c.why;
        int rare = 0;
        for (const WisdomTile& tile : played->tiles) {
            rare += tile.IsRare ? 1 : 0;
            // The weight follows from the rarity: a common piece is ten times as likely to be
            // dealt as a rare one.
            EXPECT_EQ(tile.Weight, tile.IsRare ? 1 : 10);
        }
        EXPECT_EQ(rare, c.expectedRare) << c.why;
        EXPECT_EQ(played->tiles.size(), 12u);
        // Checks the position as well as the count: the forced pieces sit at the end, with the
        // boundary between 8 and 9.
        if (c.rare == 3 && c.coin == 0.0f) {
            EXPECT_TRUE(played->tiles[9].IsRare && !played->tiles[8].IsRare);
        }
    }
}

// At level 0 no event exists and no piece can be dealt. Unlocking starts the first configured
// event with its full 48 hours and reports the start exactly once.
TEST_F(WisdomChallengeTest, LockedUntilTheUnlockLevelThenTheFirstEventRuns) {
    EXPECT_EQ(handler.State(), FeatureState::Locked);
    EXPECT_FALSE(handler.GetNextTile());
    Unlock();
    EXPECT_EQ(handler.State(), FeatureState::InProgress);
    EXPECT_EQ(handler.Data().EventId, "crane");
    EXPECT_TRUE(handler.CanBePlayed());
    EXPECT_EQ(handler.Timer().GetRemainingTime(), 48 * kHour);
    EXPECT_EQ(events, std::vector<std::string>{"started"});
}

TEST_F(WisdomChallengeTest, TheWeightedDrawWalksThePiecesAndStopsWhenEveryWeightIsZero) {
    Unlock();
    // This is a copy, so the changes below reach the handler only when the record is written back.
    WisdomChallengeData data = handler.Data();
    // Fixes the weights whatever the coins gave: one rare piece of 1 and eleven common ones of 10.
    for (WisdomTile& tile : data.PlayedChallenges[0].tiles) {
        tile.IsRare = tile.Id == 0;
        tile.Weight = tile.IsRare ? 1 : 10;
    }
    handler.DataVariable().Value(data);
    // Total 111: 1 is the rare piece 0, 2..11 piece 1, 111 the last piece.
    for (auto [draw, piece] : {std::pair{1, 0}, {2, 1}, {11, 1}, {12, 2}, {111, 11}}) {
        // The draw is reduced piece by piece until it falls within a weight. A draw of 12 passes
        // piece 0 (1) and piece 1 (2 to 11) and lands on piece 2, which covers 12 to 21.
        random.ranges.push_back(draw);
        auto tile = handler.GetNextTile();
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->Type, TileType::WisdomChallenge);
        EXPECT_EQ(tile->Value, piece) << draw;
    }
    // The upper bound is exclusive, so 112 makes the full total of 111 reachable. With 111 as the
    // bound, the last piece would lose one of its ten chances.
    EXPECT_EQ(random.lastRange, (std::pair<int, int>{1, 112}));
    for (WisdomTile& tile : data.PlayedChallenges[0].tiles)
        tile.Weight = 0;
    handler.DataVariable().Value(data);
    // A total of 0 leaves nothing to draw from, so no piece is dealt, yet this must not end the
    // event.
    EXPECT_FALSE(handler.GetNextTile());
    EXPECT_EQ(handler.State(), FeatureState::InProgress) << "the event still runs";
}

// The first win with a piece collects it and each further win adds a duplicate. Four wins with
// piece 5 therefore give three duplicates, just what the chest asks for.
TEST_F(WisdomChallengeTest, DuplicatesCountAndFillTheChest) {
    Unlock();
    EXPECT_EQ(handler.OnGameCompleted(WonBoard(5)), 5);
    handler.OnGameCompleted(WonBoard(5));
    const WisdomTile* five = handler.GetTile(5);
    EXPECT_EQ(five->Count, 2);
    EXPECT_TRUE(five->IsCollected);
    EXPECT_EQ(handler.GetPlayedChallengeData()->duplicates, 1);
    EXPECT_EQ(events.back(), "piece:5:duplicate");
    // One duplicate of three: the claim is refused and the count is kept.
    EXPECT_FALSE(handler.TryClaimDuplicateRewards());
    handler.OnGameCompleted(WonBoard(5));
    handler.OnGameCompleted(WonBoard(5));
    EXPECT_TRUE(handler.TryClaimDuplicateRewards());
    // Claiming uses up the duplicates, so the same ones cannot pay twice.
    EXPECT_EQ(handler.GetPlayedChallengeData()->duplicates, 0);
    EXPECT_TRUE(ui.IsCurrent(rewardsState));
    EXPECT_EQ(rewards.Front()->placement, "wisdom_challenge_event_duplicates");
    // The pool is every piece's weight before the piece was taken.
    EXPECT_EQ(std::count(pools.front().begin(), pools.front().end(), ','), 11) << pools.front();
}

TEST_F(WisdomChallengeTest, NoChestWithoutAThreshold) {
    WisdomChallengeConfig cfg = Config();
    for (auto& event : cfg.events)
        event.duplicates_for_reward = 0;
    // The threshold is changed before the event starts, so the event runs with it from the
    // beginning.
    config.Value(cfg);
    Unlock();
    handler.OnGameCompleted(WonBoard(1));
    handler.OnGameCompleted(WonBoard(1));
    EXPECT_FALSE(handler.TryClaimDuplicateRewards()) << "a threshold of 0 gives no chest at all";
    EXPECT_EQ(rewards.PendingCount(), 0u);
    // A threshold of 0 must not be divided by; the bar simply shows full. Otherwise the fill is
    // the share, 1 of 4 being 0.25, and 9 of 4 is held at 1.
    EXPECT_EQ(UIView_WisdomResultScreen::DuplicatesFill(1, 0), 1.0f);
    EXPECT_EQ(UIView_WisdomResultScreen::DuplicatesFill(1, 4), 0.25f);
    EXPECT_EQ(UIView_WisdomResultScreen::DuplicatesFill(9, 4), 1.0f);
    EXPECT_EQ(UIView_WisdomResultScreen::DuplicatesText(1, 4), "1/4");
}

// The win that brings the twelfth piece stores the rewards at once, before any state check. The
// claimed flag then keeps later wins from storing them again.
TEST_F(WisdomChallengeTest, TwelvePiecesStoreTheRewardsOnceAndEndTheEvent) {
    Unlock();
    for (int k = 0; k < 12; ++k)
        handler.OnGameCompleted(WonBoard(k));
    EXPECT_TRUE(handler.GetPlayedChallengeData()->IsCompleted());
    EXPECT_TRUE(handler.GetPlayedChallengeData()->RewardsClaimed);
    ASSERT_EQ(rewards.PendingCount(), 1u);
    EXPECT_EQ(rewards.Front()->placement, "wisdom_challenge_completed");
    handler.OnGameCompleted(WonBoard(3));
    EXPECT_EQ(rewards.PendingCount(), 1u) << "a later win pays nothing more";
    handler.CheckState();
    EXPECT_EQ(handler.State(), FeatureState::Ended);
    // There were thirteen wins, but the report counts different pieces, so the repeated piece 3
    // leaves it at 12.
    EXPECT_EQ(events.back(), "ended:completed:12");
}

TEST_F(WisdomChallengeTest, AnEventEndsByTimeTheCooldownStartsWithTheNextGameAndTheNextEventAfterIt) {
    Unlock();
    handler.OnGameCompleted(WonBoard(2));
    // One second past the 48 hours. Only one piece was found, so the event ends by timeout and not
    // as completed.
    Advance(48 * kHour + 1);
    EXPECT_EQ(handler.State(), FeatureState::Ended);
    EXPECT_EQ(events.back(), "ended:timeout:1");
    // 100 hours is far longer than the 24 hour cooldown, yet nothing moves until a game starts.
    Advance(100 * kHour);
    EXPECT_EQ(handler.State(), FeatureState::Ended) << "ended -> cooldown is not timed";

    // The board being restored still holds the old event's tile: it becomes a plain tile.
    board = WonBoard(4);
    handler.OnGameStarted();
    EXPECT_EQ(handler.State(), FeatureState::Cooldown);
    // The next event is chosen when the cooldown begins, not when it ends, so its id is already
    // set while it cannot yet be played.
    EXPECT_EQ(handler.Data().EventId, "lotus");
    EXPECT_EQ(handler.Data().PreviousEventId, "crane");
    EXPECT_EQ(board.Tiles[0].Type(), TileType::Dot);
    EXPECT_EQ(board.Tiles[0].Value(), 1);
    EXPECT_FALSE(handler.CanBePlayed());

    // The cooldown is timed, unlike the step before it, so passing its 24 hours is enough to start
    // lotus.
    Advance(24 * kHour + 1);
    EXPECT_EQ(handler.State(), FeatureState::InProgress);
    EXPECT_EQ(handler.Data().EventId, "lotus");
    EXPECT_EQ(handler.GetPreviousChallengeData()->id, "crane");

    // Every event once; after the last the feature rests.
    Advance(48 * kHour + 1);
    handler.OnGameStarted();
    Advance(24 * kHour + 1);
    EXPECT_EQ(handler.Data().EventId, "mountain");
    Advance(48 * kHour + 1);
    handler.OnGameStarted();
    // With no event left there is nothing to cool down for: the feature returns to Locked with an
    // empty event id and keeps the records of all three events.
    EXPECT_EQ(handler.State(), FeatureState::Locked);
    EXPECT_EQ(handler.Data().EventId, "");
    EXPECT_FALSE(handler.CanBePlayed());
    EXPECT_EQ(handler.Data().PlayedChallenges.size(), 3u);
}

// Same setup with a cooldown of 0 hours, where one game start leads from an ended event straight
// into the next.
class WisdomNoCooldownTest : public WisdomChallengeTest {
protected:
    WisdomNoCooldownTest() : WisdomChallengeTest(Config(0)) {}
};

TEST_F(WisdomNoCooldownTest, TheNextEventStartsAtOnceAndTheOldBoardsPieceIsNotCredited) {
    Unlock();
    // A draw of 1 always lands on the first piece, as no weight here is below 1. The test does not
    // depend on which pieces are rare.
    random.ranges.push_back(1);
    auto dealt = handler.GetNextTile();
    ASSERT_TRUE(dealt);
    board = WonBoard(dealt->Value);
    Advance(48 * kHour + 1);
    ASSERT_EQ(handler.State(), FeatureState::Ended);
    // The old board is restored in the same call that starts lotus. Its tile must be replaced
    // first, or a crane piece would pass for a lotus piece with the same number.
    handler.OnGameStarted();
    EXPECT_EQ(handler.State(), FeatureState::InProgress);
    EXPECT_EQ(handler.Data().EventId, "lotus");
    EXPECT_FALSE(board.Tiles[0].IsWisdomChallenge()) << "crane's tile is no piece of lotus";
    // Even a board that kept its tile (saved before the check) pays nothing to lotus.
    EXPECT_FALSE(handler.OnGameCompleted(WonBoard(dealt->Value, false)));
    EXPECT_EQ(handler.TotalTilesCollected(), 0);
}

TEST_F(WisdomChallengeTest, EventsWithoutPicturesAreSkippedAndAbandoned) {
    WisdomChallengeConfig cfg = Config();
    // The event without pictures goes first in the list, so the handler has to step over it to
    // reach crane.
    cfg.events.insert(cfg.events.begin(), Event("unknown"));
    config.Value(cfg);
    Unlock();
    EXPECT_EQ(handler.Data().EventId, "crane");
    // The running event's pictures disappear (an older build's save): the next event runs.
    WisdomChallengeData data = handler.Data();
    data.EventId = "unknown";
    // Clearing the records lets crane be chosen again, since an event that already has a record is
    // not played twice.
    data.PlayedChallenges.clear();
    handler.DataVariable().Value(data);
    handler.CheckState();
    EXPECT_EQ(handler.State(), FeatureState::InProgress);
    EXPECT_EQ(handler.Data().EventId, "crane");

    // With no events configured, the search for the next one gives an empty id.
    config.Value(WisdomChallengeConfig{true, 3, 24, {}, {}, {}});
    EXPECT_EQ(handler.GetNextEventId(), "");
}

// Each popup is shown once per event: the first successful call opens it and later calls return
// false.
TEST_F(WisdomChallengeTest, PopupsAtAGamesStart) {
    Unlock();
    EXPECT_TRUE(handler.TryShowStartedPopup());
    EXPECT_TRUE(ui.IsCurrent(handler.StartState()));
    ui.Back();
    EXPECT_FALSE(handler.TryShowStartedPopup()) << "once per event";
    EXPECT_FALSE(handler.TryShowEndedPopup());
    Advance(48 * kHour + 1);
    // The ended popup is asked for after the game start, when the current event is already lotus.
    // That is why the popup keeps the id of the event it is about, crane.
    handler.OnGameStarted();
    EXPECT_TRUE(handler.TryShowEndedPopup());
    EXPECT_TRUE(ui.IsCurrent(handler.EndState()));
    EXPECT_EQ(handler.EndedPopupEventId(), "crane");
    ui.Back();
    EXPECT_FALSE(handler.TryShowEndedPopup());

    // A completed event only gets its flag.
    Advance(24 * kHour + 1);
    for (int k = 0; k < 12; ++k)
        handler.OnGameCompleted(WonBoard(k));
    handler.CheckState();
    ASSERT_EQ(handler.State(), FeatureState::Ended);
    // The player has already been rewarded for completing lotus, so no popup opens. The flag is
    // set all the same, which keeps a later call from showing it.
    EXPECT_FALSE(handler.TryShowEndedPopup());
    EXPECT_TRUE(handler.Data().Find("lotus")->EndPopupShown);
}

TEST_F(WisdomChallengeTest, TheNextEventIsAnnounced) {
    EXPECT_FALSE(handler.NextEventNotification()) << "no event";
    Unlock();
    auto running = handler.NextEventNotification();
    ASSERT_TRUE(running);
    // While an event runs, the next one is 72 hours away: the 48 still to run plus the 24 of
    // cooldown.
    EXPECT_EQ(running->delaySeconds, (48 + 24) * kHour);
    EXPECT_NE(running->message.find("wisdom_challenge_name_lotus"), std::string::npos) << running->message;
    Advance(48 * kHour + 1);
    handler.OnGameStarted();
    auto cooldown = handler.NextEventNotification();
    ASSERT_TRUE(cooldown);
    // The cooldown counts from the game start that began it, not from the event's end, so the full
    // 24 hours remain.
    EXPECT_EQ(cooldown->delaySeconds, 24 * kHour);
}

// Saves the record as text and reads it into a separate object. The state, the picture names and
// the collected piece are thus checked without help from the handler that wrote them.
TEST_F(WisdomChallengeTest, ASavedGameCarriesOn) {
    Unlock();
    handler.OnGameCompleted(WonBoard(7));
    const std::string saved = handler.DataVariable().Serialized_Save();
    WisdomChallengeData loaded = RecordFromTextOr<WisdomChallengeData>(saved, "test");
    EXPECT_EQ(loaded.EventId, "crane");
    EXPECT_EQ(loaded.Assets.Trophy, "trophy_crane");
    EXPECT_TRUE(loaded.PlayedChallenges.at(0).tiles.at(7).IsCollected);
    EXPECT_EQ(loaded.GetState(), FeatureState::InProgress);
}

TEST_F(WisdomChallengeTest, CollectionItemsByEvent) {
    using Look = UIBehaviour_WisdomChallengeCollection::ItemLook;
    // The look is worked out from the handler and an event id alone, so no screen has to be built.
    const auto look = [this](const char* id) {
        return UIBehaviour_WisdomChallengeCollection::LookOf(handler, id);
    };
    // Only crane has been started, so lotus is configured but has no record yet.
    Unlock();
    EXPECT_EQ(look("crane"), Look::Current);
    EXPECT_EQ(look("lotus"), Look::Locked) << "never played";
    for (int k = 0; k < 12; ++k)
        handler.OnGameCompleted(WonBoard(k));
    EXPECT_EQ(look("crane"), Look::Finished) << "completed";
    // An event no longer configured is hidden, whatever its record.
    WisdomChallengeConfig cfg = Config();
    // Removes crane from the configuration while its completed record stays, to show that the
    // configuration decides first.
    cfg.events.erase(cfg.events.begin());
    config.Value(cfg);
    EXPECT_EQ(look("crane"), Look::Hidden);
    EXPECT_EQ(look("nothing"), Look::Hidden);
}

// Onboarding quotes are given in list order and the stored index counts them. Once the index
// reaches the list's length, 2 here, quotes are drawn at random from the numbers that are not
// excluded.
TEST(WinQuotes, OnboardingFirstThenRegularQuotesNotExcluded) {
    Dispatcher dispatcher;
    IntVariable index(dispatcher, "index", 0);
    ScriptedRandom random;
    OnboardingQuotesConfig config{true, {"win_quote_7", "win_quote_9"}, {"win_quote_1", "win_quote_2"}};
    EXPECT_EQ(WinQuotes::Pick(config, index, random), "win_quote_7");
    EXPECT_EQ(WinQuotes::Pick(config, index, random), "win_quote_9");
    EXPECT_EQ(index.Value(), 2);
    // Drawn among the 181 allowed numbers: the first allowed is 3.
    random.ranges = {0, 180};
    EXPECT_EQ(WinQuotes::Pick(config, index, random), "win_quote_3");
    EXPECT_EQ(WinQuotes::Pick(config, index, random), "win_quote_183");
    // Regular quotes leave the index alone; it counts onboarding quotes only.
    EXPECT_EQ(index.Value(), 2);

    // Every quote excluded: still a quote, and no endless redraw.
    OnboardingQuotesConfig all{false, {"win_quote_5"}, {}};
    // The loop includes TotalQuotes itself, so not a single quote remains allowed. Drawing again
    // until an allowed one turns up would never finish.
    for (int n = 1; n <= WinQuotes::TotalQuotes; ++n)
        all.exclude_from_regular_pool.push_back("win_quote_" + std::to_string(n));
    EXPECT_EQ(WinQuotes::Pick(all, index, random).rfind("win_quote_", 0), 0u);
    EXPECT_EQ(index.Value(), 2) << "a disabled list is not used";
}

}  // namespace
}  // namespace mahjong
