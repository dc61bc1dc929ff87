// The game as a player sees it: screenshots of the headless game, and the game binary run
// through its script commands on a data folder that a second run continues from.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "tests/e2e/GameHarness.h"

namespace mahjong::testing {
namespace {

// Judges the game by its pixels, its state and the results of whole runs. Some tests build a
// GameHarness on the fixture's folder, deal a board, save screenshots and load them back as RGBA
// buffers, where small squares around a tile's screen position are averaged or compared. Others
// hand script lines to RunGame and check the exit code, the error text or the picture the run
// left. The last two send taps and presses to the in-process game and read its variables. Pixel
// lookup does no bounds check, so callers must stay inside the picture.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// A file that cannot be loaded gives a 0 by 0 image with no pixels, so a test has to check the
// size before it looks up a pixel.
Image LoadPng(const std::string& path) {
    Image image;
    std::optional<mahjong::Image> loaded = mahjong::Image::LoadFile(path);
    if (!loaded) return image;
    image.w = loaded->Width();
    image.h = loaded->Height();
    // Four bytes a pixel: a 540 by 960 screenshot takes 2,073,600 bytes. The copy reads that many
    // from the loaded image.
    image.rgba.resize(static_cast<size_t>(image.w) * image.h * 4);
    std::memcpy(image.rgba.data(), loaded->Data(), image.rgba.size());
    return image;
}

// Mean difference per colour channel over a square around a pixel.
double RegionDifference(const Image& a, const Image& b, Vec2 center, int half) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(center.y) - half; y <= static_cast<int>(center.y) + half; ++y)
        for (int x = static_cast<int>(center.x) - half; x <= static_cast<int>(center.x) + half; ++x) {
            // Pixels off the edge are left out of both sum and count, so they don't dilute the
            // mean. Only the first image's size is tested; the second must have the same size.
            if (x < 0 || y < 0 || x >= a.w || y >= a.h) continue;
            for (int c = 0; c < 3; ++c)
                sum += std::abs(static_cast<int>(a.At(x, y)[c]) - static_cast<int>(b.At(x, y)[c]));
            n += 3;
        }
    // A square wholly outside the picture counts no pixels and yields 0, the same as no
    // difference.
    return n ? sum / n : 0;
}

// Mean colour over a square around a pixel.
Color RegionColor(const Image& image, Vec2 center, int half) {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(center.y) - half; y <= static_cast<int>(center.y) + half; ++y)
        for (int x = static_cast<int>(center.x) - half; x <= static_cast<int>(center.x) + half; ++x) {
            // Nothing is clipped here, unlike in RegionDifference: the whole square must lie
            // inside the image.
            for (int c = 0; c < 3; ++c)
                sum[c] += image.At(x, y)[c];
            ++n;
        }
    // The 0 to 255 means are scaled to the 0 to 1 range of Color.
    return {static_cast<float>(sum[0] / n / 255), static_cast<float>(sum[1] / n / 255),
            static_cast<float>(sum[2] / n / 255)};
}

// Half the on-screen width of a tile's face, in pixels, less a margin.
int FaceHalfSize(GameHarness& h, const UIView_Tile& view) {
    float tileWorld = TileGeometry::Width * view.LossyScale().x;
    float pixels = tileWorld * h.engine.GetScene().WorldCamera().PixelsPerUnit();
    // With 0.3 of the width on each side, a tile 50 pixels wide gives 15, a square 31 pixels
    // across that stays within the face. The floor of 2 keeps at least 5 by 5 pixels for tiny
    // tiles.
    return std::max(2, static_cast<int>(pixels * 0.3f));
}

class GameBoardE2ETest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture and so its own folder. Harnesses are locals of the test body
    // and are gone before the folder is.
    TempFolder folder;
};

