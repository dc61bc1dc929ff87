// The analytics catalogue: parameters in their order, return days, first-time-user steps
// once per install, attribution before the win, level milestones.
#include <gtest/gtest.h>

#include "base/Dispatcher.h"
#include "board/BoardData.h"
#include "monetization/analytics/AnalyticsHandler.h"

namespace mahjong {
namespace {

// What reached the service, as "kind:name" in order.
class RecordingService final : public IAnalyticsService {
public:
    // The parameters are dropped here. Tests read them from the handler's own list of events, and
    // this service shows only what was sent and in which order.
    void LogEvent(const std::string& name, const EventParameters&) override {
        calls.push_back("analytics:" + name);
    }
    void TrackAttributionEvent(const std::string& name) override { calls.push_back("attribution:" + name); }
    void FireMilestone(const std::string& id) override { calls.push_back("milestone:" + id); }
    // The three kinds of call share one list so that the order between them can be compared, such
    // as attribution before analytics.
    std::vector<std::string> calls;
};

// Gives the names alone, in sending order. Comparing them as a list catches a parameter that
// moved, while values are checked one by one.
std::vector<std::string> Names(const EventParameters& parameters) {
    std::vector<std::string> names;
    for (const EventParameter& p : parameters)
        names.push_back(p.name);
    return names;
}

// Level start and level win both begin with these names in this order, and each test appends the
// ones its own event adds.
const std::vector<std::string> kBoardParameters = {
    "mode",       "level_id",    "seed",        "progression_level",
    "difficulty", "tile_scheme", "total_pairs", "distinct_pairs"};

class AnalyticsHandlerTest : public ::testing::Test {
protected:
    AnalyticsHandlerTest() {
        board.Id = "10003";
        board.Seed = 42;
        board.GameType = GameType::Progression;
        board.Difficulty = LevelDifficulty::Hard;
        board.TilesScheme = 3;
        // The source hands out the fixture's board by pointer, so changes a test makes to the
        // board are seen by the next event.
        analytics->SetBoardSource([this] { return &board; });
    }
    // Every handler made here shares the fixture's clock, player level, start event and service,
    // so these carry over from one launch to the next. Levels 5 and 20 are the milestones.
    std::unique_ptr<AnalyticsHandler> Make() {
        return std::make_unique<AnalyticsHandler>(
            AnalyticsHandler::Wiring{clock, dispatcher, playerLevel, &mainInitialized, &service, {5, 20}});
    }
    // A later launch: a new handler that loads what this one saved.
    void Relaunch() {
        std::vector<std::string> saved;
        // Values are saved and loaded by their place in the list, so SavedVariables must give the
        // same order in both handlers.
        for (ReactiveVariableBase* v : analytics->SavedVariables())
            saved.push_back(v->Serialized_Save());
        // The new handler is built before the old one is destroyed, so the saved texts have to be
        // taken before this line.
        analytics = Make();
        auto variables = analytics->SavedVariables();
        for (size_t i = 0; i < variables.size(); ++i)
            variables[i]->Serialized_Load(saved[i]);
        analytics->SetBoardSource([this] { return &board; });
        // Enabling and the start event come after the load. Otherwise the launch would be judged
        // against empty values and count as a first one.
        analytics->Enable();
        mainInitialized.Invoke();
    }
    std::vector<std::string> ActiveDayEvents() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : analytics->Events())
            if (e.name.rfind("active_days_", 0) == 0) names.push_back(e.name);
        return names;
    }

    FakeClock clock{1767225600.0};
    Dispatcher dispatcher;
    IntVariable playerLevel{dispatcher, "player_level"};
    SimpleEvent mainInitialized;
    RecordingService service;
    BoardData board;
    // Declared last because Make uses the members above. Moved higher up, it would hand the
    // handler objects that are not built yet.
    std::unique_ptr<AnalyticsHandler> analytics = Make();
};

