// The adventure event: its rhythm of events and pauses, the map's progress and rewards, and
// configuration that must never reach a start.
#include <gtest/gtest.h>

#include "app/storage/MemoryPreferencesStore.h"
#include "features/adventure/AdventuresSystem.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

// Checks the adventure event first as pure time arithmetic, then as a running system on the
// fixture's clock. AdventureEventConfig turns a moment into a window, and AdventuresSystem acts on
// it when ticked: it opens and closes the map, counts wins in order and hands out rewards. A
// recording gameplay takes the place of the real one, so tests can see which levels were started
// and which rewards arrived. The last test gives the system progressions that cannot be played and
// expects no level to start.
constexpr int64_t kStart = 1767225600;  // the fixture clock's start
constexpr int64_t kDay = 86400;

TEST(AdventureEventConfig, EventsAndPausesFollowEachOther) {
    AdventureEventConfig config;
    config.first_start = kStart;
    // Seven days of play and one of pause make a period of eight days, which the expected indexes
    // below rest on.
    config.duration_seconds = 7 * kDay;
    config.pause_seconds = kDay;
    config.progressions = {"a", "b"};
    struct Case {
        int64_t now;
        int64_t index;
        bool running;
        int64_t end;
        int64_t nextStart;
    };
    // The start belongs to the event and the end does not: at day 7 the index is still 0 but
    // nothing runs. Day 800 is 800 / 8 = 100 full periods on, so event 100 runs until day 807.
    // Before the first start the index is -1 and the next start is the first one.
    const Case cases[] = {
        {kStart - 1, -1, false, 0, kStart},
        {kStart, 0, true, kStart + 7 * kDay, kStart + 8 * kDay},
        {kStart + 7 * kDay - 1, 0, true, kStart + 7 * kDay, kStart + 8 * kDay},
        {kStart + 7 * kDay, 0, false, kStart + 7 * kDay, kStart + 8 * kDay},
        {kStart + 8 * kDay, 1, true, kStart + 15 * kDay, kStart + 16 * kDay},
        {kStart + 800 * kDay, 100, true, kStart + 807 * kDay, kStart + 808 * kDay},
    };
    for (const Case& c : cases) {
        const AdventureEventWindow window = config.WindowAt(c.now);
        EXPECT_EQ(window.index, c.index) << c.now;
        EXPECT_EQ(window.running, c.running) << c.now;
        EXPECT_EQ(window.nextStart, c.nextStart) << c.now;
        // With index -1 no event has begun, so there is no end worth comparing.
        if (c.index >= 0) {
            EXPECT_EQ(window.end, c.end) << c.now;
        }
    }
    EXPECT_EQ(config.ProgressionIdOf(0), "a");
    // The list is used in rotation: event 3 of two progressions takes 3 modulo 2, the entry at
    // index 1.
    EXPECT_EQ(config.ProgressionIdOf(3), "b");
    EXPECT_EQ(AdventureEventConfig{}.ProgressionIdOf(0), "");
    // A zero duration still moves on (a minute at least) and never divides by zero.
    EXPECT_TRUE(AdventureEventConfig{}.WindowAt(30).running);
    EXPECT_EQ(AdventureEventConfig{}.WindowAt(130).index, 1);
}

// Keeps what the system asks for instead of playing it. It reports no game in progress, so the
// system never sees an adventure board from it.
class RecordingGameplay final : public IAdventuresGameplay {
public:
    void StartLevel(int level, const AdventureProgressionData& data) override {
        started.emplace_back(level, data.id);
    }
    void ReceiveRewards(const ItemEntryArray& rewards) override { received.push_back(rewards); }
    bool IsAdventureGameInProgress() const override { return false; }
    EventParameters AdventureLevelStartParameters() const override { return {}; }
    EventParameters AdventureLevelRestartParameters() const override { return {}; }
    EventParameters AdventureLevelEndParameters() const override { return {}; }

