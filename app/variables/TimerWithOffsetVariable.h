#pragma once
// A saved timer window {startTimestamp, endTimestamp} in Unix seconds, with a time offset
// added to the device's UTC clock (for testing; normally zero). While running it fires
// OnUpdate every second and, once its end is reached, stops and fires OnExpired.
#include <cstdint>
#include <string>

#include "app/core/CallbackList.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/TimerVariableBase.h"
#include "base/Clock.h"

namespace mahjong {

struct TimeOffset {
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    int64_t TotalSeconds() const {
        return ((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
    }
};
MAHJONG_JSON_RECORD(TimeOffset, days, hours, minutes, seconds)

struct TimerDataWithOffset {
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    TimeOffset timeOffset;
};
MAHJONG_JSON_RECORD(TimerDataWithOffset, startTimestamp, endTimestamp, timeOffset)

class TimerWithOffsetVariable : public TimerVariableBase<TimerDataWithOffset> {
public:
    TimerWithOffsetVariable(Dispatcher& dispatcher, TimeUpdater& timeUpdater, const IClock& clock,
                            std::string key, TimerDataWithOffset defaultValue = {}, std::string name = {});

    // The offset is read from the record each time, so nothing needs loading here; kept so
    // that handlers can call it at set-up as they do for other timers.
    void Initialize() {}

    // Starts ticking, then updates at once (so an end in the past expires right away).
    void Start() override;
    // Fires OnUpdate, then stops and fires OnExpired when the end has been reached.
    void Update() override;

    // UTC now plus the offset, in Unix seconds.
    int64_t Now() const;
    bool Expired() const { return !_isRunning; }
    // endTimestamp - Now, in whole seconds; negative after the end.
    int64_t GetRemainingTime() const;
    // Stores both timestamps, starts the timer and saves.
    void SetStartAndEndTime(int64_t startTimestamp, int64_t endTimestamp);
    const TimeOffset& GetTimeOffset() const { return _value.timeOffset; }
    // Stores the offset and saves.
    void SetTimeOffset(const TimeOffset& offset);

    CallbackList<> OnExpired;
    CallbackList<> OnUpdate;

private:
    const IClock& _clock;
};

}  // namespace mahjong
