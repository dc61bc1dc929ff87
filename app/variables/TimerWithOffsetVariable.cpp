/*
 * Runs a saved countdown against UTC plus a stored offset. Each tick announces the update first,
 * then stops the timer and reports expiry once no time remains. The remainder is worked out from
 * the clock and the record on each call, so a clock jump or a new offset counts from the next
 * tick.
 */
#include "app/variables/TimerWithOffsetVariable.h"

#include <limits>

namespace mahjong {

namespace {

// The timestamps come from saved text; one far outside any real date saturates instead of
// overflowing.
int64_t SaturatingDifference(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    // Only a negative b can push the difference above the maximum, and only a positive one below
    // the minimum, so b's sign picks the limit.
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

TimerWithOffsetVariable::TimerWithOffsetVariable(Dispatcher& dispatcher, TimeUpdater& timeUpdater,
                                                 const IClock& clock, std::string key,
                                                 TimerDataWithOffset defaultValue, std::string name)
    : TimerVariableBase(dispatcher, timeUpdater, std::move(key), defaultValue, std::move(name)),
      _clock(clock) {}

void TimerWithOffsetVariable::Start() {
    TimerVariableBase::Start();
    Update();
}

void TimerWithOffsetVariable::Update() {
    OnUpdate.Invoke();
    if (_isRunning && GetRemainingTime() <= 0) {
        // Stopping first lets an OnExpired handler start the timer again without that being undone
        // here.
        Stop();
        OnExpired.Invoke();
    }
}

int64_t TimerWithOffsetVariable::Now() const {
    return _clock.UtcNow() + _value.timeOffset.TotalSeconds();
}

int64_t TimerWithOffsetVariable::GetRemainingTime() const {
    return SaturatingDifference(_value.endTimestamp, Now());
}

void TimerWithOffsetVariable::SetStartAndEndTime(int64_t startTimestamp, int64_t endTimestamp) {
    _value.startTimestamp = startTimestamp;
    _value.endTimestamp = endTimestamp;
    Start();
    ForceSerialize();
}

void TimerWithOffsetVariable::SetTimeOffset(const TimeOffset& offset) {
    _value.timeOffset = offset;
    ForceSerialize();
}

}  // namespace mahjong
