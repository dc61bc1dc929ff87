/*
 * Trims, splits, parses and lower-cases text. TrimWhite and SplitText return views into the
 * caller's characters, so that storage must outlive the results, while ToLowerAscii returns an
 * owning copy. ParseInt32 trims through TrimWhite first and reports failure as an empty optional.
 */
#include "board/Text.h"

#include <charconv>

namespace mahjong {

namespace {
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    text = TrimWhite(text);
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus sign and parse as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // ptr stops at the first character not consumed, so "12x" is refused; a number out of range
    // sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is added even when empty: "a|" gives "a" and "", and empty text gives one
            // empty part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace mahjong
