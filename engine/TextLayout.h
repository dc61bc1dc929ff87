#pragma once
// Line breaking and shrink-to-fit for blocks of text. Lines break at spaces and at "\n",
// never inside a word. Chinese and Japanese, written without spaces, may also break between
// two of their characters, though not before closing punctuation or small kana, not after
// an opening bracket and not inside a katakana word. A word wider than the block, or a block taller than
// allowed, makes the whole text smaller instead.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mahjong {

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Characters of scripts written without spaces between words (CJK ideographs, kana and
// their punctuation): a line may break beside them.
bool IsCjkBreakable(char32_t c);

// Width of one line of text.
using MeasureLine = std::function<float(std::string_view line)>;

// Greedy breaking: each line takes as many pieces as fit in maxWidth. A piece that cannot
// be broken and is wider than maxWidth gets a line of its own (and stays too wide). Runs of
// spaces collapse to one; spaces at a break are dropped.
std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const MeasureLine& measure);

struct FittedText {
    int pixelSize = 0;
    std::vector<std::string> lines;
    // Every line within the width, and the block within the height (false only when even
    // the smallest size does not fit).
    bool fits = true;
};

// The largest pixel size from pixelSize down to minPixelSize whose lines, broken to
// maxWidth, are all at most maxWidth wide and, when maxHeight > 0, stack to at most
// maxHeight (lines × lineHeight). Widths and heights are pixels at the size measured.
FittedText FitText(std::string_view text, int pixelSize, float maxWidth, float maxHeight,
                   const std::function<float(int pixelSize, std::string_view line)>& measure,
                   const std::function<float(int pixelSize)>& lineHeight, int minPixelSize = 4);

// Lines joined with "\n".
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace mahjong
