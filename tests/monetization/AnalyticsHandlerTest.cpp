// First-time-user steps are reported once, and the level-checked ones only on early levels.
#include <gtest/gtest.h>

#include "base/Dispatcher.h"
#include "monetization/analytics/AnalyticsHandler.h"

namespace mahjong {
namespace {

TEST(AnalyticsHandlerTest, FtueStepsAreReportedOnceAndLevelCheckedOnesOnlyUpToLevelTen) {
    Dispatcher dispatcher;
    IntVariable playerLevel(dispatcher, "player_level");
    AnalyticsHandler analytics(playerLevel);
    analytics.SendFtueEvent("enter_daily");
    analytics.SendFtueEvent("enter_daily");
    playerLevel.Value(9);
    analytics.SendFtueEvent("start_level_10", true);
    playerLevel.Value(11);
    analytics.SendFtueEvent("start_level_12", true);
    analytics.SendFtueEvent("win_daily", false);

    std::vector<std::string> steps;
    for (const AnalyticsEvent& event : analytics.EventsNamed("ftue_action"))
        steps.push_back(event.Parameter("step"));
    EXPECT_EQ(steps, (std::vector<std::string>{"enter_daily", "start_level_10", "win_daily"}));

    analytics.SendWayfarerMilestone("level_win");
    EXPECT_EQ(analytics.Milestones(), std::vector<std::string>{"level_win"});
    analytics.SendLevelStartEvent(true, "home");
    EXPECT_EQ(analytics.EventsNamed("level_start").back().Parameter("start_source"), "home");
    EXPECT_EQ(analytics.EventsNamed("level_start").back().Parameter("attempt"), "1");
    EXPECT_EQ(analytics.AttributionEvents(), std::vector<std::string>{"new_level"});
}

}  // namespace
}  // namespace mahjong