TEST_F(GameBoardE2ETest, TilesAreDrawnWhereTheLayoutPutsThem) {
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForBoard());
    std::string withTiles = folder.File("tiles.png"), background = folder.File("background.png");
    ASSERT_TRUE(h.engine.Screenshot(withTiles));
    // No frame is stepped between the two screenshots, so hiding the container is the only change
    // the test makes and any difference comes from the tiles.
    h.View().TilesContainer()->SetVisible(false);
    ASSERT_TRUE(h.engine.Screenshot(background));
    h.View().TilesContainer()->SetVisible(true);
    Image a = LoadPng(withTiles), b = LoadPng(background);
    ASSERT_EQ(a.w, 540);
    ASSERT_EQ(b.h, 960);

    int checked = 0;
    for (TileData* tile : h.Data().BoardTiles()) {
        UIView_Tile* view = h.TileView(tile->ID());
        auto at = h.View().TileScreenPosition(tile->ID());
        ASSERT_TRUE(view && at);
        EXPECT_GT(at->x, 0);
        EXPECT_LT(at->x, 540);
        EXPECT_GT(at->y, 0);
        EXPECT_LT(at->y, 960);
        // The scale is 0 to 255 per channel; 25 asks for a clear change at every tile's position,
        // while the empty corner below must stay under 2.
        EXPECT_GT(RegionDifference(a, b, *at, FaceHalfSize(h, *view)), 25) << "tile " << tile->ID();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // Away from the board only the background shows.
    EXPECT_LT(RegionDifference(a, b, {20, 940}, 10), 2);
}

TEST_F(GameBoardE2ETest, AFaceDownMemoryTileShowsItsBack) {
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForBoard());
    // A memory tile lies face down; which tiles get the effect is left to chance in a deal,
    // so one is made here.
    TileData* memory = nullptr;
    // The last tile with a free top wins. A tile covered by another would not show its face to the
    // screenshot.
    for (TileData* tile : h.Data().BoardTiles())
        if (tile->TopFree()) memory = tile;
    ASSERT_TRUE(memory);
    ASSERT_TRUE(h.engine.Screenshot(folder.File("up.png")));
    memory->SetEffectType(TileEffect::Memory);
    ASSERT_FALSE(memory->IsFaceUp());
    // Game time has to pass between the change of effect and the second screenshot, so that the
    // view can follow the data.
    h.Seconds(0.3);
    ASSERT_TRUE(h.engine.Screenshot(folder.File("down.png")));
    Vec2 at = *h.View().TileScreenPosition(memory->ID());
    int half = FaceHalfSize(h, *h.TileView(memory->ID()));
    Image down = LoadPng(folder.File("down.png")), up = LoadPng(folder.File("up.png"));
    EXPECT_GT(RegionDifference(down, up, at, half), 30);
    Color back = RegionColor(down, at, half);
    EXPECT_GT(back.g, back.r + 0.1f) << "the classic back is green";
}

TEST_F(GameBoardE2ETest, TheBinaryPlaysAScriptAndASecondRunContinues) {
    std::string shot = folder.File("played.png");
    // The four runs share the folder's "data", so their order matters: two hints take 12 tiles to
    // 8, and the later runs start from those 8. The names only keep the script and error files
    // apart.
    GameRun first = RunGame(
        folder,
        {"# the first level: twelve tiles", "wait 5", "press play", "wait 2", "expect-tiles-left 12",
         "play-hint", "wait 1", "play-hint", "wait 1", "expect-tiles-left 8", "screenshot " + shot, "quit"},
        "first");
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_TRUE(std::filesystem::exists(shot));

    GameRun second = RunGame(
        folder, {"wait 5", "press play", "wait 2", "expect-tiles-left 8", "tap-tile 0", "wait 1", "quit"},
        "second");
    EXPECT_EQ(second.exitCode, 0) << second.errors;

    // The count is still 8, which also shows that the single tap of the second run removed
    // nothing. A failed expectation ends the run with code 1, without a quit line.
    GameRun failed = RunGame(folder, {"wait 5", "press play", "wait 2", "expect-tiles-left 3"}, "failed");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.errors.find("expected 3 tiles left, found 8"), std::string::npos) << failed.errors;

    // An unknown command is told apart from a failed one by its exit code: 2 instead of 1.
    GameRun unknown = RunGame(folder, {"wait 1", "fly-to-moon"}, "unknown");
    EXPECT_EQ(unknown.exitCode, 2);
    GameRun badTile = RunGame(folder, {"wait 5", "press play", "wait 2", "tap-tile 999"}, "bad_tile");
    EXPECT_EQ(badTile.exitCode, 1) << "a tile that is not on screen";
}

