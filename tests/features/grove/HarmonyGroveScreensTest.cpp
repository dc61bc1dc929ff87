// The grove's views without a window: the growth curves, the reveal of a picture by its
// growth map, the spend button's hold and tap sequences and its hint bubble, the win
// screen's bar.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "app/core/FrameUpdaters.h"
#include "app/remote/RemoteConfigSystem.h"
#include "base/Clock.h"
#include "features/grove/HarmonyGroveScreens.h"
#include "tests/app/FakeRemoteConfig.h"

namespace mahjong::testing {
namespace {

// Checks the grove's growth curves, erosion compositing, tile spending and progress fill by
// calling them directly, with no window. The picture tests read the shipped image files and
// compare pixel rows, so a change to the art can fail them as well as a change to the code. The
// spender tests share a fixture that wires a real grove handler to the spender. They set the
// configuration and tile balance first, then drive Press, Update and Release by hand, and read the
// outcome from the batches sent, the tiles left and the recorded callbacks.
TEST(GroveCurves, PiecewiseThroughThePointsAndFlatOutside) {
    struct Case {
        float u, main, terrain;
    };
    // Inputs below 0 and above 1 must give the end values. The 0.025 case proves a bend before
    // 0.5: a straight line from 0.1 to 0.35 would give 0.1125 there, not 0.15.
    for (const Case& c :
         {Case{-1, 0.1f, 0.48f}, Case{0, 0.1f, 0.48f}, Case{0.025f, 0.15f, 0.5f}, Case{0.5f, 0.35f, 0.63f},
          Case{0.85f, 0.45f, 0.74f}, Case{1, 0.6f, 0.9f}, Case{2, 0.6f, 0.9f}}) {
        EXPECT_NEAR(HarmonyGroveErosionMain(c.u), c.main, 1e-5f) << c.u;
        EXPECT_NEAR(HarmonyGroveErosionTerrain(c.u), c.terrain, 1e-5f) << c.u;
    }
}

// Growth is judged by which rows of the composed picture still hold a visible pixel. A larger
// threshold from the main curve reveals more, and the lowest rows must appear before the highest.
TEST(GroveReveal, ShippedPicturesGrowFromTheGroundUp) {
    const std::string dir = std::string(MAHJONG_CONTENT_DIR) + "/art/grove/textures/";
    std::optional<Image> picture = Image::LoadFile(dir + "tea_house.png");
    std::optional<Image> erosion = Image::LoadFile(dir + "tea_house_erosion.png");
    ASSERT_TRUE(picture && erosion);
    ASSERT_EQ(picture->Width(), erosion->Width());
    // Finds the first and last row with at least one pixel that is not fully transparent. One such
    // pixel settles a row, hence the break; a fully transparent picture gives -1 for both.
    const auto opaqueRows = [](const Image& image) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.Pixel(x, y).a > 0) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        return std::pair{top, bottom};
    };
    const auto [top, bottom] = opaqueRows(*picture);
    // Halfway through growth the curve gives a threshold of 0.35.
    const Image half = ComposeErosion(*picture, *erosion, HarmonyGroveErosionMain(0.5f));
    const auto [halfTop, halfBottom] = opaqueRows(half);
    // Rows count downwards, so a larger top row means a lower picture. If the full picture spans
    // rows 40 to 240, the half-grown one must begin below row 90.
    EXPECT_GT(halfTop, top + (bottom - top) / 4) << "the top is not grown yet";
    EXPECT_GE(halfBottom, bottom - 2) << "the ground is";
    EXPECT_TRUE(ComposeErosion(*picture, *erosion, 0).Pixel(picture->Width() / 2, bottom).a == 0);
    const Image whole = ComposeErosion(*picture, *erosion, HarmonyGroveErosionMain(1));
    // The end threshold of 0.6 must bring back the full extent exactly, or a finished building
    // would stay clipped.
    EXPECT_EQ(opaqueRows(whole), std::pair(top, bottom));
}

