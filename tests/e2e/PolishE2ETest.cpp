// The game as a player finds it: a way out of every screen (the pause popup, the back key),
// the themes screen and its saved choices, sound files for every cue, and texts that read
// on the buttons they sit on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/ui/UIWidgets.h"
#include "gameplay/screens/ShellArt.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

// Where each tile is and whether it is still in play.
std::vector<std::string> TilePlaces(const std::string& boardJson) {
    // Each entry is one line of text, so two boards compare with a plain equality and a failure
    // prints the tiles that differ. A tile with id 3 at column 1, row 2, layer 0 and location 0
    // becomes "3:1,2,0@0". Entries keep the order of the file, so a reordered tile list counts as
    // a change too.
    std::vector<std::string> places;
    // Malformed or empty text makes parse throw, and at() throws on an absent key, so a broken
    // dump fails the test instead of comparing as an empty list.
    const nlohmann::json board = nlohmann::json::parse(boardJson);
    for (const auto& tile : board.at("Tiles"))
        places.push_back(tile.at("_id").dump() + ":" + tile.at("_x").dump() + "," + tile.at("_y").dump() +
                         "," + tile.at("_layer").dump() + "@" + tile.at("_location").dump());
    return places;
}

// The hint is played before the first dump, so the board compared is one already in progress and a
// fresh deal on the second "press play" would show up as a difference. The sounds switch is
// checked again after the trip home to show that it outlives the settings screen.
TEST(PolishE2ETest, PauseSettingsAndHomeLeaveTheBoardAsItWasWithNoSoundMissing) {
    TempFolder folder;
    const std::string before = folder.File("before.json"), after = folder.File("after.json");
    GameRun run = RunGame(folder,
                          {"wait 5",
                           "press play",
                           "wait 3",
                           "expect-screen gameplay",
                           "play-hint",
                           "wait 1.5",
                           "dump-board " + before,
                           "press pause",
                           "wait 0.5",
                           "expect-screen pause",
                           "press settings",
                           "wait 0.5",
                           "expect-screen settings",
                           "press sounds",
                           "expect-setting sounds off",
                           "back",
                           "wait 0.3",
                           "expect-screen pause",
                           "press home",
                           "wait 1",
                           "expect-screen home",
                           "press play",
                           "wait 3",
                           "expect-screen gameplay",
                           "expect-setting sounds off",
                           "dump-board " + after,
                           "quit"},
                          "pause");
    // The dumps mean something only if the script ran to its end, hence the assert before they are
    // read.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Only ids, grid places and locations are compared. Other fields of the dump, such as a
    // running time, may differ.
    EXPECT_EQ(TilePlaces(ReadTextFile(before)), TilePlaces(ReadTextFile(after)));
    // Every cue played on the way (deal, selections, the match, clicks, popups, music) has its file.
    EXPECT_EQ(run.errors.find("Missing sound"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Missing music"), std::string::npos) << run.errors;
}

TEST(PolishE2ETest, EveryCueTheGamePlaysHasItsFile) {
    // Cues of moments the run above does not reach: power-ups, fireworks, the end of a board.
    const char* const cues[] = {"sfx/power_up_hint",   "sfx/power_up_undo",  "sfx/power_up_shuffle",
                                "sfx/power_up_bomb",   "sfx/shuffle_wind",   "sfx/shuffle",
                                "sfx/firework_launch", "sfx/firework_burst", "sfx/win",
                                "sfx/no_moves",        "sfx/reward",         "sfx/tap_blocked_tile",
                                "sfx/gameplay_exit",   "sfx/splash_to_home", "sfx/home_enter",
                                "ui/toggle",           "ui/popup_close"};
    FakeClock clock;
    Assets assets(MAHJONG_CONTENT_DIR);
    Audio audio(assets, clock);
    audio.Init(false);
    // Capturing starts after Init, so the lines counted below come from the Play calls alone.
    ScopedLogCapture capture;
    for (const char* cue : cues)
        audio.Play({cue, 0, 1});
    // The message after the macro is built only when the expectation fails, so front() is not
    // reached on an empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST(PolishE2ETest, ThemeChoicesMadeOnTheThemesScreenAreKeptForTheNextLaunch) {
    TempFolder folder;
    GameRun run = RunGame(folder,
                          {"wait 5", "press themes", "wait 0.5", "expect-screen themes", "press theme_face_1",
                           "press backgrounds_tab", "wait 0.3", "press theme_background_3", "wait 0.5",
                           "back", "wait 0.3", "expect-screen home", "quit"},
                          "themes");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The binary has exited by now. The harness starts a second game in this process on the data
    // folder that run left behind, so the ids below come from disk.
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForLoaded());
    EXPECT_EQ(h.game->Themes().TilesFaceId(), 1);
    EXPECT_EQ(h.game->Themes().BackgroundId(), 3);
    // The board is drawn from the chosen set.
    ASSERT_TRUE(h.WaitForBoard());
    // Tile assets are keyed by the face id as text, so face 1 is looked up as "1".
    EXPECT_TRUE(h.game->Themes().TileAssets.count("1"));
}

TEST(PolishE2ETest, TheBackKeyPausesABoardClosesPopupsAndLeadsHome) {
    TempFolder folder;
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForBoard());
    UISystem& ui = h.game->Core().uiSystem;
    // With no current state this yields "none", so a comparison fails with a readable name instead
    // of following a null pointer.
    auto current = [&ui] { return ui.currentState() ? ui.currentState()->Name() : std::string("none"); };
    // Sends the key and steps one frame before reading the state, so each expectation below sees
    // the screen the key led to.
    auto back = [&] {
        h.game->OnBackKey();
        h.engine.StepFrame();
        return current();
    };
    EXPECT_EQ(back(), "pause");
    EXPECT_EQ(back(), "gameplay");
    // This third press leaves the pause popup open, which is where the themes button below is
    // pressed.
    EXPECT_EQ(back(), "pause");
    ASSERT_TRUE(h.Press("themes"));
    EXPECT_EQ(current(), "themes");
    EXPECT_EQ(back(), "pause") << "themes opened from the pause popup go back to it";
    ASSERT_TRUE(h.Press("resume"));
    EXPECT_EQ(current(), "gameplay");
    EXPECT_TRUE(h.game->BoardShown());

    h.game->Flow().Debug_WinGame();
    // The win screen comes some frames after the win itself. The limit of 600 frames turns a
    // screen that does not come into a failure instead of an endless loop.
    for (int i = 0; i < 600 && current() != "win"; ++i)
        h.engine.StepFrame();
    ASSERT_EQ(current(), "win");
    EXPECT_EQ(back(), "home") << "the win screen has nothing beneath it";
    EXPECT_EQ(back(), "generic_popup") << "home asks before quitting";
    EXPECT_EQ(back(), "home");
}

