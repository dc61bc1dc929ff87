/*
 * Drives the shell the way a player does: a harness starts the app headless, named buttons are
 * pressed, and the current screen's name is checked after the step. A press succeeds only where a
 * tap would reach the button, so hidden or covered buttons count as failures. The same walk is
 * made from test code, from a text script and once more with pictures taken on the way. Within a
 * test the steps build on each other, since each press needs the screen the previous one left
 * open. One further test reads the English and Spanish tables straight from the content folder,
 * without the app.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ScriptRunner.h"
#include "gameplay/shell/ShellKeys.h"
#include "tests/gameplay/shell/ShellTest.h"

namespace mahjong {
namespace {

using testing::HarnessOptions;
using testing::ShellHarness;

TEST(ScreensTest, ButtonsArePressedByNameWhereATapReachesThem) {
    ShellHarness app;
    app.StartAndLoad();
    ASSERT_EQ(app.CurrentScreen(), "home");
    EXPECT_FALSE(app.Reachable("settings")) << "the top bar is hidden on a first game's first showing";
    EXPECT_FALSE(app.Reachable("back")) << "the settings screen is not shown";

    // Pressing play goes through the harness's flow, which records the call, so both the request
    // and its source, home, can be checked along with the analytics event.
    ASSERT_TRUE(app.Press("play"));
    EXPECT_EQ(app.flow.calls, std::vector<std::string>{"play home"});
    EXPECT_EQ(app.analytics.Count("tap_level_1"), 1);
    EXPECT_EQ(app.CurrentScreen(), "gameplay");
    EXPECT_FALSE(app.Reachable("play"));

    // Home is shown a second time because the top bar with the settings button was hidden on the
    // first showing. The frame after it lets the screen update before the press.
    app.home.Activate();
    app.Frames(1);
    ASSERT_TRUE(app.Press("settings"));
    EXPECT_EQ(app.CurrentScreen(), "settings");
    ASSERT_TRUE(app.Press("languages"));
    EXPECT_EQ(app.CurrentScreen(), "languages");
    // Back unwinds one screen at a time: languages to settings, then settings to home.
    ASSERT_TRUE(app.Press("back"));
    EXPECT_EQ(app.CurrentScreen(), "settings");
    ASSERT_TRUE(app.Press("back"));
    EXPECT_EQ(app.CurrentScreen(), "home");
}

TEST(ScreensTest, TheQuitDialogOpensOnlyFromHomeAndCoversIt) {
    ShellHarness app;
    app.StartAndLoad();
    // With settings on top the quit button must refuse, and the back key must only return home
    // instead of opening the dialog.
    app.shell->settingsState.Activate();
    EXPECT_FALSE(app.shell->quitDialog.OnQuitButton());
    EXPECT_TRUE(app.shell->OnBackKey()) << "back from settings";
    EXPECT_EQ(app.CurrentScreen(), "home");

    // The same key now opens the dialog, because home is the current screen. The 30 frames give
    // the popup time to open before its buttons are pressed.
    EXPECT_TRUE(app.shell->OnBackKey());
    app.Frames(30);
    EXPECT_EQ(app.CurrentScreen(), ShellStates::GenericPopup);
    EXPECT_EQ(app.shell->genericPopup.Request().titleKey, "exit");
    EXPECT_EQ(app.shell->genericPopup.Request().messageKey, "sys_quit_game");
    EXPECT_FALSE(app.Reachable("play")) << "under the popup";
    ASSERT_TRUE(app.Press("cancel"));
    EXPECT_EQ(app.CurrentScreen(), "home");
    EXPECT_FALSE(app.engine.QuitRequested());

    // The dialog must open again after a cancel, and only its quit button may request the end of
    // the app.
    app.shell->OnBackKey();
    app.Frames(30);
    ASSERT_TRUE(app.Press("quit"));
    EXPECT_TRUE(app.engine.QuitRequested());
}

TEST(ScreensTest, ScriptCommandsPressAndExpectScreens) {
    ShellHarness app;
    app.StartAndLoad();
    ScriptRunner runner;
    AddEngineCommands(runner, app.engine);
    app.shell->RegisterScriptCommands(runner);
    // The script needs its order: back on home opens the quit popup, the wait lets it open, and
    // cancel uncovers home so that play can be pressed.
    std::stringstream script(
        "expect-screen home\nback\nwait 0.5\nexpect-screen generic_popup\npress cancel\n"
        "press play\nexpect-screen gameplay\n");
    std::stringstream errors;
    EXPECT_EQ(runner.Run(script, errors), 0) << errors.str();

    // A button that can't be pressed must make the run return 1 and put its name in the error
    // text. The stream is shared with the first run, so the check looks for the name and not for
    // an exact text.
    std::stringstream missing("press nothing_here\n");
    EXPECT_EQ(runner.Run(missing, errors), 1);
    EXPECT_NE(errors.str().find("nothing_here"), std::string::npos);
}

// Every key the shell and the gameplay screens show, in both shipped tables, with text for
// players.
TEST(ScreensTest, TheEnglishAndSpanishTablesHoldEveryKey) {
    // A missing or malformed file makes parse throw, which fails the test before any key is
    // checked.
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(MAHJONG_CONTENT_DIR) + "/localization/" + name + ".json");
        return nlohmann::json::parse(in);
    };
    const nlohmann::json en = read("en");
    const nlohmann::json es = read("es");
    std::vector<std::string> required = {"exit",
                                         "sys_quit_game",
                                         "quit",
                                         "cancel",
                                         "settings",
                                         "language",
                                         "languages",
                                         "version",
                                         "level_number",
                                         "game_title",
                                         "game_subtitle",
                                         "loading",
                                         "play",
                                         "contact_support",
                                         "level",
                                         "restart",
                                         "no_moves",
                                         "no_moves_description",
                                         "no_moves_wisdom_tile",
                                         "no_moves_river_race",
                                         "are_you_sure",
                                         "abandon_race",
                                         "autocomplete_message",
                                         "tile_feedback_locked_side",
                                         "tile_feedback_locked_top",
                                         "tutorial_level1_step1",
                                         "tutorial_level1_step2",
                                         "tutorial_flowers",
                                         "tutorial_seasons",
                                         "tutorial_firework_tiles",
                                         "tutorial_frozen_tiles"};
    // Numbered keys start at 1, not 0: month_1_short to month_12_short here, win_quote_1 to
    // win_quote_183 below.
    for (int i = 1; i <= 12; ++i)
        required.push_back("month_" + std::to_string(i) + "_short");
    for (int i = 1; i <= 183; ++i)
        required.push_back("win_quote_" + std::to_string(i));
    // Language and setting keys come from the code's own lists, so a new entry there needs its
    // text in both tables for this test to pass. The cast relies on the settings being numbered
    // from 0 without gaps.
    for (Language language : SelectableLanguages())
        required.push_back(LanguageLabelKey(language));
    for (int s = 0; s < kSettingsCount; ++s)
        required.emplace_back(SettingLabelKey(static_cast<Settings>(s)));
    for (const std::string& key : required) {
        EXPECT_TRUE(en.contains(key)) << "en: " << key;
        EXPECT_TRUE(es.contains(key)) << "es: " << key;
    }
    // Each table is walked against the other, so a key present in just one of them is reported
    // from whichever side has it. The string check must end the test, since get would throw on
    // another type.
    for (const auto& [table, other, name] : {std::tuple(&en, &es, "en"), std::tuple(&es, &en, "es")}) {
        for (auto it = table->begin(); it != table->end(); ++it) {
            EXPECT_TRUE(other->contains(it.key())) << it.key() << " is only in " << name;
            ASSERT_TRUE(it.value().is_string()) << it.key();
            EXPECT_FALSE(it.value().get<std::string>().empty()) << name << ": " << it.key();
        }
    }
    EXPECT_EQ(en["level_number"], "Level {0}");
}

// Screenshots of every shell screen at two phone sizes, under shell_screens/ in the test's
// working folder, for a look by eye.
class ScreensShotTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// Walks the screens in one run and takes a picture at each stop, so the steps can't be reordered
// freely. Pictures taken after the switch to Spanish carry the suffix _es.
TEST_P(ScreensShotTest, EveryScreenRendersHeadless) {
    const int w = GetParam().first;
    const int h = GetParam().second;
    HarnessOptions options;
    options.width = w;
    options.height = h;
    options.testDevice = true;
    ShellHarness app(nullptr, options);
    app.playerLevel.Value(11);
    const std::filesystem::path dir = "shell_screens";
    std::filesystem::create_directories(dir);
    // Saves for example home_540x960.png, and an image of 5000 bytes or fewer fails as practically
    // blank. A failed assertion in here leaves only the lambda, so the walk goes on.
    auto shot = [&](const std::string& name) {
        const std::filesystem::path file = dir / fmt::format("{}_{}x{}.png", name, w, h);
        ASSERT_TRUE(app.engine.Screenshot(file.string())) << file;
        EXPECT_GT(std::filesystem::file_size(file), 5000u) << file;
    };
    app.Start();
    app.Seconds(0.1);  // the bar is still filling: the game is ready within its short minimum
    shot("loading");
    app.Seconds(2);
    ASSERT_EQ(app.CurrentScreen(), "home");
    app.playerLevel.Value(11);
    // Opening settings and going back shows home anew before its picture; the settings button
    // pressed next has to be reachable there.
    app.shell->settingsState.Activate();
    app.ui.Back();
    app.Frames(2);
    shot("home");
    ASSERT_TRUE(app.Press("settings"));
    shot("settings");
    ASSERT_TRUE(app.Press("languages"));
    shot("languages");
    // The list is scrolled first, as a press fails on an entry out of reach, and one frame applies
    // the new position.
    app.shell->languagesScreen.ScrollTo(Language::Spanish);
    app.Frames(1);
    ASSERT_TRUE(app.Press("spanish"));
    ASSERT_TRUE(app.Press("back"));
    shot("settings_es");
    ASSERT_TRUE(app.Press("back"));
    app.shell->OnBackKey();
    app.Seconds(0.5);
    shot("quit_es");
    ASSERT_TRUE(app.Press("cancel"));
    ASSERT_TRUE(app.Press("settings"));
    // The test tools open after ClicksToOpen presses on the version label; the constant is taken
    // from the view so the two stay in step.
    for (int i = 0; i < UIView_ApplicationVersion::ClicksToOpen; ++i)
        ASSERT_TRUE(app.Press("version"));
    app.Seconds(0.5);
    ASSERT_EQ(app.CurrentScreen(), ShellStates::TestTools);
    shot("test_tools");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreensShotTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{360, 640}, std::pair{540, 1260},
                                           std::pair{768, 1024}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a size
                             // is written as 540x960.
                             return fmt::format("{}x{}", info.param.first, info.param.second);
                         });

}  // namespace
}  // namespace mahjong