// The area pictures are drawn stretched edge to edge, so what meets at a seam must look like
// one picture: opaque edge rows, the two rows at the cut as close as neighbouring rows inside
// a picture, and no shade along the cut (paths and the stream may cross it anywhere, so a
// shade is told by most columns turning darker there).
TEST(GroveTerrain, ShippedAreasJoinWithoutASeam) {
    const std::string dir = std::string(MAHJONG_CONTENT_DIR) + "/art/grove/areas/";
    const auto grey = [](const Image& image, int x, int y) {
        const Rgba8 p = image.Pixel(x, y);
        return (p.r + p.g + p.b) / 3.0;
    };
    // Averages the absolute colour difference between two rows over the pixels and three channels,
    // giving 0 for equal rows and at most 255. It uses the first picture's width for both, so the
    // widths must match.
    const auto rowStep = [](const Image& a, int ya, const Image& b, int yb) {
        double sum = 0;
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba8 p = a.Pixel(x, ya), q = b.Pixel(x, yb);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
        return sum / (3.0 * a.Width());
    };
    // Three areas stacked on each other have two seams: 1 with 2, and 2 with 3.
    for (int lower = 1; lower < 3; ++lower) {
        SCOPED_TRACE(fmt::format("areas {} and {}", lower, lower + 1));
        // The upper area's picture ends where the lower one's begins (rows run downwards).
        std::optional<Image> above = Image::LoadFile(fmt::format("{}area_{}.png", dir, lower + 1));
        std::optional<Image> below = Image::LoadFile(fmt::format("{}area_{}.png", dir, lower));
        ASSERT_TRUE(above && below);
        ASSERT_EQ(above->Width(), below->Width());
        const int last = above->Height() - 1;
        for (int x = 0; x < above->Width(); ++x) {
            ASSERT_EQ(above->Pixel(x, last).a, 255) << x;
            ASSERT_EQ(below->Pixel(x, 0).a, 255) << x;
        }
        // The largest step between neighbouring rows near the cut, 23 pairs on each side, sets how
        // much change is normal for this art.
        double inside = 0;
        for (int y = 1; y < 24; ++y)
            inside = std::max(
                {inside, rowStep(*above, last - y, *above, last - y + 1), rowStep(*below, y - 1, *below, y)});
        // The limit scales with the art: an inside step of 4 allows 7 at the cut. The added 1
        // leaves room for rounding where the pictures are almost flat.
        EXPECT_LE(rowStep(*above, last, *below, 0), inside * 1.5 + 1) << "the cut shows";
        int darker = 0;
        for (int x = 0; x < above->Width(); ++x) {
            // Each column compares the 8 rows next to the cut with rows 24 to 39 on both sides.
            // The rows between are left out, so a soft shade does not blur into the reference.
            // Both pictures need at least 40 rows.
            double near = 0, away = 0;
            for (int y = 0; y < 8; ++y)
                near += grey(*above, x, last - y) + grey(*below, x, y);
            for (int y = 24; y < 40; ++y)
                away += grey(*above, x, last - y) + grey(*below, x, y);
            // The sums hold 16 and 32 samples, hence the divisors. A column counts only when it is
            // more than 3 grey levels darker near the cut.
            darker += near / 16 < away / 32 - 3 ? 1 : 0;
        }
        EXPECT_LT(darker, above->Width() / 2) << "a shade along the cut";
    }
}

// Members are built in the order declared and each refers to earlier ones, so the spender comes
// last and is destroyed first. Moving a declaration up can leave a reference to something not yet
// built.
class SpenderTest : public ::testing::Test {
protected:
    FakeClock clock;
    Dispatcher dispatcher;
    FrameUpdaters updaters;
    FakeRemoteConfig remote{dispatcher};
    RemoteConfigSystem system{remote, clock, updaters};
    HarmonyGroveConfigVariable_Configurable config{dispatcher, system, ConfigKeys::HarmonyGrove};
    HarmonyGroveFlowConfigVariable_Configurable flow{dispatcher, system, ConfigKeys::HarmonyGroveFlow};
    IntVariable playerLevel{dispatcher, "level", 3};
    HarmonyGroveHandler grove{dispatcher, config, flow, playerLevel, {{1, {"a", "b"}}}};
    HarmonyGroveSpender spender{grove};
    std::vector<std::string> actions;
    int allSpent = 0;
    int blocked = 0;

    // Sets up one spending scene. Only the requirement of expansion "a" varies; "b" costs 100000,
    // far more than these tests hand out.
    void Configure(int required, int tiles, bool tap) {
        HarmonyGroveConfig c;
        c.enabled = true;
        c.tiles_required_for_upgrade = {1};
        c.expansions = {{"a", required, false, {}}, {"b", 100000, false, {}}};
        config.Value(c);
        HarmonyGroveFlowConfig f;
        f.button_mode_is_tap = tap;
        flow.Value(f);
        // Tiles are added before the links are connected, so the recorded actions hold nothing
        // from this setup step.
        grove.AddTiles(tiles);
        HarmonyGroveHandler::Links links;
        links.sendGroveAction = [this](const std::string& a, bool) { actions.push_back(a); };
        links.sendFtue = [this](const std::string& s) { actions.push_back("ftue " + s); };
        grove.Connect(std::move(links));
        spender.onAllTilesSpent = [this] { ++allSpent; };
        spender.blockInput = [this](bool on) { blocked += on ? 1 : -1; };
    }
    // Runs whole frames of 1/60 second. The small tolerance stops float drift from adding a frame:
    // 0.5 seconds gives 30 updates, not 31.
    void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60)
            spender.Update(1.0f / 60);
    }
};

