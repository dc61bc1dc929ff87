// The daily challenge: keys and level numbers of a day, the level drawn for it, the saved day
// records (also for the days whose keys collide), months and their trophies, the calendar's
// date rules, starting and winning a day, and the 18:00 reminder.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/storage/MemoryPreferencesStore.h"
#include "base/Log.h"
#include "features/daily/DailyChallengeScreens.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

DateTime Day(int year, int month, int day) {
    return DateTime::FromCivil(year, month, day);
}

// Keys join year, month and day without zero padding, so 7 March 2025 is "202537". The level
// number is the year times 1000 plus the day of the year: 31 + 28 + 7 = 66 gives 2025066, and the
// leap year 2024 ends on 366.
TEST(DailyChallengeDates, KeysAndLevelNumbers) {
    struct Case {
        int year, month, day;
        const char* dateKey;
        const char* monthKey;
        int level;
    };
    for (const Case& c :
         {Case{2025, 1, 1, "202511", "20251", 2025001}, Case{2025, 3, 1, "202531", "20253", 2025060},
          Case{2025, 3, 7, "202537", "20253", 2025066}, Case{2025, 12, 31, "20251231", "202512", 2025365},
          Case{2024, 12, 31, "20241231", "202412", 2024366}}) {
        // An afternoon time, to show that the hour changes neither the level nor the keys.
        const DateTime date = DateTime::FromCivil(c.year, c.month, c.day, 15, 30);
        EXPECT_EQ(DailyChallengeHandler::GetLevel(date), c.level) << c.dateKey;
        EXPECT_EQ(DailyChallengeData::DateKey(date), c.dateKey);
        EXPECT_EQ(DailyChallengeData::MonthKey(date), c.monthKey);
        // The seed is the day's, whatever the time of day.
        EXPECT_EQ(DailyChallengeHandler::DateSeed(date),
                  DailyChallengeHandler::DateSeed(Day(c.year, c.month, c.day)));
    }
}

// Without padding, 11 January and 1 November both give "2025111". The records must therefore be
// told apart by their full date; matched by key alone, winning one day would mark the other as won
// too.
TEST(DailyChallengeData, CollidingKeysAreTwoDays) {
    DailyChallengeData data;
    const DateTime january11 = Day(2025, 1, 11), november1 = Day(2025, 11, 1);
    ASSERT_EQ(DailyChallengeData::DateKey(january11), DailyChallengeData::DateKey(november1));
    data.AddPlayedChallenge(january11, "2010001");
    data.CompleteChallenge(january11);
    EXPECT_TRUE(data.IsCompleted(january11));
    EXPECT_FALSE(data.IsCompleted(november1));
    EXPECT_EQ(data.GetLevelId(november1), "");
    data.AddPlayedChallenge(november1, "2020002");
    EXPECT_EQ(data.PlayedChallenges.size(), 2u);
    EXPECT_EQ(data.GetLevelId(november1), "2020002");
    // Counts within the month of the given date: November has an entry but no win, January has
    // one.
    EXPECT_EQ(data.DaysCompleted(november1), 0);
    EXPECT_EQ(data.DaysCompleted(january11), 1);

    // An entry saved without its full date stands for its key, as it did.
    DailyChallengeData old = RecordFromTextOr<DailyChallengeData>(
        R"({"PlayedChallenges":[{"date":"2025121","id":"2010003","completed":true}],"PendingRewards":[],)"
        R"("CollectedRewards":[],"LastOpenedTimestamp":5})",
        "test");
    // "2025121" reads as 21 January or 1 December. With no full date to decide between them, the
    // entry answers for both.
    EXPECT_TRUE(old.IsCompleted(Day(2025, 1, 21)));
    EXPECT_TRUE(old.IsCompleted(Day(2025, 12, 1)));
    EXPECT_EQ(old.LastOpenedTimestamp, 5);
}

// February 2025 has 28 days, so the trophy may appear with the 28th win and not before.
TEST(DailyChallengeData, TheLastDayOfAMonthPutsItsTrophyInPendingOnce) {
    DailyChallengeData data;
    for (int d = 1; d <= 28; ++d) {
        data.AddPlayedChallenge(Day(2025, 2, d), "2010001");
        data.CompleteChallenge(Day(2025, 2, d));
        EXPECT_EQ(data.PendingRewards.size(), d == 28 ? 1u : 0u) << d;
    }
    EXPECT_TRUE(data.IsMonthCompleted(Day(2025, 2, 3)));
    // Winning the last day again must not add the month a second time.
    data.CompleteChallenge(Day(2025, 2, 28));
    EXPECT_EQ(data.PendingRewards, std::vector<std::string>{"20252"});
    // Collecting moves the month from the pending list to the collected one, so it is not lost.
    data.CollectPendingRewards();
    EXPECT_TRUE(data.PendingRewards.empty());
    EXPECT_EQ(data.CollectedRewards, std::vector<std::string>{"20252"});
}

class DailyChallengeHandlerTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    GameFixture app{store};
    // What the two report links received, in order, as text that is easy to compare.
    std::vector<std::string> sent;
    // The clock is set before Start so that the game comes up on the fixed day, and the links are
    // connected before the handler is enabled.
    void SetUp() override {
        // 2025-03-07 10:00 local at UTC+02:00.
        app.clock.SetUtc(static_cast<double>(DateTime::FromCivil(2025, 3, 7, 8).unixSeconds));
        app.clock.SetLocalOffset(2 * 3600);
        app.Start();
        DailyChallengeHandler::Links links;
        links.gameFlow = &app.flow();
        links.sendDayComplete = [this](int d, int m, int y, bool current) {
            sent.push_back(fmt::format("day {}-{}-{} {}", d, m, y, current));
        };
        links.sendMonthComplete = [this](int m, int y, int total, bool current) {
            sent.push_back(fmt::format("month {}-{} {} {}", m, y, total, current));
        };
        app.daily.Connect(links);
        app.daily.Enable();
    }
    // Writes the win straight into the saved data, without a game or the handler's own win path,
    // so nothing is reported to the links. A day has to be added as played before it is completed.
    void Complete(DateTime date) {
        app.daily.DataVariable().ValueRef().AddPlayedChallenge(date, "2010001");
        app.daily.DataVariable().ValueRef().CompleteChallenge(date);
    }
    // Takes local time and subtracts the offset, because the clock is set in UTC: 17:59 local is
    // set as 15:59.
    void SetLocalNow(int year, int month, int day, int hour, int minute = 0) {
        app.clock.SetUtc(static_cast<double>(DateTime::FromCivil(year, month, day, hour, minute).unixSeconds -
                                             app.clock.LocalOffsetSeconds()));
    }
};

TEST_F(DailyChallengeHandlerTest, ADayGetsTheSameLevelFromTheConfiguredBucketsOnEveryRun) {
    MemoryPreferencesStore otherStore;
    // A separate game with its own store and a different argument. An equal id shows that the draw
    // depends on the day and the configured buckets, not on the state of one game.
    GameFixture other(otherStore, 12345);
    other.Start();
    const DateTime day = Day(2025, 3, 7);
    const std::string id = app.daily.DrawLevelId(day);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(other.daily.DrawLevelId(day), id);
    const std::vector<int> buckets = app.daily.ConfigBuckets();
    // The digits above the last four are the bucket, which must be one of those configured.
    EXPECT_NE(std::find(buckets.begin(), buckets.end(), std::stoi(id) / 10000), buckets.end());

    const GameStartParameters parameters = app.daily.GetNewGameParameters(day, "calendar");
    EXPECT_EQ(parameters.gameType, GameType::Daily);
    EXPECT_EQ(parameters.level, 2025066);
    EXPECT_EQ(parameters.id, id);
}

// The level is stored with the day when it is first started, and the stored id wins over any later
// draw.
TEST_F(DailyChallengeHandlerTest, AStartedDayKeepsItsLevelAndIsResumed) {
    const DateTime today = app.daily.Today();
    ASSERT_TRUE(app.daily.StartGame(today));
    app.WaitForDeal();
    const std::string id = app.daily.DrawLevelId(today);
    EXPECT_EQ(app.boardData().Id, id);
    EXPECT_EQ(app.boardData().Level, 2025066);
    EXPECT_EQ(app.daily.Data().GetLevelId(today), id);
    // Buckets change: the started day still plays its level.
    app.dailyConfig.Value(DailyChallengeConfig{true, 1, {203}, "Medium"});
    app.core.homeState.Activate();
    app.WaitForDeal();
    ASSERT_TRUE(app.daily.StartGame(today));
    app.WaitForDeal();
    // Starting the day again reuses its record instead of adding a second one.
    EXPECT_EQ(app.daily.Data().PlayedChallenges.size(), 1u);
    EXPECT_EQ(app.daily.Data().GetLevelId(today), id);
}

