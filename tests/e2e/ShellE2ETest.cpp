// The game binary through the app shell: loading, home, play, settings and the quit dialog,
// and what a second launch on the same data folder finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder, while the
// launches inside one test share it and find what the earlier ones saved.
class ShellE2ETest : public ::testing::Test {
protected:
    TempFolder folder;

    // Enough hints to clear the twelve tiles of the first level, a pair at a time.
    static std::vector<std::string> PlayFirstLevel() {
        // Six hints take 6 * 2 = 12 tiles. The wait after each gives the match time to play out
        // before the next hint.
        std::vector<std::string> lines;
        for (int i = 0; i < 6; ++i) {
            lines.push_back("play-hint");
            lines.push_back("wait 1");
        }
        return lines;
    }
};

// Four starts on one folder: the first wins level 1, the second leaves level 2 with one pair
// matched, the harness counts what is left, and the third launch must find the same count.
TEST_F(ShellE2ETest, LoadingLeadsHomeAndPlayingTheFirstLevelRaisesTheLevel) {
    std::vector<std::string> lines = {"expect-screen loading",
                                      "wait 5",
                                      "expect-screen home",
                                      "expect-level 1",
                                      "press play",
                                      "wait 2",
                                      "expect-screen gameplay",
                                      "expect-tiles-left 12"};
    for (const std::string& line : PlayFirstLevel())
        lines.push_back(line);
    // The level already reads 2 on the win screen, and neither "next" nor "restart" raises it
    // again.
    for (const char* line : {"expect-tiles-left 0", "wait 3", "expect-screen win", "expect-level 2",
                             "press next", "wait 3", "expect-screen gameplay", "expect-level 2",
                             "press restart", "wait 3", "expect-screen gameplay", "expect-level 2", "quit"})
        lines.push_back(line);
    GameRun first = RunGame(folder, lines, "first");
    ASSERT_EQ(first.exitCode, 0) << first.errors;

    // The next launch starts on home at the new level; an unfinished board of it resumes.
    GameRun second = RunGame(folder,
                             {"wait 5", "expect-screen home", "expect-level 2", "press play", "wait 2",
                              "expect-screen gameplay", "play-hint", "wait 1", "quit"},
                             "second");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    // Declared outside the block because the third launch needs it after the harness is gone.
    int left = 0;
    {
        // The block ends this in-process game before the next launch opens the same folder.
        GameHarness h(folder.Path() / "data");
        ASSERT_TRUE(h.WaitForBoard());
        EXPECT_EQ(h.game->DisplayedLevel(), 2);
        left = h.Data().TilesLeft();
        // The second run played a single hint, so two tiles fewer than the full deal remain.
        EXPECT_EQ(left, static_cast<int>(h.Data().Tiles.size()) - 2) << "one pair was matched before";
    }
    GameRun third = RunGame(folder,
                            {"wait 5", "press play", "wait 2", "expect-tiles-left " + std::to_string(left),
                             "expect-level 2", "quit"},
                            "third");
    EXPECT_EQ(third.exitCode, 0) << third.errors;
}

// Exit code 1 stands for an expectation or a press that failed while playing, 2 for a script line
// that could not be understood.
TEST_F(ShellE2ETest, FailedExpectationsSayWhatWasExpectedAndFound) {
    struct Case {
        std::vector<std::string> lines;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"wait 5", "expect-level 3"}, 1, "expected level 3, found level 1"},
        {{"wait 5", "expect-screen gameplay"}, 1, "expected screen gameplay, found home"},
        {{"wait 5", "press next"}, 1, "no button \"next\" on screen"},
        {{"wait 5", "press play", "wait 2", "expect-screen win"}, 1, "expected screen win, found gameplay"},
        {{"expect-level two"}, 2, ""},
        {{"wait 5", "fly-to-moon"}, 2, ""},
    };
    // Numbers the runs case0 to case5. They share one folder, so the later cases start from the
    // data of the earlier ones; none of them wins a board, so the level stays 1.
    int n = 0;
    for (const Case& c : cases) {
        GameRun run = RunGame(folder, c.lines, "case" + std::to_string(n++));
        // A plain expectation lets the remaining cases run. The last script line is printed
        // because it tells the cases apart.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.lines.back() << "\n" << run.errors;
        // An empty message is found in any text, so the two cases with exit code 2 are judged by
        // that code alone.
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

// Screens are left both ways: by the "back" command from languages, home and the dialog, and by
// the button named "back" on settings.
TEST_F(ShellE2ETest, SettingsAndLanguagesOpenFromHomeAndBackLeadsToTheQuitDialog) {
    GameRun run = RunGame(folder,
                          {"wait 5",
                           "press settings",
                           "wait 1",
                           "expect-screen settings",
                           "press languages",
                           "wait 1",
                           "expect-screen languages",
                           "back",
                           "wait 1",
                           "expect-screen settings",
                           "press back",
                           "wait 1",
                           "expect-screen home",
                           "back",
                           "wait 1",
                           "expect-screen generic_popup",
                           "back",
                           "wait 1",
                           "expect-screen home",
                           "quit"},
                          "screens");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(ShellE2ETest, ASettingSwitchedInOneRunIsStillSetInTheNext) {
    // The default is read from a game on a separate folder, not assumed, so the test holds
    // whichever way it is set and "data" stays untouched until the run.
    bool soundsByDefault = false;
    {
        GameHarness fresh(folder.Path() / "fresh");
        ASSERT_TRUE(fresh.WaitForLoaded());
        soundsByDefault = fresh.game->Core().settingsHandler.Variable(Settings::Sounds).Value();
    }
    GameRun run = RunGame(folder,
                          {"wait 5", "press settings", "wait 1", "press sounds", "wait 1", "press back",
                           "wait 1", "expect-screen home", "quit"},
                          "switch");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    GameHarness next(folder.Path() / "data");
    ASSERT_TRUE(next.WaitForLoaded());
    // One press flips the switch once, so the saved value must be the opposite of the default.
    EXPECT_EQ(next.game->Core().settingsHandler.Variable(Settings::Sounds).Value(), !soundsByDefault);
}

TEST_F(ShellE2ETest, AFirstLaunchCanGoStraightIntoTheFirstLevel) {
    // An ofstream does not create folders, so the data folder has to exist before the config is
    // written.
    std::filesystem::create_directories(folder.Path() / "data");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // game starts.
    std::ofstream(folder.File("data/remote_config.json")) << R"({"first_launch_to_gameplay": true})";
    // No "press play" here: the game has to reach the board by itself.
    GameRun run = RunGame(folder, {"wait 5", "expect-screen gameplay", "expect-level 1", "quit"}, "first");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

}  // namespace
}  // namespace mahjong::testing
