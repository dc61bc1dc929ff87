/*
 * Draws small scenes with a headless engine, reads the pixels back and checks colours and the
 * extent of what is lit. The fixture starts the engine, a test adds nodes and calls Render, and
 * the helpers then look at the frame that Render stored, so any change to the scene needs another
 * Render before it can be checked. Other tests follow a texture's pixels from file to renderer,
 * compare two ways of reading PNG files, and run scripts whose taps and waits go through the
 * engine's own input and loop.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {
namespace {

struct Rgba {
    int r, g, b, a;
};

// A headless 100 x 100 engine whose world camera maps one unit to one pixel, the origin at
// the centre of the screen.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : engine(Options()) {}
    static EngineOptions Options() {
        EngineOptions o;
        o.headless = true;
        o.width = 100;
        o.height = 100;
        o.contentRoot = MAHJONG_CONTENT_DIR;
        return o;
    }
    void SetUp() override {
        // Has to come before the renderer is used. A fatal failure in SetUp makes googletest skip
        // the test body, so no test runs on an engine that did not start.
        ASSERT_TRUE(engine.Init());
        engine.GetScene().WorldCamera().SetOrthographicSize(50);
        // With a black background, lit pixels can only come from what a test has drawn.
        engine.GetRenderer().SetClearColor(Color::Black());
    }
    // The sprite is plain white, so the colour given here is the colour on screen.
    SpriteNode::Ptr Square(Color color, Vec2 size, Vec3 position) {
        auto n = SpriteNode::Create("square", WhiteSprite());
        n->SetSize(size);
        n->SetColor(color);
        n->SetLocalPosition(position);
        engine.GetScene().World().AddChild(n);
        return n;
    }
    void Render() {
        engine.GetRenderer().Render(engine.GetScene(), false);
        frame = engine.GetRenderer().ReadPixels();
        // A failed assertion returns from this helper only; the calling test goes on with an empty
        // frame.
        ASSERT_FALSE(frame.Empty());
    }
    Rgba At(int x, int y) const {
        const Rgba8 p = frame.Pixel(x, y);
        return {p.r, p.g, p.b, p.a};
    }
    // Leftmost and rightmost lit columns along a row, and topmost and lowest along a column.
    std::pair<int, int> LitSpanX(int y) const {
        // A pixel counts as lit when a channel is above 128, so red at half alpha over black,
        // which gives 128, does not. Both ends are inclusive, gaps between them are not noticed,
        // and a row without lit pixels gives -1, -1.
        int lo = -1, hi = -1;
        for (int x = 0; x < frame.Width(); ++x)
            if (At(x, y).r > 128 || At(x, y).g > 128 || At(x, y).b > 128) {
                if (lo < 0) lo = x;
                hi = x;
            }
        return {lo, hi};
    }
    std::pair<int, int> LitSpanY(int x) const {
        int lo = -1, hi = -1;
        for (int y = 0; y < frame.Height(); ++y)
            if (At(x, y).r > 128 || At(x, y).g > 128 || At(x, y).b > 128) {
                if (lo < 0) lo = y;
                hi = y;
            }
        return {lo, hi};
    }
    Engine engine;
    Image frame;
};

// The default tolerance absorbs rounding in blending; tests that need identical pixels pass 0.
void ExpectColour(Rgba c, int r, int g, int b, int tolerance = 3) {
    EXPECT_NEAR(c.r, r, tolerance);
    EXPECT_NEAR(c.g, g, tolerance);
    EXPECT_NEAR(c.b, b, tolerance);
}

TEST_F(RenderTest, SpritesLandWhereTheCameraPutsThem) {
    Square({1, 0, 0, 1}, {20, 10}, {20, 30, 0});  // world (10..30, 25..35) -> pixels x 60..80, y 15..25
    Render();
    ExpectColour(At(70, 20), 255, 0, 0);
    // One pixel inside the top left corner, where an error of two pixels in position would show.
    ExpectColour(At(61, 16), 255, 0, 0);
    ExpectColour(At(50, 50), 0, 0, 0);
    ExpectColour(At(70, 27), 0, 0, 0);
    // The end is inclusive: 60 to 79 are the 20 pixels of the sprite's width.
    EXPECT_EQ(LitSpanX(20), (std::pair<int, int>{60, 79}));
    EXPECT_EQ(LitSpanY(70), (std::pair<int, int>{15, 24}));
}

TEST_F(RenderTest, AlphaBlendsAndSortsByOrder) {
    auto top = Square({1, 0, 0, 1}, {40, 40}, {0, 0, 0});
    top->SetAlpha(0.5f);
    top->SetSortingOrder(1);
    // Red covers pixel columns 30 to 70 and blue 40 to 80, so the samples at 35, 55 and 75 see red
    // alone, both, and blue alone.
    Square({0, 0, 1, 1}, {40, 40}, {10, 0, 0});  // added later, but below by order
    Render();
    ExpectColour(At(55, 50), 128, 0, 127);  // half red over blue
    ExpectColour(At(35, 50), 128, 0, 0);    // half red over black
    ExpectColour(At(75, 50), 0, 0, 255);
    // Alpha of a parent multiplies down.
    auto parent = Node::Create("parent");
    parent->SetAlpha(0.5f);
    engine.GetScene().World().AddChild(parent);
    // The world already holds the parent, so a raw pointer is enough here. The alpha of 0.5 now
    // comes from the parent and the sprite's own is 1, which must give the same blend as before.
    top->SetParent(parent.get());
    top->SetAlpha(1);
    Render();
    ExpectColour(At(55, 50), 128, 0, 127);
}

TEST_F(RenderTest, RotatedSpritesCoverTheirProjectedShape) {
    auto bar = Square({0, 1, 0, 1}, {40, 10}, {0, 0, 0});
    bar->SetLocalRotation({0, 0, 90});  // now upright: 10 wide, 40 tall
    Render();
    EXPECT_EQ(LitSpanY(50), (std::pair<int, int>{30, 69}));
    EXPECT_EQ(LitSpanX(50), (std::pair<int, int>{45, 54}));
    bar->SetLocalRotation({0, 60, 0});  // turned about y: half its width on screen
    Render();
    // The width shrinks with the cosine of the angle: 40 * cos 60 = 20 pixels, columns 40 to 59.
    // The height stays 10.
    EXPECT_EQ(LitSpanX(50), (std::pair<int, int>{40, 59}));
    EXPECT_EQ(LitSpanY(50), (std::pair<int, int>{45, 54}));
    bar->SetLocalRotation({0, 0, 45});
    Render();
    auto diag = LitSpanX(50);  // the middle row of a 45-degree bar: about 10 / sin 45 wide
    // 10 / sin 45 is about 14.1. The 1 is added because both ends of the span count, and the
    // tolerance allows for the slanted edges.
    EXPECT_NEAR(diag.second - diag.first + 1, 14, 2);
}

TEST_F(RenderTest, ABackFaceShowsTheBackSpriteOrNothing) {
    auto card = Square({1, 1, 1, 1}, {20, 20}, {0, 0, 0});
    card->SetSprite(WhiteSprite());
    card->SetColor({1, 0, 0, 1});
    // Half a turn about y points the back of the card at the camera.
    card->SetLocalRotation({0, 180, 0});
    Render();
    ExpectColour(At(50, 50), 255, 0, 0);  // two-sided by default
    card->SetHideBackFace(true);
    Render();
    ExpectColour(At(50, 50), 0, 0, 0);
    // A back sprite is drawn even while hiding the back face is switched on, and it takes the same
    // tint.
    card->SetBackSprite(WhiteSprite());
    Render();
    ExpectColour(At(50, 50), 255, 0, 0);
}

TEST_F(RenderTest, NineSliceKeepsItsCorners) {
    // A 6 x 6 texture: a 2-pixel red border around a blue middle.
    Image s(6, 6);
    s.Fill({255, 0, 0, 255});
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            s.SetPixel(x, y, {0, 0, 255, 255});
    auto texture = std::make_shared<Texture>(s, "frame");
    // The four 2s are the border widths that must keep their size when the sprite is stretched.
    auto n = SpriteNode::Create("frame", Sprite{texture, {0, 0, 6, 6, {2, 2, 2, 2}}, "frame"});
    // On screen this covers columns 20 to 80 and rows 30 to 70.
    n->SetSize({60, 40});
    engine.GetScene().World().AddChild(n);
    Render();
    ExpectColour(At(21, 31), 255, 0, 0, 10);  // inside the 2-pixel border
    ExpectColour(At(50, 50), 0, 0, 255, 10);  // the stretched middle
    ExpectColour(At(50, 31), 255, 0, 0, 10);  // the top edge stays 2 pixels thick
    // This sample tells slicing from plain stretching: stretched, the top border would be 2 / 6 of
    // 40, about 13 pixels thick, and row 34 would still be red.
    ExpectColour(At(50, 34), 0, 0, 255, 10);
}

// An image file is decoded when first drawn and kept once: by the renderer. A new renderer
// (here the headless surface resized) decodes the file again.
TEST_F(RenderTest, FilePixelsAreKeptOnceAndDecodedAgainForANewRenderer) {
    auto sprite = engine.GetAssets().LoadSprite("backgrounds/background_2", "gameplay_background");
    ASSERT_TRUE(sprite && sprite->Valid());
    EXPECT_FALSE(sprite->texture->HoldsPixels()) << "nothing decoded before the first draw";
    EXPECT_EQ(sprite->texture->Width(), 1024) << "the size comes from the header";
    auto n = SpriteNode::Create("background", *sprite);
    n->SetSize({100, 100});
    engine.GetScene().World().AddChild(n);
    Render();
    const Rgba before = At(50, 50);
    // After the draw the renderer has the picture, so the texture must not keep a second copy in
    // memory.
    EXPECT_FALSE(sprite->texture->HoldsPixels());
    EXPECT_GT(sprite->texture->Width(), 0);
    // Resizing there and back replaces the renderer but ends at the original size, so the two
    // frames can be compared pixel by pixel.
    engine.SetScreenSize(120, 120);
    engine.SetScreenSize(100, 100);
    engine.GetScene().WorldCamera().SetOrthographicSize(50);
    Render();
    // No tolerance: the same file decoded twice has to give the same pixels.
    ExpectColour(At(50, 50), before.r, before.g, before.b, 0);
    EXPECT_FALSE(sprite->texture->HoldsPixels());
}

// A picture from a file that has gone undrawn for more than both a few frames and a second
// is let go by the renderer and decoded again when it comes back; pictures made in memory,
// and pictures still drawn however long a frame takes, stay.
TEST_F(RenderTest, PicturesNotDrawnForAWhileAreLetGoAndComeBackTheSame) {
    auto sprite = engine.GetAssets().LoadSprite("backgrounds/background_2", "gameplay_background");
    ASSERT_TRUE(sprite && sprite->Valid());
    auto picture = SpriteNode::Create("background", *sprite);
    picture->SetSize({100, 100});
    engine.GetScene().World().AddChild(picture);
    // The small square covers only the middle, pixels 45 to 55, so the sample at (20, 20) shows
    // the picture alone.
    auto square = Square(Color::White(), {10, 10}, {0, 0, 1});
    Render();
    const Rgba before = At(20, 20);
    ASSERT_TRUE(sprite->texture->Uploaded());
    ASSERT_TRUE(square->GetSprite()->texture->Uploaded());

    // A jump of five seconds stands for one very slow frame. The picture is drawn in that frame,
    // so the time alone must not drop it.
    engine.JumpClock(5);
    Render();
    EXPECT_TRUE(sprite->texture->Uploaded()) << "drawn in this frame, however long it took";

    picture->SetVisible(false);
    square->SetVisible(false);
    // Passes the frame limit three times over while the clock stands still, which tests that limit
    // on its own.
    for (long frame = 1; frame <= 3 * Renderer::kIdleFrames; ++frame)
        Render();
    EXPECT_TRUE(sprite->texture->Uploaded()) << "many frames, but within the second";
    // Now both limits are passed; the picture is let go in the render that follows, not by the
    // clock jump itself.
    engine.JumpClock(Renderer::kIdleSeconds + 0.1);
    Render();
    EXPECT_FALSE(sprite->texture->Uploaded());
    EXPECT_FALSE(sprite->texture->HoldsPixels());
    EXPECT_TRUE(square->GetSprite()->texture->Uploaded()) << "made in memory: nothing could make it again";

    // Drawing it once more loads it again and starts both counts anew for the opposite case:
    // plenty of time but few frames.
    picture->SetVisible(true);
    Render();
    picture->SetVisible(false);
    engine.JumpClock(10);
    // Exactly the limit of undrawn frames, which is not yet more than the limit, so the picture
    // has to stay.
    for (long frame = 1; frame <= Renderer::kIdleFrames; ++frame)
        Render();
    EXPECT_TRUE(sprite->texture->Uploaded()) << "seconds, but not yet past the frames";
    picture->SetVisible(true);
    Render();
    EXPECT_TRUE(sprite->texture->Uploaded());
    // The picture has been dropped and decoded again since the first sample, and must still match
    // it exactly.
    ExpectColour(At(20, 20), before.r, before.g, before.b, 0);
}

// Only the header is read at load: a file that is no PNG is refused then, one whose body is
// broken loads with its header's size and, when first drawn, draws nothing.
TEST_F(RenderTest, ABrokenPngBodyDrawsNothingAndANonImageIsRefused) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   0,   0,   8,    0,    0,    0,    8, 8, 6, 0,  0,   0};
    {
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before they are loaded below.
        std::ofstream(dir / "broken.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
        std::ofstream(dir / "text.png") << "not an image";
    }
    // A refused file gives a null pointer, which callers must check before building a sprite from
    // it.
    EXPECT_EQ(Texture::FromFile((dir / "text.png").string(), "text"), nullptr);
    auto broken = Texture::FromFile((dir / "broken.png").string(), "broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Width(), 8);
    auto n = SpriteNode::Create("broken", Sprite{broken, {0, 0, 8, 8, {}}, "broken"});
    n->SetSize({100, 100});
    engine.GetScene().World().AddChild(n);
    Render();
    // The sprite would cover the whole screen, so exact black means that nothing at all was drawn.
    ExpectColour(At(50, 50), 0, 0, 0, 0);
    EXPECT_FALSE(broken->HoldsPixels());
    std::filesystem::remove_all(dir);
}

// A window's renderer gets pictures a band of rows at a time: the same pixels a whole decode
// gives, for every shipped picture; a broken file reads as a failure.
TEST(PngBandsTest, ShippedPicturesReadAsAWholeDecodeAndABrokenFileFails) {
    // Without libpng there is no reading in bands to compare, so the test is skipped instead of
    // failing.
    if (!Image::ReadsPngBands()) GTEST_SKIP() << "built without libpng";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MAHJONG_CONTENT_DIR "/art")) {
        if (entry.path().extension() != ".png") continue;
        const std::string path = entry.path().string();
        const std::optional<Image> whole = Image::LoadFile(path);
        ASSERT_TRUE(whole) << path;
        std::vector<uint8_t> banded;
        // The row expected next: bands must arrive from the top down without gaps or overlaps, or
        // the rows joined below would not form the picture.
        int width = 0, height = 0, next = 0;
        // The callback uses the width, so it has to be set before the first band arrives. A pixel
        // is 4 bytes: 16 rows of a picture 1024 wide are 65536 bytes.
        ASSERT_TRUE(Image::ReadPngBands(path, width, height, [&](int first, int rows, const uint8_t* pixels) {
            EXPECT_EQ(first, next);
            next += rows;
            banded.insert(banded.end(), pixels, pixels + static_cast<std::size_t>(rows) * width * 4);
            return true;
        })) << path;
        ASSERT_EQ(width, whole->Width());
        ASSERT_EQ(height, whole->Height());
        // The sizes have to match before the comparison below, which takes its length from the
        // first buffer and would otherwise read past the end of the second.
        ASSERT_EQ(banded.size(), static_cast<std::size_t>(width) * height * 4);
        EXPECT_TRUE(std::equal(banded.begin(), banded.end(), reinterpret_cast<const uint8_t*>(whole->Data())))
            << path;
        ++pictures;
    }
    // Without this the test would pass on an empty folder, having compared nothing.
    EXPECT_GT(pictures, 0);

    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("bands_test_" + std::to_string(::getpid()) + ".png");
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   0,   0,   8,    0,    0,    0,    8, 8, 6, 0,  0,   0};
    std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    int width = 0, height = 0;
    // The callback accepts whatever it is given, so the failure must come from the reader itself.
    EXPECT_FALSE(
        Image::ReadPngBands(broken.string(), width, height, [](int, int, const uint8_t*) { return true; }));
    std::filesystem::remove(broken);
}

TEST_F(RenderTest, TextIsDrawnAndScreenshotsAreWritten) {
    auto text = TextNode::Create("text", "Mahjong");
    text->SetFontSize(20);
    engine.GetScene().Ui().AddChild(text);
    Render();
    // The text is centred on the screen, so the middle row cuts through its letters.
    auto span = LitSpanX(50);
    EXPECT_GT(span.first, 5);
    EXPECT_LT(span.second, 95);
    // The margins above show the text is not cut off at the sides; this shows that a whole word
    // was drawn and not a stray mark.
    EXPECT_GT(span.second - span.first, 40);
    std::string path =
        (std::filesystem::temp_directory_path() / ("mahjong_shot_" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(engine.Screenshot(path));
    // Reading the file back shows that it is a valid image of the screen's size, not merely that
    // something was written.
    std::optional<Image> loaded = Image::LoadFile(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 100);
    EXPECT_EQ(loaded->Height(), 100);
    std::filesystem::remove(path);
    // A path that cannot be written is reported through the result.
    EXPECT_FALSE(engine.Screenshot("/no/such/folder/shot.png"));
}

TEST_F(RenderTest, InlineSpritesSitInTheLine) {
    auto red = Texture::Solid(8, 8, 0xff0000ff, "red");
    // The atlas gives the texture's whole area the name "ad", which the tag in the text refers to.
    auto atlas = std::make_shared<Atlas>(red, std::map<std::string, SpriteRect>{{"ad", {0, 0, 8, 8, {}}}});
    auto text = TextNode::Create("text", "+5<sprite name=\"ad\">");
    // A copy of the node's style: changes to it take effect only through SetStyle, which is why it
    // is set again further down.
    TextStyle style = text->Style();
    style.size = 20;
    style.inlineSprites = atlas;
    text->SetStyle(style);
    engine.GetScene().Ui().AddChild(text);
    Render();
    auto span = LitSpanX(50);
    ASSERT_GT(span.second, span.first);
    ExpectColour(At(span.second - 2, 50), 255, 0, 0);  // the sprite ends the line
    // One pixel in from the left edge of the text. Smoothed glyph edges can be any grey, so the
    // check is only that it is not red.
    Rgba glyphs = At(span.first + 1, 50);
    EXPECT_FALSE(glyphs.r > 200 && glyphs.g < 50);  // the text before it is white
    // Without an atlas the tag is only text.
    style.inlineSprites = nullptr;
    text->SetStyle(style);
    Render();
    auto plain = LitSpanX(50);
    // The tag spelled out in letters is much longer than the one sprite it stood for.
    EXPECT_GT(plain.second - plain.first, span.second - span.first);
}

TEST_F(RenderTest, ClippedChildrenStayInsideTheirRectangle) {
    auto viewport = Node::Create("viewport");
    viewport->SetClipRect(Rect{-10, -10, 20, 20});
    engine.GetScene().World().AddChild(viewport);
    auto big = SpriteNode::Create("big", WhiteSprite());
    big->SetSize({80, 80});
    viewport->AddChild(big);
    Render();
    // Unclipped, the 80 unit sprite would reach from column 10 to 89; the rectangle from -10 to 10
    // leaves 40 to 59.
    EXPECT_EQ(LitSpanX(50), (std::pair<int, int>{40, 59}));
}

TEST_F(RenderTest, ScriptsDriveTheSameInputPath) {
    int clicks = 0;
    auto button = UIButton::Create("b", std::nullopt, {40, 40});
    button->onClick = [&] { ++clicks; };
    engine.GetScene().Ui().AddChild(button);
    ScriptRunner runner;
    AddEngineCommands(runner, engine);
    // Comments and blank lines take no frames. The first tap hits the button, the second lands in
    // an empty corner, so one click is expected.
    std::istringstream script("# a comment\n\ntap 50 50\nwait 1\ntap 5 5\n");
    std::ostringstream errors;
    double before = engine.Clock().RealtimeSeconds();
    EXPECT_EQ(runner.Run(script, errors), 0);
    EXPECT_EQ(clicks, 1);
    // Two taps of two frames each and one second of frames.
    EXPECT_NEAR(engine.Clock().RealtimeSeconds() - before, 64.0 / 60, 1e-6);
    // The script is the first thing to run the loop, so the total is 2 + 60 + 2 frames.
    EXPECT_EQ(engine.Loop().FrameCount(), 64);
}

TEST(ScriptRunnerTest, ExitCodesAndTheCommandTable) {
    ScriptRunner runner;
    std::vector<std::string> seen;
    // A command is registered with its name, its handler and a usage line, which is printed when
    // the handler reports bad arguments.
    runner.Register(
        "expect-level",
        [&](const ScriptRunner::Args& a) {
            if (a.size() != 1) return ScriptRunner::Result::BadArguments("expected N");
            seen.push_back(a[0]);
            return a[0] == "3" ? ScriptRunner::Result::Continue()
                               : ScriptRunner::Result::Fail(1, "expected level " + a[0] + ", found 3");
        },
        "expect-level N");
    runner.Register("quit", [](const ScriptRunner::Args&) { return ScriptRunner::Result::Quit(0); });
    struct Case {
        const char* script;
        int code;
        const char* error;
    };
    const Case cases[] = {
        {"expect-level 3\nquit\nexpect-level 9\n", 0, ""},
        {"expect-level 3\n", 0, ""},
        {"expect-level 4\n", 1, "script line 1: expect-level: expected level 4, found 3"},
        {"\n  \nfly away\n", 2, "script line 3: unknown command \"fly\""},
        {"expect-level\n", 2, "usage: expect-level N"},
        {"expect-level 3\r\n", 0, ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        std::ostringstream err;
        EXPECT_EQ(runner.Run(in, err), c.code) << c.script;
        // Only part of the output has to match, so the wording around the message is free to
        // change.
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
    std::ostringstream err;
    // A script file that cannot be opened gives the same code as a faulty script.
    EXPECT_EQ(runner.RunFile("/no/such/script", err), 2);
}

TEST(ScriptRunnerTest, EngineCommandsCheckTheirArguments) {
    EngineOptions o;
    o.headless = true;
    o.width = 32;
    o.height = 32;
    Engine engine(o);
    ASSERT_TRUE(engine.Init());
    ScriptRunner runner;
    AddEngineCommands(runner, engine);
    // "nan" needs a check of its own where text is parsed as a number: it is not less than 0, so a
    // test for negative values alone lets it through. Surplus arguments, as in "quit now", are
    // refused as well.
    for (const char* bad : {"wait\n", "wait soon\n", "wait -1\n", "wait nan\n", "tap 1\n", "tap a b\n",
                            "screenshot\n", "quit now\n"}) {
        std::istringstream in(bad);
        std::ostringstream err;
        EXPECT_EQ(runner.Run(in, err), 2) << bad;
    }
    std::istringstream in("wait 0.5\nquit\nwait 100\n");
    std::ostringstream err;
    EXPECT_EQ(runner.Run(in, err), 0);
    // The same engine ran all the refused commands, so exactly 0.5 s also shows that none of them
    // advanced the clock, and that quit kept the last wait from running.
    EXPECT_NEAR(engine.Clock().RealtimeSeconds(), 0.5, 1e-9);
}

}  // namespace
}  // namespace mahjong
