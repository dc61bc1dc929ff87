// The daily challenge's part of a daily game: level numbers, the level drawn for a day,
// the start parameters and the completion.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/storage/MemoryPreferencesStore.h"
#include "base/Log.h"
#include "tests/gameplay/GameFixture.h"

namespace mahjong::testing {
namespace {

TEST(DailyChallengeLevel, IsTheYearTimesAThousandPlusTheDayOfTheYear) {
    struct Case {
        int year, month, day, level;
    };
    for (const Case& c : {Case{2025, 1, 1, 2025001}, Case{2025, 3, 1, 2025060}, Case{2025, 3, 7, 2025066},
                          Case{2025, 12, 31, 2025365}, Case{2024, 12, 31, 2024366}}) {
        EXPECT_EQ(DailyChallengeHandler::GetLevel(DateTime::FromCivil(c.year, c.month, c.day, 15, 30)),
                  c.level)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

class DailyChallengeHandlerTest : public ::testing::Test {
protected:
    MemoryPreferencesStore store;
    GameFixture app{store};
    void SetUp() override { app.Start(); }
};

TEST_F(DailyChallengeHandlerTest, ADayGetsTheSameLevelFromTheConfiguredBucketsOnEveryRun) {
    MemoryPreferencesStore otherStore;
    GameFixture other(otherStore, 12345);
    other.Start();
    const DateTime day = DateTime::FromCivil(2025, 3, 7);
    const std::string id = app.daily.DrawLevelId(day);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(other.daily.DrawLevelId(day), id);
    const std::vector<int> buckets = app.daily.ConfigBuckets();
    EXPECT_NE(std::find(buckets.begin(), buckets.end(), std::stoi(id) / 10000), buckets.end());

    const GameStartParameters parameters = app.daily.GetNewGameParameters(day, "calendar");
    EXPECT_EQ(parameters.gameType, GameType::Daily);
    EXPECT_EQ(parameters.source, "calendar");
    EXPECT_EQ(parameters.level, 2025066);
    EXPECT_EQ(parameters.id, id);
}

TEST_F(DailyChallengeHandlerTest, NoBucketsGiveNoLevel) {
    app.dailyConfig.Value(DailyChallengeConfig{true, 1, {}, "Easy"});
    ScopedLogCapture log;
    EXPECT_TRUE(app.daily.DrawLevelId(app.daily.Today()).empty());
    EXPECT_TRUE(log.Contains("Array length is 0"));
    EXPECT_EQ(app.daily.ConfigDifficulty(), LevelDifficulty::Easy);
}

TEST_F(DailyChallengeHandlerTest, ACompletedDayIsRememberedAndTheCalendarShown) {
    EXPECT_EQ(app.daily.CurrentDate(), app.daily.Today());
    app.core.gameplayState.Activate();
    app.daily.OnLevelCompleted();
    EXPECT_EQ(app.current(), &app.core.dailyChallengeState);
    ASSERT_EQ(app.daily.CompletedDates().size(), 1u);
    EXPECT_EQ(app.daily.CompletedDates()[0], app.daily.Today());
}

}  // namespace
}  // namespace mahjong::testing
