// The daily challenge through the game binary with a set clock: today's day from home to
// the win and the calendar, relaunches the same day and the next, a month's trophy, the
// reminder in the event log and the two days that share a date key.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game/Game.h"
#include "tests/e2e/EventLogLines.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

using nlohmann::json;

// A run with the clock at a local moment and its own event log, NAME.jsonl.
GameRun RunDaily(const TempFolder& folder, const std::vector<std::string>& lines, const std::string& name,
                 const std::string& now) {
    return RunGame(folder, lines, name, MAHJONG_CONTENT_DIR,
                   "--events-log '" + folder.File(name + ".jsonl") + "' --now " + now);
}

std::vector<json> Notifications(const TempFolder& folder, const std::string& name) {
    std::ifstream in(folder.File(name + ".jsonl"));
    std::vector<json> found;
    std::string line;
    while (std::getline(in, line)) {
        json event = json::parse(line, nullptr, false);
        if (!event.is_discarded() && event["kind"] == "notification") found.push_back(event);
    }
    return found;
}

// From home into the calendar, the selected day played by hints to the win and back on
// that screen (the calendar, or the month trophy popup over it).
std::vector<std::string> PlaySelectedDay(const std::string& endScreen = "daily_challenge") {
    std::vector<std::string> lines = {"wait 4",
                                      "expect-screen home",
                                      "press daily",
                                      "wait 1",
                                      "expect-screen daily_challenge",
                                      "press play",
                                      "wait 3",
                                      "expect-screen gameplay"};
    for (int pair = 0; pair < 120; ++pair) {
        lines.push_back("play-hint");
        lines.push_back("wait 0.6");
    }
    lines.insert(lines.end(), {"wait 12", "expect-tiles-left 0", "expect-screen " + endScreen});
    return lines;
}

