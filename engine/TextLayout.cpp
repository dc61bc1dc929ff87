/*
 * Wraps UTF-8 text to a width and finds the largest pixel size at which it fits a box. BreakLines
 * splits the text at newlines, Pieces cuts each paragraph at spaces and where BreakBetween allows,
 * and the pieces are packed greedily, with the caller's measure function deciding when a line is
 * full. FitText repeats that whole layout for each size it tries, since another size can break the
 * lines elsewhere. Nothing is kept between calls.
 */
#include "engine/TextLayout.h"

#include <algorithm>

namespace mahjong {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[i] and advances i past it.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // Only the lead byte is skipped, here and below, so decoding goes on at the very next byte.
    // Text ending in E3 81 gives two replacement characters; E3 41 gives one and then 'A'.
    if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each following byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
        c = (c << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;  // ideographic space
}

// Characters that do not begin a line: closing punctuation, small kana, the long vowel mark.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．：；？！）」』】〕〉》〙〗］｝〜ー・ヽヾゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"）］｝！？：；，．";
    return kChars.find(c) != std::u32string_view::npos;
}

// Characters that do not end a line: opening brackets.
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kChars = U"（「『【〔〈《〘〖［｛（［｛";
    return kChars.find(c) != std::u32string_view::npos;
}

bool BreakBetween(char32_t before, char32_t after) {
    if (!IsCjkBreakable(before) || NoLineEnd(before)) return false;
    // A katakana word (a loanword: "シャッフル") stays whole, as a Latin word does.
    const auto katakana = [](char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; };
    // The middle dot U+30FB is outside this range, so a line may break after it but, through
    // NoLineStart, not before it.
    if (katakana(before) && katakana(after)) return false;
    if (IsCjkBreakable(after)) return !NoLineStart(after);
    // Before a Latin word or number, unless it is closing punctuation. After one, no break:
    // a counter or particle stays with its number ("12を", "5枚").
    static constexpr std::u32string_view kClosing = U".,!?:;)]}%'\"";
    return kClosing.find(after) == std::u32string_view::npos;
}

struct Piece {
    std::string text;
    bool spaceBefore = false;
};

// A paragraph (no "\n") cut at its break points.
std::vector<Piece> Pieces(std::string_view paragraph) {
    std::vector<Piece> pieces;
    Piece current;
    bool pendingSpace = false;
    char32_t previous = 0;
    size_t i = 0;
    while (i < paragraph.size()) {
        const size_t start = i;
        const char32_t c = NextCodePoint(paragraph, i);
        if (IsSpace(c)) {
            if (!current.text.empty()) pieces.push_back(std::move(current));
            current = {};
            // A run of spaces of whatever kind becomes one plain space when the pieces are joined;
            // at the paragraph's start it vanishes, as there is no piece yet.
            pendingSpace = !pieces.empty();
            previous = c;
            continue;
        }
        if (!current.text.empty() && BreakBetween(previous, c)) {
            pieces.push_back(std::move(current));
            current = {};
        }
        if (current.text.empty()) {
            current.spaceBefore = pendingSpace;
            pendingSpace = false;
        }
        // Copies the source bytes, not the decoded character, so malformed input passes through
        // unchanged.
        current.text.append(paragraph.substr(start, i - start));
        previous = c;
    }
    if (!current.text.empty()) pieces.push_back(std::move(current));
    return pieces;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        out.push_back(NextCodePoint(text, i));
    return out;
}

// Starts after U+3000, which IsSpace handles. Hangul is in none of these ranges, so such text
// breaks at spaces only.
bool IsCjkBreakable(char32_t c) {
    return (c >= 0x3001 && c <= 0x303F) ||  // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
           (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF01 && c <= 0xFF60) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const MeasureLine& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        // With no further newline, find gives npos and min turns it into the end of the text.
        // "a\n" gives two lines, the second empty; empty text gives one empty line.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            bool any = false;
            for (Piece& piece : Pieces(paragraph)) {
                // The first piece is taken unmeasured, and a piece that does not fit starts a new
                // line, so one wider than maxWidth overruns its line.
                if (!any) {
                    line = std::move(piece.text);
                    any = true;
                    continue;
                }
                std::string candidate = line + (piece.spaceBefore ? " " : "") + piece.text;
                if (measure(candidate) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(std::move(line));
                    line = std::move(piece.text);
                }
            }
            lines.push_back(std::move(line));
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

FittedText FitText(std::string_view text, int pixelSize, float maxWidth, float maxHeight,
                   const std::function<float(int, std::string_view)>& measure,
                   const std::function<float(int)>& lineHeight, int minPixelSize) {
    // Kept between 1 and pixelSize: a minimum of 40 with a size of 24 becomes 24, and only that
    // size is tried.
    minPixelSize = std::max(1, std::min(minPixelSize, pixelSize));
    const auto attempt = [&](int px) {
        FittedText result;
        result.pixelSize = px;
        result.lines = BreakLines(text, maxWidth, [&](std::string_view line) { return measure(px, line); });
        // BreakLines lets a single piece overrun the width, so the finished lines are measured
        // again. A limit of zero or less is not applied.
        if (maxWidth > 0)
            for (const std::string& line : result.lines)
                if (measure(px, line) > maxWidth) result.fits = false;
        if (maxHeight > 0 && static_cast<float>(result.lines.size()) * lineHeight(px) > maxHeight)
            result.fits = false;
        return result;
    };
    FittedText best = attempt(pixelSize);
    if (best.fits || pixelSize <= minPixelSize) return best;
    // Smaller text never needs more room, so the largest size that fits is searched for.
    best = attempt(minPixelSize);
    if (!best.fits) return best;
    // From here on low fits and best holds its layout, while sizes above high are ruled out.
    int low = minPixelSize, high = pixelSize - 1;
    while (low < high) {
        // Rounded up, or low 10 and high 11 would give 10 for ever. With sizes 10 to 24 and 17 the
        // largest that fits, the search tries 17, 20 and 18 and keeps 17.
        const int mid = (low + high + 1) / 2;
        FittedText tried = attempt(mid);
        if (tried.fits) {
            low = mid;
            best = std::move(tried);
        } else {
            high = mid - 1;
        }
    }
    return best;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    // Newlines go between lines only, so an empty list and a list of one empty line both give an
    // empty string.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace mahjong