// The win screen's tap-anywhere area must not cover the backdrop with a white sheet.
TEST_F(GameBoardE2ETest, TheWinScreenShowsTheBackdropBehindItsViews) {
    std::string shot = folder.File("win.png");
    std::vector<std::string> lines = {"wait 5", "press play", "wait 2"};
    // Six hints of one pair each clear the 12 tiles of the first level.
    for (int i = 0; i < 6; ++i) {
        lines.push_back("play-hint");
        lines.push_back("wait 1");
    }
    for (const std::string& line :
         {std::string("wait 3"), std::string("expect-screen win"), "screenshot " + shot, std::string("quit")})
        lines.push_back(line);
    GameRun run = RunGame(folder, lines, "win");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Image image = LoadPng(shot);
    ASSERT_GT(image.w, 0);
    // A strip along the left edge, clear of the ribbon, the quote and the buttons.
    int white = 0, all = 0;
    // At a height of 960 the strip covers rows 288 to 671 and 40 columns, 15,360 pixels, of which
    // fewer than 3,840 may be white.
    for (int y = image.h * 3 / 10; y < image.h * 7 / 10; ++y)
        for (int x = 0; x < 40; ++x, ++all) {
            const uint8_t* p = image.At(x, y);
            white += p[0] > 245 && p[1] > 245 && p[2] > 245;
        }
    EXPECT_LT(white, all / 4) << white << " of " << all << " pixels are white";
}

TEST_F(GameBoardE2ETest, TapsOnTilesSelectAndMatchThroughTheInputPath) {
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForBoard());
    ScriptRunner runner;
    h.game->RegisterScriptCommands(runner);
    int left = h.Data().TilesLeft();
    auto pairs = h.Data().AllCombinations();
    ASSERT_FALSE(pairs.empty());
    int32_t first = pairs.front()[0]->ID(), second = pairs.front()[1]->ID();
    std::stringstream script;
    // The short wait lets the frames run that carry the tap through the input path before the
    // selection is read.
    script << "tap-tile " << first << "\nwait 0.2\n";
    std::stringstream errors;
    ASSERT_EQ(runner.Run(script, errors), 0) << errors.str();
    EXPECT_EQ(h.game->Core().selectedTileIdVariable.Value(), first);
    EXPECT_TRUE(h.View().SelectionOverlay().IsAttached());
    std::stringstream more;
    more << "wait 0.4\ntap-tile " << second << "\nwait 1\n";
    ASSERT_EQ(runner.Run(more, errors), 0) << errors.str();
    EXPECT_EQ(h.Data().TilesLeft(), left - 2);
    // An id of -1 means that no tile is selected; 0 is a valid tile id.
    EXPECT_EQ(h.game->Core().selectedTileIdVariable.Value(), -1);
    EXPECT_FALSE(h.View().SelectionOverlay().IsAttached());

    // A blocked tile wobbles and says why.
    for (TileData* tile : h.Data().BoardTiles()) {
        if (tile->IsInteractable()) continue;
        std::stringstream tap;
        // There is no wait after this tap, since the wobble must still be running when it is
        // checked.
        tap << "tap-tile " << tile->ID() << "\n";
        ASSERT_EQ(runner.Run(tap, errors), 0) << errors.str();
        EXPECT_TRUE(h.TileView(tile->ID())->IsMovingOrShaking());
        break;
    }
}

TEST_F(GameBoardE2ETest, WhileABlockerProcessRunsNoButtonAnswers) {
    GameHarness h(folder.Path() / "data");
    ASSERT_TRUE(h.WaitForBoard());
    int restarts = 0;
    // The handle must stay in scope for the whole test, because the subscription ends with it.
    Subscription sub1 = h.game->Core().onGameRestartedEvent.SubscribeScoped([&] { ++restarts; });
    InputsHandler& inputs = h.game->Core().inputsHandler;

    // The first level hides the power-ups bar; the restart button stands for every button.
    inputs.AddBlockerProcess(BlockerProcesses::UseFireworkPowerUp);
    // Press returns true once it has found the button and sent the press, so this shows the button
    // was reachable; the unchanged counter shows that it did not answer.
    ASSERT_TRUE(h.Press("restart"));
    EXPECT_EQ(restarts, 0);

    // The same press counts once the blocker is gone, which rules out a button that never worked.
    inputs.RemoveBlockerProcess(BlockerProcesses::UseFireworkPowerUp);
    ASSERT_TRUE(h.Press("restart"));
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace mahjong::testing
