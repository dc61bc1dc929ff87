#include "app/variables/TimerWithOffsetVariable.h"

namespace mahjong {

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
    if (_isRunning && _value.endTimestamp - Now() <= 0) {
        Stop();
        OnExpired.Invoke();
    }
}

int64_t TimerWithOffsetVariable::Now() const {
    return _clock.UtcNow() + _value.timeOffset.TotalSeconds();
}

int64_t TimerWithOffsetVariable::GetRemainingTime() const {
    return _value.endTimestamp - Now();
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
