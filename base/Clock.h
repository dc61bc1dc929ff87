#pragma once
// Time as the game reads it. Everything asks an IClock; tests use FakeClock and move it
// forward instead of sleeping.
#include <chrono>
#include <cstdint>

namespace mahjong {

class IClock {
public:
    virtual ~IClock() = default;
    // Whole and fractional seconds since 1970-01-01 00:00 UTC.
    virtual double UtcNowSeconds() const = 0;
    // Offset of local wall-clock time from UTC, in seconds, at the current moment.
    virtual int64_t LocalOffsetSeconds() const = 0;
    // Monotonic seconds since an arbitrary start; drives frames, delays and tweens.
    virtual double RealtimeSeconds() const = 0;

    int64_t UtcNow() const { return static_cast<int64_t>(UtcNowSeconds()); }
    int64_t LocalNow() const { return UtcNow() + LocalOffsetSeconds(); }
};

// The device's clock. A run may start it at a chosen moment and zone (--now, --utc-offset)
// and jump it forward; it then keeps running in real time from there.
class SystemClock final : public IClock {
public:
    SystemClock();
    double UtcNowSeconds() const override;
    int64_t LocalOffsetSeconds() const override;
    double RealtimeSeconds() const override;

    // UTC now becomes this moment; realtime is not touched.
    void SetUtc(double utcSeconds);
    // A fixed offset of local time from UTC in place of the device's zone.
    void SetLocalOffset(int64_t seconds) {
        _offset = seconds;
        _fixedOffset = true;
    }
    // UTC and realtime both jump forward, as after the device slept that long.
    void Advance(double seconds) {
        _utcShift += seconds;
        _realtimeShift += seconds;
    }

private:
    std::chrono::steady_clock::time_point _start;
    double _utcShift = 0.0;
    double _realtimeShift = 0.0;
    int64_t _offset = 0;
    bool _fixedOffset = false;
};

// A clock that only moves when told to. Realtime and UTC advance together.
class FakeClock final : public IClock {
public:
    explicit FakeClock(double utcStartSeconds = 1767225600.0 /* 2026-01-01 00:00 UTC */,
                       int64_t localOffsetSeconds = 0)
        : _utc(utcStartSeconds), _offset(localOffsetSeconds) {}

    double UtcNowSeconds() const override { return _utc; }
    int64_t LocalOffsetSeconds() const override { return _offset; }
    double RealtimeSeconds() const override { return _realtime; }

    void Advance(double seconds) {
        _utc += seconds;
        _realtime += seconds;
    }
    void SetUtc(double utcSeconds) { _utc = utcSeconds; }
    void SetLocalOffset(int64_t seconds) { _offset = seconds; }

private:
    double _utc;
    int64_t _offset;
    double _realtime = 0.0;
};

}  // namespace mahjong