TEST_F(DailyChallengeHandlerTest, NoLevelForADayStartsNothing) {
    // Today is started while the buckets are still filled, so it has a stored level before they
    // are emptied.
    app.daily.StartGame(app.daily.Today());
    app.WaitForDeal();
    const std::string shown = app.boardData().Id;
    ASSERT_FALSE(shown.empty());
    app.dailyConfig.Value(DailyChallengeConfig{true, 1, {}, "Easy"});
    ScopedLogCapture log;
    const DateTime yesterday = Day(2025, 3, 6);
    // Nothing is stored for yesterday and there is no bucket to draw from, so the day has no
    // level.
    EXPECT_FALSE(app.daily.HasLevel(yesterday));
    EXPECT_FALSE(app.daily.StartGame(yesterday));
    // Gives a deal started by mistake time to happen before the board is checked.
    app.WaitForDeal();
    // Yesterday was not dealt with today's board.
    EXPECT_EQ(app.boardData().Level, 2025066);
    // A refused start leaves no record behind, so the day does not count as played.
    EXPECT_EQ(app.daily.Data().GetPlayedChallenge(yesterday), nullptr);
    EXPECT_TRUE(log.Contains("Array length is 0"));
    EXPECT_TRUE(app.daily.HasLevel(app.daily.Today()));  // it has its stored level
}

TEST_F(DailyChallengeHandlerTest, TheLatestOpenDayOfAMonth) {
    // Today is 7 March.
    EXPECT_EQ(app.daily.LatestUncompletedDate(Day(2025, 3, 2)), Day(2025, 3, 7));
    Complete(Day(2025, 3, 7));
    Complete(Day(2025, 3, 6));
    EXPECT_EQ(app.daily.LatestUncompletedDate(Day(2025, 3, 2)), Day(2025, 3, 5));
    for (int d = 1; d <= 5; ++d)
        Complete(Day(2025, 3, d));
    // With the 1st to the 7th all won there is no open day left, and the answer falls back to
    // today.
    EXPECT_EQ(app.daily.LatestUncompletedDate(Day(2025, 3, 2)), Day(2025, 3, 7));
    // An earlier month starts from its last day.
    Complete(Day(2025, 2, 28));
    EXPECT_EQ(app.daily.LatestUncompletedDate(Day(2025, 2, 1)), Day(2025, 2, 27));

    std::vector<DateTime> raised;
    // The subscription lasts as long as this object, so it has to be kept in a variable.
    Subscription s = app.daily.dateChanged.SubscribeScoped([&](const DateTime& d) { raised.push_back(d); });
    // A day already won is replaced by the latest open day of its month, here the 27th. An open
    // day such as 3 February is taken as it is. The event carries the date that was settled on,
    // not the one asked for.
    app.daily.SetCurrentDate(Day(2025, 2, 28));
    EXPECT_EQ(app.daily.CurrentDate(), Day(2025, 2, 27));
    app.daily.SetCurrentDate(Day(2025, 2, 3));
    EXPECT_EQ(raised, (std::vector<DateTime>{Day(2025, 2, 27), Day(2025, 2, 3)}));
}

TEST_F(DailyChallengeHandlerTest, WinningTheDayMarksItReportsItAndShowsTheCalendar) {
    // Wins every other day of March, even those still to come, so that winning the 7th also
    // completes the month.
    for (int d = 1; d <= 31; ++d)
        if (d != 7) Complete(Day(2025, 3, d));
    // Played but not yet won: the win itself must come from OnLevelCompleted below.
    app.daily.DataVariable().ValueRef().AddPlayedChallenge(Day(2025, 3, 7), "2010001");
    std::vector<DateTime> played;
    app.daily.OnLevelCompletedCallback = [&](DateTime d) { played.push_back(d); };
    app.core.gameplayState.Activate();
    app.daily.OnLevelCompleted();
    EXPECT_TRUE(app.daily.IsCompleted(Day(2025, 3, 7)));
    EXPECT_EQ(app.current(), &app.core.dailyChallengeState);
    EXPECT_EQ(played, std::vector<DateTime>{Day(2025, 3, 7)});
    // The day is reported before the month, and the 30 days written directly by Complete are not
    // reported. The 1 is the total sent along with the month.
    EXPECT_EQ(sent, (std::vector<std::string>{"day 7-3-2025 true", "month 3-2025 1 true"}));
    EXPECT_TRUE(app.daily.HasRewards());
    EXPECT_EQ(app.daily.GetMonthProgress(Day(2025, 3, 1)), "31/31");
    app.daily.CollectPendingRewards();
    EXPECT_FALSE(app.daily.HasRewards());
}

TEST_F(DailyChallengeHandlerTest, ANewChallengeAfterEachUtcMidnight) {
    EXPECT_TRUE(app.daily.HasNewChallenge());
    // Opening the daily screen is what marks the challenge as seen.
    app.daily.ShowMainState();
    EXPECT_FALSE(app.daily.HasNewChallenge());
    EXPECT_EQ(app.current(), &app.core.dailyChallengeState);
    // 08:00 UTC; midnight UTC is 16 hours on.
    app.clock.Advance(15 * 3600 + 3599);
    EXPECT_FALSE(app.daily.HasNewChallenge());
    app.clock.Advance(1);
    EXPECT_TRUE(app.daily.HasNewChallenge());
}