// A launch after 23 hours counts no day and one 25 hours later counts the first. Both still count
// as sessions, which makes the number 3.
TEST_F(AnalyticsHandlerTest, ReturnDaysCountLaunchesADayOrMoreApartAndReportTheFirstTen) {
    analytics->Enable();
    mainInitialized.Invoke();  // the first launch returns from nothing
    EXPECT_TRUE(ActiveDayEvents().empty());
    EXPECT_EQ(analytics->SessionNumber(), 1);

    clock.Advance(23 * 3600);
    Relaunch();
    EXPECT_TRUE(ActiveDayEvents().empty());
    clock.Advance(25 * 3600);
    Relaunch();
    EXPECT_EQ(ActiveDayEvents(), std::vector<std::string>{"active_days_1"});
    EXPECT_EQ(analytics->SessionNumber(), 3);

    // Events are gathered launch by launch, because a new handler starts with an empty list.
    std::vector<std::string> all;
    // These are eleven launches, each exactly 24 hours after the last, so the limit itself is
    // enough for a day. The first nine report and the last two only raise the counter, which goes
    // on to 12.
    for (int day = 2; day <= 12; ++day) {
        clock.Advance(24 * 3600);
        Relaunch();
        for (const std::string& name : ActiveDayEvents())
            all.push_back(name);
    }
    EXPECT_EQ(all.size(), 9u);  // days 2 to 10
    EXPECT_EQ(all.back(), "active_days_10");
    EXPECT_EQ(analytics->RetentionDays(), 12);

    // A clock set back counts nothing.
    clock.SetUtc(clock.UtcNowSeconds() - 3 * 86400);
    Relaunch();
    EXPECT_EQ(analytics->RetentionDays(), 12);
}

// The steps already sent and the time of the last one have to survive the relaunch, or enter_daily
// would be reported again.
TEST_F(AnalyticsHandlerTest, FtueStepsAreReportedOncePerInstallWithTheTimeSinceTheLastStep) {
    analytics->Enable();
    mainInitialized.Invoke();
    analytics->SendFtueEvent("enter_daily");
    clock.Advance(90);
    analytics->SendFtueEvent("enter_daily");
    // The player level is one below the level number: 9 goes with start_level_10 and 11 with
    // start_level_12.
    playerLevel.Value(9);
    analytics->SendFtueEvent("start_level_10", true);
    playerLevel.Value(11);
    analytics->SendFtueEvent("start_level_12", true);  // past the checked levels
    Relaunch();
    clock.Advance(30);
    // A repeated step must not move the time of the last step either. If it did, win_daily, sent
    // at this same moment, would report 0 instead of 30.
    analytics->SendFtueEvent("enter_daily");
    analytics->SendFtueEvent("win_daily", false);

    std::vector<std::string> steps;
    for (const AnalyticsEvent& e : analytics->EventsNamed("ftue_action"))
        steps.push_back(e.Parameter("step"));
    EXPECT_EQ(steps, std::vector<std::string>{"win_daily"});  // this launch's only new step
    const AnalyticsEvent win = analytics->EventsNamed("ftue_action").back();
    EXPECT_EQ(Names(win.parameters),
              (std::vector<std::string>{"step", "time_spent_since_last_ftue_action", "level_id", "seed",
                                        "tile_scheme", "session_number"}));
    EXPECT_EQ(win.Parameter("time_spent_since_last_ftue_action"), "30");  // since start_level_10
    EXPECT_EQ(win.Parameter("session_number"), "2");
}

// The 5000 seconds that pass before the step do not show up in it: with no earlier step to measure
// from, the time is 0.
TEST_F(AnalyticsHandlerTest, TheFirstStepOfAnInstallReportsNoTimeSinceTheLast) {
    clock.Advance(5000);
    analytics->SendFtueEvent("first_app_start");
    EXPECT_EQ(analytics->Events().at(0).Parameter("time_spent_since_last_ftue_action"), "0");
}

