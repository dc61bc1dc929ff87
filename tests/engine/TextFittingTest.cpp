// Line breaking and shrink-to-fit: with a fixed-width measure, then with the real fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/TextLayout.h"

namespace mahjong {
namespace {

// Every character is half the pixel size wide; lines are 1.2 pixel sizes apart.
float Monospace(int px, std::string_view line) {
    // Counts code points rather than bytes, so "もう" measures 10 at 10 px although it takes six
    // bytes in UTF-8.
    return static_cast<float>(DecodeUtf8(line).size()) * static_cast<float>(px) * 0.5f;
}
// Not rounded, so block heights can be checked by hand: three lines at 10 px make 36, two lines at
// 8 px make 19.2.
float LineHeight(int px) {
    return static_cast<float>(px) * 1.2f;
}

using Lines = std::vector<std::string>;

// The expected lines follow from five units per character. At width 25 "あいうえお。" has room for five
// of its six characters, but that would leave the full stop to start a line, so お moves down with
// it. At width 20 the fourth character of "あいう「えお」" is the bracket, which goes down to the text it
// opens.
TEST(TextFittingTest, LinesBreakAtSpacesOrBetweenCjkCharactersOnly) {
    struct Case {
        const char* name;
        std::string text;
        float width;  // at 10 px: 5 per character
        Lines lines;
    } cases[] = {
        {"a word wider than the line stays whole", "Deshacer", 30, {"Deshacer"}},
        {"words wrap at spaces", "No quedan movimientos", 60, {"No quedan", "movimientos"}},
        {"runs of spaces collapse", "  Surligner   les tuiles  ", 60, {"Surligner", "les tuiles"}},
        {"a long word gets a line of its own",
         "Zurück Spielfeldmischung ab",
         50,
         {"Zurück", "Spielfeldmischung", "ab"}},
        {"line breaks are kept", "Level\n12", 0, {"Level", "12"}},
        {"an empty paragraph stays", "a\n\nb", 100, {"a", "", "b"}},
        {"kana and kanji break anywhere",
         "もう動かせるペアがありません",
         25,
         {"もう動かせ", "るペアがあ", "りません"}},
        {"closing punctuation never starts a line", "あいうえお。", 25, {"あいうえ", "お。"}},
        {"an opening bracket never ends a line", "あいう「えお」", 20, {"あいう", "「えお」"}},
        {"a Latin word inside Japanese stays whole", "レベル12をクリア", 25, {"レベル", "12を", "クリア"}},
        {"a katakana word stays whole", "ペアをシャッフル", 20, {"ペアを", "シャッフル"}},
        {"Hangul breaks at spaces", "더 이상 움직일 수 없음", 30, {"더 이상", "움직일 수", "없음"}},
    };
    for (const Case& c : cases) {
        // BreakLines knows nothing of pixel sizes: it takes a measure of the line alone, so the
        // lambda pins the size to 10.
        const Lines lines = BreakLines(c.text, c.width, [](std::string_view l) { return Monospace(10, l); });
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// Each expected size is the largest whole pixel size that satisfies both limits. "Deshacer" has 8
// characters: 32 wide at 8 px, 28 at 7 px, so a width of 30 gives 7. "durchmischen" has 12: 54 at
// 9 px, 48 at 8 px, so a width of 50 gives 8 for the whole sentence, not just for that word.
TEST(TextFittingTest, TextShrinksUntilEveryWordAndTheBlockFit) {
    struct Case {
        const char* name;
        std::string text;
        // A height of 0 sets no limit: the three-line sentence below fits with it.
        float width, height;
        int pixelSize;
        Lines lines;
        // False when the text is still too wide at the smallest size. It then comes back at that
        // size with its words unbroken, so the caller gets something to draw.
        bool fits;
    } cases[] = {
        {"fits as it is", "Jugar", 100, 0, 10, {"Jugar"}, true},
        {"a long word shrinks to the width", "Deshacer", 30, 0, 7, {"Deshacer"}, true},
        {"a long word in a sentence",
         "Alle Spielsteine durchmischen",
         50,
         0,
         8,
         {"Alle", "Spielsteine", "durchmischen"},
         true},
        // Three lines at 10 px are too tall; at 8 px the first two words share a line.
        {"a block too tall shrinks", "aaaa bbbb cccc", 40, 25, 8, {"aaaa bbbb", "cccc"}, true},
        {"one line at most", "No quedan movimientos", 90, 12, 8, {"No quedan movimientos"}, true},
        {"below the smallest size it gives up whole", "Deshacer", 5, 0, 4, {"Deshacer"}, false},
    };
    for (const Case& c : cases) {
        // Sizes run from 10 down to the floor of 4. Lines are broken anew for each size: "aaaa
        // bbbb" is 40.5 wide at 9 px and must split at width 40, but 36 at 8 px, where two lines
        // of 9.6 also meet the height of 25.
        const FittedText fitted = FitText(c.text, 10, c.width, c.height, Monospace, LineHeight, 4);
        EXPECT_EQ(fitted.pixelSize, c.pixelSize) << c.name;
        EXPECT_EQ(fitted.lines, c.lines) << c.name;
        EXPECT_EQ(fitted.fits, c.fits) << c.name;
    }
}

// Bad bytes must neither be dropped nor act as a place to break.
TEST(TextFittingTest, MalformedUtf8NeverBreaksAWordApart) {
    EXPECT_EQ(DecodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xE6\x97\xA5"), std::u32string{U'日'});
    // E6 97 opens a three-byte character that x cuts short. Each of the two stray bytes becomes
    // its own U+FFFD, and the x is still read as a letter.
    EXPECT_EQ(DecodeUtf8("\xE6\x97x"), (std::u32string{0xFFFD, 0xFFFD, U'x'}));
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and c is one. The first word counts as five characters, 25 wide against 20, and still stays
    // whole.
    const Lines lines = BreakLines(
        "ab\xFF"
        "cd ef",
        20, [](std::string_view l) { return Monospace(10, l); });
    // The lines carry the original bytes: FF comes back as it was, not as an encoded U+FFFD.
    EXPECT_EQ(lines, (Lines{"ab\xFF"
                            "cd",
                            "ef"}));
}

// With the system's fonts (scripts/deps.sh installs DejaVu and Noto CJK).
class FontFittingTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests need no font check of
    // their own for DejaVu.
    void SetUp() override {
        if (!fonts.Available("DejaVuSans-Bold.ttf", 20)) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
    // A limit of 0 means none, which is how the tests get a text's natural size.
    static TextStyle Style(float size, float maxWidth, float maxHeight = 0) {
        TextStyle style;
        style.font = "DejaVuSans-Bold.ttf";
        style.size = size;
        style.maxWidth = maxWidth;
        style.maxHeight = maxHeight;
        return style;
    }
    float LineSkip(float size) {
        return static_cast<float>(fonts.LineHeight("DejaVuSans-Bold.ttf", static_cast<int>(size)));
    }

    Fonts fonts;
};

TEST_F(FontFittingTest, AWordTooWideForItsButtonShrinksOnOneLine) {
    // The undo button of the power-ups bar at a 360-pixel-wide screen: 34-unit text in a
    // label about 130 units wide, drawn at a third of its size.
    const float size = 34, width = 100;
    // The natural width, with no limit. If it were not above 100, the checks below would pass
    // without any shrinking.
    const Vec2 plain = fonts.Measure("Deshacer", Style(size, 0));
    ASSERT_GT(plain.x, width) << "the case needs a word wider than the label";
    const Vec2 fitted = fonts.Measure("Deshacer", Style(size, width));
    // One unit of slack for rounding to whole pixels.
    EXPECT_LE(fitted.x, width + 1);
    EXPECT_LT(fitted.y, 1.5f * LineSkip(size)) << "one line, not broken inside the word";
    // Small pixel sizes measure wider than large ones: the rule holds where it is drawn.
    std::shared_ptr<Texture> small = fonts.Render("Deshacer", Style(size, width), 12);
    ASSERT_NE(small, nullptr);
    // The limit scales with the drawn size: 100 * 12 / 34 is 35 after truncation, so 36 pixels
    // with the slack.
    EXPECT_LE(small->Width(), static_cast<int>(width * 12 / size) + 1);
    EXPECT_LT(small->Height(), fonts.LineHeight("DejaVuSans-Bold.ttf", 12) * 3 / 2);
}

TEST_F(FontFittingTest, SentencesWrapAtSpacesAndStayInTheirHeight) {
    const Vec2 two = fonts.Measure("No quedan movimientos", Style(40, 330));
    EXPECT_LE(two.x, 331);
    EXPECT_GT(two.y, 1.5f * LineSkip(40)) << "two lines";
    // The same text and width as above; only the height of 60 is new, and it must shrink the block
    // instead of letting it overflow.
    const Vec2 one = fonts.Measure("No quedan movimientos", Style(40, 330, 60));
    EXPECT_LE(one.x, 331);
    EXPECT_LE(one.y, 60);
}

TEST_F(FontFittingTest, CjkTextUsesAFallbackFontAndBreaksBetweenCharacters) {
    const std::string text = "動かせるペアがありません";
    if (!fonts.CanShow(text)) GTEST_SKIP() << "no CJK font installed";
    EXPECT_FALSE(fonts.FaceFor("Play", "DejaVuSans.ttf")->file.empty());
    // Text the requested font can show keeps that font; the fallback is only for text it lacks.
    EXPECT_EQ(fonts.FaceFor("Play", "DejaVuSans.ttf")->file, "DejaVuSans.ttf");
    const auto face = fonts.FaceFor(text, "DejaVuSans-Bold.ttf");
    ASSERT_TRUE(face);
    EXPECT_NE(face->file, "DejaVuSans-Bold.ttf");
    const Vec2 block = fonts.Measure(text, Style(40, 250));
    EXPECT_LE(block.x, 251);
    EXPECT_GT(block.y, 1.5f * 40) << "broken between characters, not shrunk to one line";
    // The region face follows the UI language where the collection has one per region.
    if (face->file == "NotoSansCJK-Bold.ttc") {
        // Both lookups expect a face from the same collection file, and only the index in it
        // changes. The text was already looked up before the language was set, so an earlier
        // answer must not outlive the switch.
        fonts.SetLanguage("zh-Hans");
        EXPECT_EQ(fonts.FaceFor(text, "DejaVuSans-Bold.ttf")->index, 2);
        fonts.SetLanguage("ja");
        EXPECT_EQ(fonts.FaceFor(text, "DejaVuSans-Bold.ttf")->index, 0);
    }
}

TEST_F(FontFittingTest, TextNoFontShowsIsReportedAndStillDrawn) {
    // Without fallbacks only the requested font is left, which covers accented Latin and Cyrillic
    // but no kanji.
    fonts.SetFallbacks({}, {});
    EXPECT_FALSE(fonts.CanShow("日本語"));
    EXPECT_TRUE(fonts.CanShow("Français Deutsch Русский"));
    EXPECT_NE(fonts.Render("日本語", Style(20, 0), 20), nullptr) << "drawn as the font's missing-glyph boxes";
}

}  // namespace
}  // namespace mahjong