TEST_F(DailyChallengeHandlerTest, TheReminderIsDueAtTheNextSixPmLocalUnlessTodayIsWon) {
    struct Case {
        int hour, minute;
        int64_t delay;
    };
    // The delay runs to the next 18:00 local: 60 s from 17:59, and 18.5 hours, or 66600 s, from
    // 23:30. At exactly 18:00 today's time has gone, so the delay is a full day and not 0.
    for (const Case& c : {Case{17, 59, 60}, Case{18, 0, 86400}, Case{23, 30, 66600}, Case{0, 0, 64800}}) {
        SetLocalNow(2025, 3, 8, c.hour, c.minute);
        const auto reminder = app.daily.DailyChallengeDontMissNotification();
        ASSERT_TRUE(reminder) << c.hour;
        EXPECT_EQ(reminder->delaySeconds, c.delay) << c.hour << ":" << c.minute;
        EXPECT_EQ(reminder->title, "notification_daily_challenge_dont_miss_title");
        EXPECT_EQ(reminder->data, "");
    }
    Complete(Day(2025, 3, 8));
    // The clock still stands at 00:00 on the 8th, with 18:00 ahead, so only the win can be what
    // holds the reminder back.
    EXPECT_FALSE(app.daily.DailyChallengeDontMissNotification());
}

// Pictures repeat every twelve months: January 2025 is 0, December 11, and January 2026 is 0
// again. A month that has not begun has none, which is -1.
TEST_F(DailyChallengeHandlerTest, TrophyPicturesAndLooks) {
    SetLocalNow(2026, 1, 15, 12);
    EXPECT_EQ(app.daily.GetTrophySprite(Day(2025, 1, 1)), 0);
    EXPECT_EQ(app.daily.GetTrophySprite(Day(2025, 12, 1)), 11);
    EXPECT_EQ(app.daily.GetTrophySprite(Day(2026, 1, 1)), 0);
    EXPECT_EQ(app.daily.GetTrophySprite(Day(2026, 2, 1)), -1);
    // The unfinished look is for months that have begun and are not fully won. A future month
    // doesn't get it, nor does December once all 31 days are won.
    EXPECT_TRUE(app.daily.GetTrophyMaterialNotCompleted(Day(2025, 12, 1)));
    EXPECT_FALSE(app.daily.GetTrophyMaterialNotCompleted(Day(2026, 2, 1)));
    for (int d = 1; d <= 31; ++d)
        Complete(Day(2025, 12, d));
    EXPECT_FALSE(app.daily.GetTrophyMaterialNotCompleted(Day(2025, 12, 1)));
    // A clock set before the feature's start still names a picture.
    SetLocalNow(2024, 6, 15, 12);
    // June 2024 lies seven months before January 2025. A plain remainder of -7 by 12 is negative
    // in C++, so it has to be brought into range, giving 5, the place of June in its year.
    EXPECT_EQ(app.daily.GetTrophySprite(Day(2024, 6, 1)), 5);
    EXPECT_EQ(app.daily.GetTrophySprite(Day(2024, 12, 1)), -1);
    // Counts whole months only: from 15 January to 14 March is one day short of two.
    EXPECT_EQ(DailyChallengeHandler::GetTotalMonthsBetweenDates(Day(2025, 1, 15), Day(2025, 3, 14)), 1);
}

}  // namespace
}  // namespace mahjong::testing

namespace mahjong::testing {
namespace {

// Counts the months from January 2025 up to and including the current one, rounds up to an even
// number and shows no fewer than six. September 2025 is the ninth month and shows 10; January 2026
// is the thirteenth and shows 14. A date before the start still gets six.
TEST(DailyChallengeCollection, ShowsEveryMonthSinceTheStartEvenAndAtLeastSix) {
    struct Case {
        int year, month, shown;
    };
    for (const Case& c : {Case{2025, 1, 6}, Case{2025, 3, 6}, Case{2025, 8, 8}, Case{2025, 9, 10}, Case{2026, 1, 14},
                          Case{2024, 6, 6}}) {
        EXPECT_EQ(UIBehaviour_DailyChallengeCollection::MonthsToShow(DailyChallengeHandler::StartDate(),
                                                                     DateTime::FromCivil(c.year, c.month, 15)),
                  c.shown)
            << c.year << "-" << c.month;
    }
}

}  // namespace
}  // namespace mahjong::testing
