#pragma once
// Text helpers for the formats the board model reads (level strings, ids).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mahjong {

// Removes spaces, tabs, line breaks, vertical tabs and form feeds at both ends.
std::string_view TrimWhite(std::string_view text);

// A decimal 32-bit integer with an optional sign, white space allowed around it.
// None for anything else, including values outside the 32-bit range.
std::optional<int32_t> ParseInt32(std::string_view text);

// Splits at every occurrence of separator; empty pieces count, so "a||b" gives three.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

// Lower-case ASCII copy.
std::string ToLowerAscii(std::string_view text);

}  // namespace mahjong
