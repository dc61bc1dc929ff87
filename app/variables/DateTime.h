#pragma once
// A calendar date and time without a time zone (the caller knows whether it holds UTC or
// local wall-clock time), to the second. Saved as invariant-culture text
// "MM/dd/yyyy HH:mm:ss". The default value is 01/01/0001 00:00:00, the "never" of the
// saved data.
#include <cstdint>
#include <string>
#include <string_view>

namespace mahjong {

struct DateTime {
    // Seconds since 1970-01-01 00:00:00 on the same nominal calendar; negative before.
    int64_t unixSeconds = kMinUnixSeconds;

    static constexpr int64_t kMinUnixSeconds = -62135596800;  // 0001-01-01 00:00:00
    static constexpr int64_t kMaxUnixSeconds = 253402300799;  // 9999-12-31 23:59:59

    static DateTime FromUnixSeconds(int64_t seconds) { return DateTime{seconds}; }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // "MM/dd/yyyy HH:mm:ss".
    std::string ToText() const;
    // Accepts "M/d/yyyy", "M/d/yyyy H:mm", "M/d/yyyy H:mm:ss" and ISO "yyyy-MM-dd[THH:mm:ss[Z]]".
    // Throws std::invalid_argument on anything else or on an impossible date.
    static DateTime Parse(std::string_view text);

    friend bool operator==(DateTime a, DateTime b) { return a.unixSeconds == b.unixSeconds; }
    friend bool operator!=(DateTime a, DateTime b) { return a.unixSeconds != b.unixSeconds; }
    friend bool operator<(DateTime a, DateTime b) { return a.unixSeconds < b.unixSeconds; }
    friend bool operator<=(DateTime a, DateTime b) { return a.unixSeconds <= b.unixSeconds; }
    friend bool operator>(DateTime a, DateTime b) { return a.unixSeconds > b.unixSeconds; }
    friend bool operator>=(DateTime a, DateTime b) { return a.unixSeconds >= b.unixSeconds; }
};

}  // namespace mahjong