TEST_F(SpenderTest, HoldingAcceleratesAndNeverGivesMoreThanOwned) {
    Configure(5000, 60, false);
    spender.Press();
    Frames(0.5f);
    EXPECT_TRUE(spender.Holding());
    // The 14 batches add up to 35 of the 60 tiles. The copy needs at least 14 entries, so a slower
    // spender would read past the end here.
    const std::vector<int> first(spender.Sent().begin(), spender.Sent().begin() + 14);
    EXPECT_EQ(first, (std::vector<int>{1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4}));
    Frames(1.0f);
    int sum = 0;
    for (int n : spender.Sent())
        sum += n;
    // The requirement of 5000 is far above 60, so the balance is what stops the spending. The last
    // batch must shrink to whatever is left.
    EXPECT_EQ(sum, 60) << "cut to the tiles owned";
    EXPECT_FALSE(spender.Spending()) << "nothing left to give";
    EXPECT_EQ(grove.PlayerTiles(), 0);
    EXPECT_EQ(allSpent, 1);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "ftue hold_hg_button"), actions.end());
    spender.Release();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "hold_button_tapped"), 0) << "a hold is no click";
}

// One press gives the whole balance without being held. Batches are 10 tiles for small balances,
// with a smaller last one (25 gives 10, 10, 5), and grow for large ones: 2000 goes in 50 batches
// of 40.
TEST_F(SpenderTest, TapModeGivesEverythingInSteps) {
    struct Case {
        int tiles;
        std::vector<int> steps;
    };
    for (const Case& c :
         {Case{120, std::vector<int>(12, 10)}, Case{2000, std::vector<int>(50, 40)}, Case{25, {10, 10, 5}}}) {
        SetUp();
        // Each case gets its own handler and spender, so tiles and sent batches do not carry over.
        // The configuration variables are still the fixture's.
        HarmonyGroveHandler fresh{dispatcher, config, flow, playerLevel, {{1, {"a", "b"}}}};
        HarmonyGroveSpender tapper{fresh};
        HarmonyGroveConfig cfg;
        cfg.enabled = true;
        // The requirement exceeds the largest balance of 2000, so no batch is cut by a completed
        // expansion.
        cfg.expansions = {{"a", 100000, false, {}}};
        config.Value(cfg);
        HarmonyGroveFlowConfig f;
        f.button_mode_is_tap = true;
        flow.Value(f);
        fresh.AddTiles(c.tiles);
        int blocks = 0;
        tapper.blockInput = [&](bool on) { blocks += on ? 1 : -1; };
        tapper.Press();
        EXPECT_EQ(blocks, 1);
        // Ten seconds of frames is enough for each case to finish. Input must come back from these
        // updates alone, before Release is called.
        for (int i = 0; i < 600; ++i)
            tapper.Update(1.0f / 60);
        EXPECT_EQ(tapper.Sent(), c.steps) << c.tiles;
        EXPECT_EQ(fresh.PlayerTiles(), 0);
        EXPECT_EQ(blocks, 0) << "input is given back";
        tapper.Release();
        EXPECT_FALSE(tapper.BubbleShown()) << "never in tap mode";
    }
}

TEST_F(SpenderTest, TheHintBubbleAsksANewPlayerAtOnceOthersOnTheSecondClick) {
    Configure(5000, 100, false);
    // No Update runs between Press and Release, so each pair is a click of no length. The first
    // click shows the bubble, the second does not, and the third shows it again.
    spender.Press();
    spender.Release();
    EXPECT_TRUE(spender.BubbleShown()) << "never spent: the first click";
    spender.Press();  // spending starts: the bubble goes
    EXPECT_FALSE(spender.BubbleShown());
    spender.Release();
    EXPECT_FALSE(spender.BubbleShown());
    spender.Press();
    spender.Release();
    EXPECT_TRUE(spender.BubbleShown()) << "the second click since";
}

// 40 tiles are already in the expansion when its requirement drops from 50 to 30. Press completes
// it without sending a batch and returns the surplus 10, so the 40 tiles left become 50.
TEST_F(SpenderTest, ALoweredRequirementCompletesOnPress) {
    Configure(50, 80, false);
    grove.SpendTiles(40);
    HarmonyGroveConfig lowered = config.Value();
    lowered.expansions[0].tiles_required = 30;
    config.Value(lowered);
    spender.Press();
    EXPECT_TRUE(grove.IsExpansionCompleted("a"));
    EXPECT_EQ(grove.PlayerTiles(), 50);
    EXPECT_TRUE(spender.Sent().empty());
}

TEST(GroveTilesBar, FillStartsAtAnEighthAndFillsAtTheThreshold) {
    // The bar never looks empty: the fill is 0.11 plus 0.89 times the share reached, so 50 of 100
    // gives 0.555. Amounts above the threshold stay at 1.
    EXPECT_FLOAT_EQ(UIView_HarmonyGroveProgress::Fill(0, 100), 0.11f);
    EXPECT_FLOAT_EQ(UIView_HarmonyGroveProgress::Fill(50, 100), 0.555f);
    EXPECT_FLOAT_EQ(UIView_HarmonyGroveProgress::Fill(100, 100), 1.0f);
    EXPECT_FLOAT_EQ(UIView_HarmonyGroveProgress::Fill(300, 100), 1.0f);
}

}  // namespace
}  // namespace mahjong::testing