    std::vector<std::pair<int, std::string>> started;
    std::vector<ItemEntryArray> received;
};

class AdventuresSystemTest : public ::testing::Test {
protected:
    // Four steps with a reward every second one put a normal reward at step 2 and the final one at
    // step 4. The timing is left to the default configuration, and the tests below count on its
    // seven days of play and one day of pause.
    static AdventureEventConfig Config() {
        AdventureEventConfig config = AdventuresSystem::DefaultConfig();
        config.progressions = {"adventure_classic", "adventure_blossom"};
        config.steps = 4;
        config.reward_every_steps = 2;
        config.step_rewards.itemEntries = {{"hint", 2, 0}};
        config.final_rewards.itemEntries = {{"bomb", 1, 0}};
        return config;
    }
    // The gameplay and the event callback are set before the first Tick, because that tick opens
    // the event and its "adventure_started" has to reach the log.
    void SetUp() override {
        app.Start();
        system.SetGameplay(&gameplay);
        system.sendEvent = [this](const std::string& name, EventParameters) { events.push_back(name); };
        system.Tick();
    }
    // Reports the win under the current progression's id, so tests using it vary the step and not
    // the progression.
    void Win(int level) { system.OnLevelWon(level, system.CurrentProgressionData().id); }

    // Each member is built from the ones above it: the fixture from the store, the system from the
    // fixture's clock, dispatcher and records.
    MemoryPreferencesStore store;
    GameFixture app{store};
    AdventuresSystem system{app.clock, app.dispatcher, app.core.remoteConfigSystem,
                            app.core.levelsRecords.levelsProgressionVariations, Config()};
    RecordingGameplay gameplay;
    std::vector<std::string> events;
};

TEST_F(AdventuresSystemTest, TheMapIsPlayedInOrderWithRewardsEveryFewStepsAndAtTheEnd) {
    ASSERT_TRUE(system.IsRunning());
    EXPECT_EQ(system.StepCount(), 4);
    EXPECT_EQ(system.StepState(1), AdventureStepState::Current);
    EXPECT_EQ(system.StepState(2), AdventureStepState::Locked);

    ASSERT_TRUE(system.PlayCurrentStep());
    ASSERT_EQ(gameplay.started.size(), 1u);
    EXPECT_EQ(gameplay.started[0], std::make_pair(1, std::string("adventure_classic")));

    // Only a win of the current step moves the map. Step 2 is still locked here, and the second
    // win of step 1 comes when step 2 is already current.
    Win(2);  // not the current step
    EXPECT_EQ(system.Data().StepsCompleted, 0);
    Win(1);
    Win(1);  // counted once
    EXPECT_EQ(system.Data().StepsCompleted, 1);
    EXPECT_EQ(system.StepState(1), AdventureStepState::Done);
    // One step is done and rewards come every two, so the first falls due with the win of step 2.
    EXPECT_FALSE(system.HasUnclaimedRewards());
    Win(2);
    EXPECT_TRUE(system.HasUnclaimedRewards());
    Win(3);
    Win(4);
    EXPECT_TRUE(system.IsMapCompleted());
    EXPECT_FALSE(system.PlayCurrentStep());

    // Rewards wait until claimed, even past the end of the map, and the call returns false once
    // none are left. Step 4 is also a second step but pays only the final reward, so two lists
    // arrive, not three.
    while (system.ClaimNextReward()) {
    }
    ASSERT_EQ(gameplay.received.size(), 2u);
    EXPECT_EQ(gameplay.received[0].itemEntries[0].item, "hint");
    EXPECT_EQ(gameplay.received[1].itemEntries[0].item, "bomb");
    EXPECT_FALSE(system.HasUnclaimedRewards());
}

