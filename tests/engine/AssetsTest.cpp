/*
 * Checks how content is found and read: addresses resolved under a root folder, atlases loaded
 * from a JSON description plus a PNG, and string tables looked up and formatted. The fixture
 * builds a fresh folder tree on disk for each test, with one folder beside the content root that
 * no address may reach. A log capture shows what was reported along the way. The atlas parser and
 * the placeholder formatter are also tested alone, on plain text without the disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/Assets.h"
#include "engine/Image.h"
#include "engine/Localization.h"

namespace fs = std::filesystem;

namespace mahjong {
namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs apart, so the cleanup of one cannot
        // delete the files of another.
        base = fs::temp_directory_path() / ("mahjong_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        root = base / "content";
        fs::create_directories(root / "art" / "tiles");
        fs::create_directories(root / "localization");
        fs::create_directories(base / "outside");
        Write(base / "outside" / "secret.txt", "secret");
        Write(root / "notes.txt", "inside");
    }
    void TearDown() override { fs::remove_all(base); }
    // The stream is a temporary, closed by the end of the statement, so the file can be read at
    // once. The parent folder must already exist.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    // A 16 x 8 PNG: left half red, right half blue.
    static void WritePng(const fs::path& p) {
        Image s(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                s.SetPixel(x, y, x < 8 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
        // A fatal assertion returns from this helper only, not from the calling test, and needs it
        // to return void.
        ASSERT_TRUE(s.SavePng(p.string()));
    }
    fs::path base, root;
};

TEST_F(AssetsTest, AddressesThatLeaveTheRootAreRefused) {
    Assets assets(root);
    ScopedLogCapture capture;
    // One link leads out of the root and the other stays inside, so refusing every link would fail
    // the alias check below.
    fs::create_symlink(base / "outside", root / "escape");
    fs::create_directories(root / "real");
    Write(root / "real" / "file.txt", "fine");
    fs::create_symlink(root / "real", root / "alias");
    // The third address goes into art, back to content and up to base, where the file really
    // exists, so a missing file cannot explain the refusal.
    const char* refused[] = {
        "../outside/secret.txt", "/etc/passwd", "art/../../outside/secret.txt", "escape/secret.txt", "",
        "art\\..\\..\\x"};
    for (const char* address : refused)
        EXPECT_FALSE(assets.Resolve(address).has_value()) << address;
    EXPECT_FALSE(assets.ReadText("escape/secret.txt").has_value());
    EXPECT_TRUE(capture.Contains("Refused content address"));
    EXPECT_EQ(assets.ReadText("notes.txt"), "inside");
    EXPECT_EQ(assets.ReadText("alias/file.txt"), "fine");  // a link that stays inside is fine
    // No such file was written: Resolve judges the address alone, and absence shows only on
    // reading.
    EXPECT_TRUE(assets.Resolve("art/./tiles/x.png").has_value());
    EXPECT_FALSE(assets.ReadText("missing.txt").has_value());
}

TEST_F(AssetsTest, LoadsAnAtlasAndItsSprites) {
    WritePng(root / "art" / "tiles" / "sheet.png");
    // The texture name is relative to the folder of the JSON. The sheet is 16 wide and too_big
    // would end at 10 + 8 = 18, which costs that sprite but not the atlas.
    Write(root / "art" / "tiles" / "sheet.json", R"({"texture": "sheet.png", "sprites": {
        "red": {"x": 0, "y": 0, "w": 8, "h": 8},
        "frame": {"x": 0, "y": 0, "w": 16, "h": 8, "border": [2, 3, 4, 1]},
        "too_big": {"x": 10, "y": 0, "w": 8, "h": 8}}})");
    Assets assets(root);
    ScopedLogCapture capture;
    auto atlas = assets.LoadAtlas("tiles/sheet");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetTexture()->Width(), 16);
    auto red = atlas->Find("red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->rect, (SpriteRect{0, 0, 8, 8, {}}));
    EXPECT_EQ(atlas->Find("frame")->rect.border, (SpriteBorder{2, 3, 4, 1}));
    EXPECT_FALSE(atlas->Contains("too_big"));  // leaves the texture: dropped
    EXPECT_TRUE(capture.Contains("too_big"));
    EXPECT_EQ(assets.LoadAtlas("tiles/sheet"), atlas);  // cached
    EXPECT_TRUE(assets.LoadSprite("tiles/sheet", "red").has_value());
    EXPECT_FALSE(assets.LoadSprite("tiles/sheet", "blue").has_value());
    EXPECT_TRUE(assets.LoadTexture("tiles/sheet"));
    EXPECT_FALSE(assets.LoadAtlas("tiles/none"));
}

TEST_F(AssetsTest, AnAtlasCannotNameATextureOutsideTheRoot) {
    // Three steps up from art/tiles lead to base, so a valid PNG waits at the named place and only
    // its location can make the load fail.
    WritePng(base / "outside" / "stolen.png");
    Write(root / "art" / "tiles" / "bad.json",
          R"({"texture": "../../../outside/stolen.png", "sprites": {}})");
    Assets assets(root);
    ScopedLogCapture capture;
    EXPECT_FALSE(assets.LoadAtlas("tiles/bad"));
    EXPECT_FALSE(assets.LoadAtlas("../outside/stolen"));
}

TEST(AtlasJsonTest, MalformedTextIsRejectedWithAReason) {
    // The entries that are valid JSON break one rule each, so a check that gets lost shows up by
    // its own text. A malformed sprite fails the whole parse, unlike one too large for its
    // texture, whose size the parser is not given.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        R"({"sprites": {}})",
        R"({"texture": "a.png"})",
        R"({"texture": "a.png", "sprites": {"s": {"x": 0, "y": 0, "w": 4}}})",
        R"({"texture": "a.png", "sprites": {"s": {"x": -1, "y": 0, "w": 4, "h": 4}}})",
        R"({"texture": "a.png", "sprites": {"s": {"x": 0.5, "y": 0, "w": 4, "h": 4}}})",
        R"({"texture": "a.png", "sprites": {"s": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [1, 2, 3]}}})",
        R"({"texture": "a.png", "sprites": {"s": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [1, 2, 3, "4"]}}})",
        R"({"texture": 7, "sprites": {}})",
    };
    for (const char* text : bad) {
        // Fresh for each text, so a reason left by the previous one cannot pass.
        std::string why;
        EXPECT_FALSE(ParseAtlasJson(text, &why).has_value()) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    auto ok = ParseAtlasJson(R"({"texture": "t.png", "sprites": {"a": {"x": 1, "y": 2, "w": 3, "h": 4}}})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->texture, "t.png");
    EXPECT_EQ(ok->sprites.at("a"), (SpriteRect{1, 2, 3, 4, {}}));
}

TEST_F(AssetsTest, LocalizationLooksUpAndFormats) {
    Write(root / "localization" / "en.json", R"({"level": "Level", "of": "{0} of {1}", "count": 3})");
    Assets assets(root);
    Localization loc(&assets);
    ScopedLogCapture capture;
    ASSERT_TRUE(loc.Load("en"));
    EXPECT_EQ(loc.Language(), "en");
    EXPECT_EQ(loc.Get("level"), "Level");
    EXPECT_EQ(loc.Get("no_such_key"), "no_such_key");
    EXPECT_EQ(loc.Get("count"), "count");  // not a string: skipped
    EXPECT_EQ(loc.Format("of", 3, "five"), "3 of five");
    EXPECT_FALSE(loc.Load("fr"));  // missing table: the old one stays
    EXPECT_FALSE(loc.Load("../en"));
    EXPECT_EQ(loc.Get("level"), "Level");
    // A failed load changes neither the language nor the table.
    EXPECT_FALSE(loc.LoadFromText("de", "{ broken"));
    EXPECT_EQ(loc.Language(), "en");
}

TEST(LocalizationFormatTest, IndexedPlaceholders) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // The arguments are a and b. Doubled braces become literal ones, so "{{0}} {0}" gives "{0} a".
    // An index without an argument, such as {2}, stays as written, as does a brace that encloses
    // no number.
    const Case cases[] = {
        {"{0} {1}", "a b"}, {"{1}{0}{1}", "bab"}, {"{{0}} {0}", "{0} a"},
        {"{2}", "{2}"},     {"{x} {0", "{x} {0"}, {"}{", "}{"},
        {"", ""},           {"{00}", "a"},        {"{99999}", "{99999}"},
        {"100%", "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::FormatIndexed(c.pattern, {"a", "b"}), c.expected) << c.pattern;
}

}  // namespace
}  // namespace mahjong
