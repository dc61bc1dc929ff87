#pragma once
// The clock's command-line forms: --now YYYY-MM-DDTHH:MM:SS (local wall-clock time) and
// --utc-offset +HH:MM.
#include <cstdint>
#include <optional>
#include <string>

namespace mahjong {

// "+02:00", "-05:30", "+00:00" (also without the colon) to seconds east of UTC; null when the
// text is not such an offset or lies beyond +-18:00.
std::optional<int64_t> ParseUtcOffset(const std::string& text);
// "2026-01-01T08:30:00" (a space may stand for the T; seconds may be left out) to seconds
// since 1970 on the same nominal calendar; null for anything else or an impossible date.
std::optional<int64_t> ParseLocalDateTime(const std::string& text);

}  // namespace mahjong