TEST_F(AdventuresSystemTest, AnEndedEventClosesItsStepsAndTheNextOneOpensAfterThePause) {
    Win(1);
    // Exactly seven days lands on the first moment of the pause. Tick follows each advance so that
    // the system takes in the new time.
    app.clock.Advance(7 * kDay);
    system.Tick();
    EXPECT_FALSE(system.IsRunning());
    EXPECT_EQ(system.StepState(2), AdventureStepState::Locked);
    EXPECT_FALSE(system.PlayCurrentStep());
    // During a pause this counts down to the next start, one full day away.
    EXPECT_EQ(system.SecondsLeft(), kDay);
    Win(2);  // a board finished after the end earns nothing
    EXPECT_EQ(system.Data().StepsCompleted, 1);

    int changes = 0;
    // Subscribed after the event has ended, so the count covers the opening of the next one alone.
    Subscription sub1 = system.currentEventChanged.SubscribeScoped([&] { ++changes; });
    app.clock.Advance(kDay);
    system.Tick();
    EXPECT_TRUE(system.IsRunning());
    EXPECT_EQ(changes, 1);
    // The second event takes the second progression of the list, and the one step won in the first
    // event does not carry over.
    EXPECT_EQ(system.CurrentProgressionData().id, "adventure_blossom");
    EXPECT_EQ(system.Data().StepsCompleted, 0);
    EXPECT_EQ(system.StepState(1), AdventureStepState::Current);
    // The refused win during the pause leaves no entry, so there is a single
    // "adventure_level_win".
    EXPECT_EQ(events, (std::vector<std::string>{"adventure_started", "adventure_level_win", "adventure_ended",
                                                "adventure_started"}));
}

TEST_F(AdventuresSystemTest, AnUnknownProgressionOrAStepWithoutLevelsNeverStarts) {
    AdventureEventConfig config = Config();
    config.progressions = {"no_such_progression"};
    AdventuresSystem unknown{app.clock, app.dispatcher, app.core.remoteConfigSystem,
                             app.core.levelsRecords.levelsProgressionVariations, config};
    unknown.SetGameplay(&gameplay);
    unknown.Tick();
    // The clock stands inside an event window, yet an id that matches no progression keeps the
    // event closed and the map without steps.
    EXPECT_FALSE(unknown.IsRunning());
    EXPECT_EQ(unknown.StepCount(), 0);
    EXPECT_FALSE(unknown.PlayCurrentStep());

    // A progression whose first step lists neither levels nor buckets.
    LevelsProgressionVariationsData data;
    LevelsProgressionData empty;
    empty.variation_id = "empty_steps";
    empty.onboarding.push_back(ProgressionData{});
    empty.onboarding[0].id = 1;
    data.data.push_back(empty);
    LevelsProgressionVariationsVariable_Configurable progressions{app.dispatcher, app.core.remoteConfigSystem,
                                                                  "test_adventure_progressions", data};
    config.progressions = {"empty_steps"};
    AdventuresSystem hollow{app.clock, app.dispatcher, app.core.remoteConfigSystem, progressions, config};
    hollow.SetGameplay(&gameplay);
    hollow.Tick();
    // Unlike the unknown id, this progression exists, so the event does run; its step is marked
    // unavailable and cannot be played.
    EXPECT_TRUE(hollow.IsRunning());
    EXPECT_EQ(hollow.StepState(1), AdventureStepState::Unavailable);
    EXPECT_FALSE(hollow.PlayCurrentStep());
    // Both systems share this recorder, so one check covers them.
    EXPECT_TRUE(gameplay.started.empty());

    // The game's own start refuses them too.
    app.adventures.Connect({&app.flow(), &app.board(), nullptr, &app.haptics, &app.adventuresSystem});
    // Calls the gameplay directly, without the event system deciding first, so the refusal has to
    // come from StartLevel itself.
    app.adventures.StartLevel(1, {"no_such_progression"});
    EXPECT_FALSE(app.boardData().IsAdventureGame());
}

}  // namespace
}  // namespace mahjong::testing