// The cases run on one handler, so they also show that nothing of one level start carries over
// into the next.
TEST_F(AnalyticsHandlerTest, LevelStartSendsTheBoardParametersFirstThenTheAttemptAndMilestones) {
    struct Case {
        int attempt;
        LevelDifficulty difficulty;
        int playerLevel;
        bool newLevel;
        const char* expectedAttempt;
        const char* expectedDifficulty;
        std::vector<std::string> calls;
    };
    // An attempt of 0 is reported as 1. The first case is marked as a new level and adds the
    // attribution call for it, while the third reaches milestone level 5 without that mark, so the
    // milestone depends on the level alone.
    const Case cases[] = {
        {0, LevelDifficulty::Hard, 0, true, "1", "hard", {"analytics:level_start", "attribution:new_level"}},
        {2, LevelDifficulty::Unknown, 1, false, "2", "unknown", {"analytics:level_start"}},
        {1,
         LevelDifficulty::VeryEasy,
         4,
         false,
         "1",
         "veryeasy",
         {"analytics:level_start", "attribution:level_5", "analytics:level_5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedDifficulty);
        // Only the calls are cleared here. The handler's events pile up over the cases, which is
        // why the newest one is taken with back().
        service.calls.clear();
        board.Attempt = c.attempt;
        board.Difficulty = c.difficulty;
        playerLevel.Value(c.playerLevel);
        analytics->SendLevelStartEvent(c.newLevel, "home");
        const AnalyticsEvent start = analytics->EventsNamed("level_start").back();
        std::vector<std::string> expected = kBoardParameters;
        expected.insert(expected.end(), {"sounds", "music", "vibrations", "highlight_free_tiles", "tile_set",
                                         "background", "attempt", "start_source", "adventure_level"});
        EXPECT_EQ(Names(start.parameters), expected);
        EXPECT_EQ(start.Parameter("attempt"), c.expectedAttempt);
        EXPECT_EQ(start.Parameter("difficulty"), c.expectedDifficulty);
        EXPECT_EQ(start.Parameter("mode"), "progression");
        EXPECT_EQ(start.Parameter("seed"), "42");
        // The level is reported counting from 1, so the player levels 0, 1 and 4 come out as 1, 2
        // and 5.
        EXPECT_EQ(start.Parameter("progression_level"), std::to_string(c.playerLevel + 1));
        EXPECT_EQ(start.Parameter("start_source"), "home");
        EXPECT_EQ(service.calls, c.calls);
    }
}

TEST_F(AnalyticsHandlerTest, AWinTracksLevelCompleteFirstAndReportsPowerUpsAndTime) {
    // Gives each of the four power-ups a counter at zero before UsePowerUp counts into them.
    board.PowerUpsUsage.assign(4, 0);
    board.UsePowerUp(PowerUps::Hint);
    board.UsePowerUp(PowerUps::Hint);
    board.UsePowerUp(PowerUps::Bomb);
    board.StuckTotal = 1;
    board.TimeSpent = 75;
    analytics->SendLevelWinEvent();
    analytics->SendWayfarerMilestone("level_win");
    // Attribution must come before the analytics event. The milestone is last only because the
    // test sends it in a call of its own.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"attribution:level_complete", "analytics:level_win",
                                                       "milestone:level_win"}));
    const AnalyticsEvent win = analytics->EventsNamed("level_win").back();
    std::vector<std::string> expected = kBoardParameters;
    expected.insert(expected.end(), {"shuffles_used", "bombs_used", "hints_used", "undos_used",
                                     "no_moves_shown", "tile_move_type", "time_spent", "adventure_level"});
    EXPECT_EQ(Names(win.parameters), expected);
    EXPECT_EQ(win.Parameter("hints_used"), "2");
    EXPECT_EQ(win.Parameter("bombs_used"), "1");
    // A power-up that was not used is reported as 0 instead of being left out, so the list of
    // names is the same for every win.
    EXPECT_EQ(win.Parameter("shuffles_used"), "0");
    EXPECT_EQ(win.Parameter("no_moves_shown"), "1");
    EXPECT_EQ(win.Parameter("time_spent"), "75");
}

TEST_F(AnalyticsHandlerTest, FeatureEventsCarryTheirParametersAndNeutralValuesUntilTheFeatureReports) {
    analytics->SendPowerUpEvent("hint", "stock");
    EXPECT_EQ(analytics->Events().back().Parameter("type"), "hint");
    // The flag selects the access point, and true gives home_screen.
    analytics->SendHarmonyGroveActionEvent("accessed", true);
    EXPECT_EQ(Names(analytics->Events().back().parameters),
              (std::vector<std::string>{"progression_level", "total_expansions_complete", "action",
                                        "access_point", "adventure_level"}));
    // Nothing has set totalExpansionsComplete yet, so the event carries 0. Once the function is
    // set below, the next event asks it and carries 4.
    EXPECT_EQ(analytics->Events().back().Parameter("total_expansions_complete"), "0");
    EXPECT_EQ(analytics->Events().back().Parameter("access_point"), "home_screen");
    analytics->totalExpansionsComplete = [] { return 4; };
    analytics->SendHarmonyTilesCollectedEvent(12);
    EXPECT_EQ(analytics->Events().back().Parameter("total_expansions_complete"), "4");
    // Arguments run day, month, year, and the text keeps that order with two digits for day and
    // month: 7, 3, 2025 becomes 07-03-2025.
    analytics->SendDailyChallengeDayCompleteEvent(7, 3, 2025, true);
    EXPECT_EQ(analytics->Events().back().Parameter("daily_day"), "07-03-2025");
    // The month event has no day, so its date is month and year. The 2 is not part of the date,
    // and the flag is written as the word false.
    analytics->SendDailyChallengeMonthCompleteEvent(3, 2025, 2, false);
    EXPECT_EQ(analytics->Events().back().Parameter("month"), "03-2025");
    EXPECT_EQ(analytics->Events().back().Parameter("is_current_month"), "false");
    analytics->SendWisdomChallengeStartedEvent();
    EXPECT_EQ(analytics->Events().back().Parameter("event_id"), "");
}

}  // namespace
}  // namespace mahjong
