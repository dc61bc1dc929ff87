/*
 * Turns clock arguments into seconds by scanning fixed-width fields, then checks the text's length
 * and characters, because sscanf alone would also accept signs and blanks inside a number.
 */
#include "apps/game/ClockArguments.h"

#include <cstdio>

#include "app/variables/DateTime.h"

namespace mahjong {

std::optional<int64_t> ParseUtcOffset(const std::string& text) {
    if (text.size() < 5 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    int hours = 0, minutes = 0, used = 0;
    const char* digits = text.c_str() + 1;
    bool read = false;
    if (text.size() == 6 && text[3] == ':') {
        // %n stores the characters read so far and is not counted in the result. For "+05:30" the
        // scan starts after the sign and must use 5.
        read = std::sscanf(digits, "%2d:%2d%n", &hours, &minutes, &used) == 2 && used == 5;
    } else if (text.size() == 5) {
        read = std::sscanf(digits, "%2d%2d%n", &hours, &minutes, &used) == 2 && used == 4;
    }
    for (const char* c = digits; *c; ++c)
        if ((*c < '0' || *c > '9') && *c != ':') return std::nullopt;
    // The limit is compared in minutes: 18:00 gives 1080 and passes, 18:01 gives 1081 and fails.
    if (!read || minutes > 59 || hours * 60 + minutes > 18 * 60) return std::nullopt;
    const int64_t seconds = (static_cast<int64_t>(hours) * 60 + minutes) * 60;
    return text[0] == '-' ? -seconds : seconds;
}

std::optional<int64_t> ParseLocalDateTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    char t = 0;
    // The second %n overwrites the first only when seconds were read: "2026-01-01T08:30" leaves
    // used at 16, with ":00" added it is 19. Trailing text makes it differ from the size.
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &year, &month, &day, &t,
                                   &hour, &minute, &used, &second, &used);
    if (fields < 6 || (t != 'T' && t != ' ') || used != static_cast<int>(text.size())) return std::nullopt;
    for (char c : text)
        if ((c < '0' || c > '9') && c != '-' && c != ':' && c != 'T' && c != ' ') return std::nullopt;
    if (year < 1970 || year > 9999 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    try {
        const DateTime date = DateTime::FromCivil(year, month, day, hour, minute, second);
        if (date.Day() != day || date.Month() != month) return std::nullopt;
        return date.unixSeconds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace mahjong
