// The test tools' simulator page: a rate of the browser's level and "can this board still be
// won?" on the board in play, run a step a frame, through the game binary and in-process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/screens/UIBehaviour_TestTools.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(TestToolsE2ETest, AScriptRatesTheFirstLevelAndAsksWhetherTheBoardCanStillBeWon) {
    TempFolder folder;
    std::vector<std::string> lines = {"wait 3",         "press play", "wait 3",      "expect-screen gameplay",
                                      "play-hint",      "wait 1",     "press pause", "wait 1",
                                      "press settings", "wait 1"};
    // Five quick taps on the version label open the test tools of a test device.
    for (int i = 0; i < 5; ++i) {
        lines.push_back("press version");
        lines.push_back("wait 0.1");
    }
    for (const char* line :
         {"wait 1", "expect-screen test_tools", "press simulator", "press sim_rate", "wait 2",
          "press sim_still_winnable", "wait 2", "expect-screen test_tools", "quit"})
        lines.push_back(line);
    const GameRun run = RunGame(folder, lines, "tools", MAHJONG_CONTENT_DIR, "--debug");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The rate lists every deal under the level's header; the first level's twelve tiles
    // less the hinted pair clear in five moves.
    EXPECT_TRUE(Contains(run.errors, "(6 pairs)")) << run.errors;
    EXPECT_TRUE(Contains(run.errors, "%")) << run.errors;
    EXPECT_TRUE(Contains(run.errors, "Still winnable: yes, in 5 moves")) << run.errors;
}

class TestToolsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.game) << "the headless engine did not start";
        ASSERT_TRUE(h.WaitForBoard());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            h.engine.StepFrame();
    }

    TempFolder folder;
    GameHarness h{folder.Path() / "data"};
    UIBehaviour_TestTools& tools = h.game->Shell().testToolsScreen;
};

TEST_F(TestToolsPageTest, ARateRunsOneDealAFrameAndShowsTheLogLines) {
    h.game->Shell().testToolsState.Activate();
    Frames(2);
    tools.ShowSimulator(true);
    ASSERT_TRUE(h.Press("sim_rate"));  // two frames: the first deal and the second
    EXPECT_TRUE(tools.Running());
    EXPECT_EQ(tools.ProgressText(), "Rate: 2 deals");
    Frames(UIBehaviour_TestTools::RateDeals);
    EXPECT_FALSE(tools.Running());
    EXPECT_EQ(tools.ProgressText(), "Rate: done, 10 deals");
    const std::string shown = Joined(tools.Results());
    // A line a deal, the first under the level's header: "3x4 - id (6 pairs)  seed  percent%".
    ASSERT_EQ(tools.Results().size(), static_cast<size_t>(UIBehaviour_TestTools::RateDeals)) << shown;
    EXPECT_TRUE(Contains(tools.Results().front(), "(6 pairs)")) << shown;
    EXPECT_TRUE(Contains(tools.Results().back(), "%")) << shown;

    // With a difficulty the level's own seed for it is rated, and only deals outside the
    // band are listed: the first level's seed clears every playout, as very easy asks.
    tools.StepDifficulty(1);
    ASSERT_EQ(tools.Difficulty(), LevelDifficulty::VeryEasy);
    ASSERT_TRUE(h.Press("sim_rate"));
    Frames(UIBehaviour_TestTools::RateDeals);
    EXPECT_EQ(tools.ProgressText(), "Rate: done, 10 deals");
    EXPECT_EQ(tools.Results().size(), static_cast<size_t>(UIBehaviour_TestTools::RateDeals)) << "nothing new";
}

TEST_F(TestToolsPageTest, TheStopButtonEndsASeedSearchAfterItsCurrentDeal) {
    h.game->Shell().testToolsState.Activate();
    Frames(2);
    tools.ShowSimulator(true);
    ASSERT_TRUE(h.Press("sim_find_seeds"));
    ASSERT_TRUE(tools.Running());
    ASSERT_TRUE(h.Press("sim_stop"));
    Frames(2);
    EXPECT_FALSE(tools.Running());
    EXPECT_TRUE(Contains(tools.ProgressText(), "Seed search: done")) << tools.ProgressText();
}

TEST_F(TestToolsPageTest, StillWinnableAnswersForTheBoardInPlay) {
    h.game->Shell().testToolsState.Activate();
    Frames(2);
    tools.CheckStillWinnable();
    Frames(3);
    EXPECT_FALSE(tools.Running());
    ASSERT_FALSE(tools.Results().empty());
    EXPECT_EQ(tools.Results().back().rfind("Still winnable: yes, in 6 moves", 0), 0u)
        << tools.Results().back();
}

}  // namespace
}  // namespace mahjong::testing
