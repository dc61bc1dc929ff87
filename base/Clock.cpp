/*
 * Reads the system's clocks and adds the shifts that SetUtc and Advance build up, leaving the
 * device's own time alone.
 */
#include "Clock.h"

#include <ctime>

namespace mahjong {

SystemClock::SystemClock() : _start(std::chrono::steady_clock::now()) {}

double SystemClock::UtcNowSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() + _utcShift;
}

void SystemClock::SetUtc(double utcSeconds) {
    // The reading already includes the old shift, so going from 1000 to 1500 adds 500 to it.
    _utcShift += utcSeconds - UtcNowSeconds();
}

int64_t SystemClock::LocalOffsetSeconds() const {
    if (_fixedOffset) return _offset;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // Interpret both broken-down times as if they were UTC; their difference is the offset.
    return static_cast<int64_t>(timegm(&local) - timegm(&utc));
}

// Counts steady time, so neither SetUtc nor a change of the device's clock moves it.
double SystemClock::RealtimeSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now() - _start).count() + _realtimeShift;
}

}  // namespace mahjong
