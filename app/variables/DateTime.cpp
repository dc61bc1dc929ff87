/*
 * Converts between seconds since 1970-01-01, calendar fields and text. On the way in, Parse reads
 * the fields and hands them to FromCivil, which checks their ranges. On the way out, the getters
 * and ToText split the seconds with FloorDiv, so times before 1970 come out right too. No time
 * zone is applied in either direction.
 */
#include "app/variables/DateTime.h"

#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

#include "app/core/Text.h"

namespace mahjong {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (the usual era-based algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count towards the year before, which puts the leap day at the very end
    // of a counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 March gives 2 / 5 + 1 - 1 = 0, and 1 January gives 1532 / 5 + 1 - 1 =
    // 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes off the leap days so far before dividing by 365. The last day of an era, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399; without the corrections it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // calendar year; the next line adds that year back.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Civil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Integer division rounds towards zero, so one is taken off when there is a remainder and the
    // signs differ. FloorDiv(-1, 86400) is 0 - 1 = -1, which puts the second before 1970 on
    // 1969-12-31.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

[[noreturn]] void Fail(std::string_view text) {
    throw std::invalid_argument(fmt::format("'{}' is not a date and time", text));
}

// A tiny cursor over the text: unsigned numbers and single separators.
struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    bool Accept(char c) {
        if (!AtEnd() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    int Number(int minDigits, int maxDigits) {
        int value = 0;
        int digits = 0;
        // Digits beyond maxDigits are left for the caller's next check to reject. Callers ask for
        // at most four, so value cannot overflow.
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos])) && digits < maxDigits) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits < minDigits) Fail(text);
        return value;
    }
};

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    // The month must be checked before the day, because DaysInMonth uses it as a table index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::invalid_argument(fmt::format("{}-{}-{} {}:{}:{} is not a valid date and time", year, month,
                                                day, hour, minute, second));
    }
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime{days * 86400 + hour * 3600 + minute * 60 + second};
}

int DateTime::Year() const {
    return CivilFromDays(FloorDiv(unixSeconds, 86400)).year;
}
int DateTime::Month() const {
    return CivilFromDays(FloorDiv(unixSeconds, 86400)).month;
}
int DateTime::Day() const {
    return CivilFromDays(FloorDiv(unixSeconds, 86400)).day;
}
int DateTime::Hour() const {
    // For -1 the day starts at -86400, which leaves 86399 seconds and so hour 23.
    return static_cast<int>((unixSeconds - FloorDiv(unixSeconds, 86400) * 86400) / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>((unixSeconds - FloorDiv(unixSeconds, 3600) * 3600) / 60);
}
int DateTime::Second() const {
    return static_cast<int>(unixSeconds - FloorDiv(unixSeconds, 60) * 60);
}

std::string DateTime::ToText() const {
    const Civil c = CivilFromDays(FloorDiv(unixSeconds, 86400));
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, Hour(), Minute(),
                       Second());
}

DateTime DateTime::Parse(std::string_view raw) {
    const std::string_view text = TrimBlanks(raw);
    Reader r{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The separator that follows decides whether this is a year or a month, so up to four digits
    // are taken; FromCivil turns down a month above 12 later.
    const int first = r.Number(1, 4);
    if (r.Accept('-')) {
        // ISO 8601: yyyy-MM-dd[THH:mm[:ss][Z]]
        year = first;
        month = r.Number(1, 2);
        if (!r.Accept('-')) Fail(text);
        day = r.Number(1, 2);
        if (r.Accept('T') || r.Accept(' ')) {
            hour = r.Number(1, 2);
            if (!r.Accept(':')) Fail(text);
            minute = r.Number(1, 2);
            if (r.Accept(':')) second = r.Number(1, 2);
            r.Accept('Z');
        }
    } else if (r.Accept('/')) {
        // This is the layout ToText writes, so its text reads back to the same value for years 1
        // to 9999.
        month = first;
        day = r.Number(1, 2);
        if (!r.Accept('/')) Fail(text);
        year = r.Number(4, 4);
        if (r.Accept(' ')) {
            hour = r.Number(1, 2);
            if (!r.Accept(':')) Fail(text);
            minute = r.Number(1, 2);
            if (r.Accept(':')) second = r.Number(1, 2);
        }
    } else {
        Fail(text);
    }
    // Turns down leftover text, such as the offset in 2024-05-01T10:00+02:00, where reading stops
    // at the plus sign.
    if (!r.AtEnd()) Fail(text);
    try {
        return FromCivil(year, month, day, hour, minute, second);
    } catch (const std::invalid_argument&) {
        // Callers get the same error, quoting the text, for a field out of range as for a wrong
        // layout.
        Fail(text);
    }
}

}  // namespace mahjong