// Every labelled button on screen: its text against its face.
void ExpectReadableButtons(const Node& node, const std::string& screen) {
    // A hidden node hides its whole subtree, so its children are not visited either.
    if (!node.Visible()) return;
    if (const auto* button = dynamic_cast<const UIButton*>(&node)) {
        const auto& label = button->Label();
        const auto& face = button->Background();
        if (label && face && face->Visible() && face->GetSprite() && !label->Text().empty()) {
            // The ratio is taken between opaque colours, so both copies get alpha 1. The test of
            // the plate's real alpha therefore asks the face again: at 0.5 or less, what lies
            // behind shows through and the plate colour alone says little about legibility.
            Color text = label->GetColor(), plate = face->GetColor();
            text.a = plate.a = 1;
            if (face->GetColor().a > 0.5f) {
                // 4.5 to 1 is the WCAG AA minimum for text of normal size.
                EXPECT_GE(ContrastRatio(text, plate), 4.5f)
                    << screen << ": \"" << label->Text() << "\" on button " << button->Name();
            }
        }
    }
    for (const auto& child : node.Children())
        ExpectReadableButtons(*child, screen);
}

TEST(PolishE2ETest, TextsOnColouredButtonsReadAtFourAndAHalfToOne) {
    TempFolder folder;
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForLoaded());
    // One reference to the root of the UI tree serves all the walks. Each walk sees whatever is
    // visible at that moment, which is why the screens are opened in turn.
    const Node& ui = h.engine.GetScene().Ui();
    ExpectReadableButtons(ui, "home");
    ASSERT_TRUE(h.WaitForBoard());
    ExpectReadableButtons(ui, "gameplay");
    ASSERT_TRUE(h.Press("pause"));
    h.Seconds(0.5);
    ExpectReadableButtons(ui, "pause");
    ASSERT_TRUE(h.Press("settings"));
    ExpectReadableButtons(ui, "settings");
    // Back from settings returns to the pause popup, whose themes button is pressed next.
    h.game->OnBackKey();
    h.engine.StepFrame();
    ASSERT_TRUE(h.Press("themes"));
    h.Seconds(0.5);
    ExpectReadableButtons(ui, "themes");
    // The palette's button colours with the text each takes.
    for (Color c : {ShellColors::Green, ShellColors::Red, ShellColors::Teal, ShellColors::Sky,
                    ShellColors::Gold, ShellColors::Cream})
        EXPECT_GE(ContrastRatio(ReadableTextOn(c), c), 4.5f);
    EXPECT_GE(ContrastRatio(Color::Rgb8(255, 250, 236), ShellColors::MessagePlate), 4.5f);
}

}  // namespace
}  // namespace mahjong::testing