TEST(DailyE2ETest, TodayIsPlayedToTheWinMarkedAndNotOfferedAgain) {
    TempFolder folder;
    std::vector<std::string> first = PlaySelectedDay();
    first.insert(first.end(),
                 {"expect-daily 2025-03-07 done", "expect-event day_complete daily_day=07-03-2025",
                  "expect-daily 2025-03-06 selected", "quit"});
    GameRun run = RunDaily(folder, first, "first", "2025-03-07T10:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<json> notes = Notifications(folder, "first");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]["name"], "scheduled");
    EXPECT_EQ(Param(notes[0], "delay_seconds"), 8 * 3600);
    EXPECT_EQ(notes[1]["name"], "cancelled");  // today is won

    // The same evening: the day is done, tapping it selects nothing, and no reminder.
    run = RunDaily(folder,
                   {"wait 4", "press daily", "wait 1", "expect-daily 2025-03-06 selected", "press day_7",
                    "wait 0.5", "expect-daily 2025-03-06 selected", "expect-daily 2025-03-07 done", "quit"},
                   "evening", "2025-03-07T20:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(Notifications(folder, "evening").empty());

    // The next day is offered as new; its reminder is at 18:00 (17:59:00 now: 60 s).
    run = RunDaily(folder,
                   {"wait 4", "expect-daily 2025-03-08 new", "press daily", "wait 1",
                    "expect-daily 2025-03-08 selected", "wait-button play 2", "quit"},
                   "next", "2025-03-08T17:59:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    notes = Notifications(folder, "next");
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0]["name"], "scheduled");
    EXPECT_EQ(Param(notes[0], "delay_seconds"), 60);

    run = RunDaily(folder, {"wait 4", "quit"}, "late", "2025-03-08T18:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    notes = Notifications(folder, "late");
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(Param(notes[0], "delay_seconds"), 86400);
}

TEST(DailyE2ETest, TheLastDayOfAMonthOpensItsTrophyOnceAndTheCabinetShowsIt) {
    TempFolder folder;
    json record = {{"PlayedChallenges", json::array()},
                   {"PendingRewards", json::array()},
                   {"CollectedRewards", json::array()},
                   {"LastOpenedTimestamp", 0}};
    for (int d = 1; d <= 27; ++d) {
        char day[16];
        std::snprintf(day, sizeof day, "2025-02-%02d", d);
        record["PlayedChallenges"].push_back(
            {{"date", "20252" + std::to_string(d)}, {"id", "2010001"}, {"completed", true}, {"day", day}});
    }
    SaveBeforeStart(folder.File("data"), "PlayerData_DailyChallenge", record.dump());

    std::vector<std::string> lines = PlaySelectedDay("month_trophy");
    lines.insert(lines.end(), {"expect-event month_complete month=02-2025", "press claim", "wait 1",
                               "expect-screen trophies", "back", "wait 1", "expect-screen daily_challenge",
                               "wait 1", "expect-screen daily_challenge",
                               "dump-state PlayerData_DailyChallenge " + folder.File("record.json"), "quit"});
    GameRun run = RunDaily(folder, lines, "month", "2025-02-28T10:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream in(folder.File("record.json"));
    const json saved = json::parse(in, nullptr, false);
    EXPECT_EQ(saved["PendingRewards"], json::array());
    EXPECT_EQ(saved["CollectedRewards"], json::array({"20252"}));

    // Relaunched, the calendar opens without the popup.
    run = RunDaily(folder,
                   {"wait 4", "press daily", "wait 1", "expect-screen daily_challenge", "press trophies",
                    "wait 0.5", "expect-screen trophies", "quit"},
                   "again", "2025-03-01T10:00:00");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST(DailyE2ETest, TheTwoDaysOfOneDateKeyArePlayedApart) {
    TempFolder folder;
    std::vector<std::string> january = PlaySelectedDay();
    january.insert(january.end(), {"expect-daily 2025-01-11 done", "expect-daily 2025-11-01 new", "quit"});
    GameRun run = RunDaily(folder, january, "january", "2025-01-11T10:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // November's first: the shared key does not make it done; it is offered, and starting it
    // gives it its own record while January's stays won.
    run = RunDaily(folder,
                   {"wait 4", "press daily", "wait 1", "expect-daily 2025-11-01 selected",
                    "expect-daily 2025-11-01 new", "press play", "wait 3", "expect-screen gameplay",
                    "play-hint", "wait 1", "expect-daily 2025-11-01 started", "expect-daily 2025-01-11 done",
                    "dump-state PlayerData_DailyChallenge " + folder.File("record.json"), "quit"},
                   "november", "2025-11-01T10:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream in(folder.File("record.json"));
    const json saved = json::parse(in, nullptr, false);
    ASSERT_EQ(saved["PlayedChallenges"].size(), 2u);
    EXPECT_EQ(saved["PlayedChallenges"][0]["date"], "2025111");
    EXPECT_EQ(saved["PlayedChallenges"][0]["day"], "2025-01-11");
    EXPECT_EQ(saved["PlayedChallenges"][1]["date"], "2025111");
    EXPECT_EQ(saved["PlayedChallenges"][1]["day"], "2025-11-01");
    EXPECT_EQ(saved["PlayedChallenges"][1]["completed"], false);
}

// The calendar in-process: month limits, later days, cells past the month's end, the arrows.
TEST(DailyCalendar, MonthLimitsLaterDaysAndTheArrows) {
    TempFolder folder;
    GameHarness h(folder.File("data"));
    ASSERT_TRUE(h.WaitForLoaded());
    DailyChallengeHandler& daily = h.game->Daily();
    UIVIew_Calendar& calendar = h.game->DailyScreens().calendar;
    const auto openAt = [&](int year, int month, int day) {
        h.engine.GetFakeClock()->SetUtc(
            static_cast<double>(DateTime::FromCivil(year, month, day, 10).unixSeconds));
        h.game->Core().homeState.Activate();
        daily.SetCurrentDate(daily.Today());
        h.Seconds(0.5);
        ASSERT_TRUE(h.Press("daily"));
        h.Seconds(0.5);
        ASSERT_TRUE(h.game->Core().uiSystem.IsCurrent(daily.MainState()));
    };
    const auto reachable = [&](const std::string& name) {
        return h.game->Shell().Buttons().ScreenPosition(name).has_value();
    };

    openAt(2025, 1, 15);
    EXPECT_FALSE(calendar.PreviousMonthEnabled());
    EXPECT_FALSE(calendar.NextMonthEnabled());
    EXPECT_FALSE(reachable("previous_month"));
    EXPECT_FALSE(reachable("day_16"));  // after now
    EXPECT_TRUE(h.Press("day_3"));
    EXPECT_EQ(daily.CurrentDate(), DateTime::FromCivil(2025, 1, 3));

    // Won days of February: its last day is passed over for the latest open one.
    for (int d = 26; d <= 28; ++d) {
        daily.DataVariable().ValueRef().AddPlayedChallenge(DateTime::FromCivil(2025, 2, d), "2010001");
        daily.DataVariable().ValueRef().CompleteChallenge(DateTime::FromCivil(2025, 2, d));
    }
    openAt(2025, 3, 10);
    EXPECT_TRUE(calendar.PreviousMonthEnabled());
    EXPECT_FALSE(calendar.NextMonthEnabled());
    ASSERT_TRUE(h.Press("previous_month"));
    EXPECT_EQ(daily.CurrentDate(), DateTime::FromCivil(2025, 2, 25));
    EXPECT_FALSE(reachable("day_29"));  // February has 28
    EXPECT_TRUE(h.Press("day_27"));     // won: nothing changes
    EXPECT_EQ(daily.CurrentDate(), DateTime::FromCivil(2025, 2, 25));
    ASSERT_TRUE(h.Press("next_month"));
    EXPECT_EQ(daily.CurrentDate(), DateTime::FromCivil(2025, 3, 10));
    EXPECT_TRUE(reachable("play"));

    // Every day up to today won: today is selected and there is nothing to play.
    for (int d = 1; d <= 3; ++d) {
        daily.DataVariable().ValueRef().AddPlayedChallenge(DateTime::FromCivil(2025, 4, d), "2010001");
        daily.DataVariable().ValueRef().CompleteChallenge(DateTime::FromCivil(2025, 4, d));
    }
    openAt(2025, 4, 3);
    EXPECT_EQ(daily.CurrentDate(), DateTime::FromCivil(2025, 4, 3));
    EXPECT_FALSE(reachable("play"));
}

}  // namespace
}  // namespace mahjong::testing
