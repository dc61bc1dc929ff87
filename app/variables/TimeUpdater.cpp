#include "app/variables/TimeUpdater.h"

namespace mahjong {

TimeUpdater::TimeUpdater(const IClock& clock, FrameUpdaters& updaters)
    : _clock(clock),
      _nextTick(clock.RealtimeSeconds() + 1.0),
      _frame(updaters.SubscribeScoped([this](double) { Tick(); })) {}

void TimeUpdater::Tick() {
    const double now = _clock.RealtimeSeconds();
    // A microsecond of slack keeps summed frame times from missing a whole-second tick.
    if (now + 1e-6 < _nextTick) return;
    _nextTick += 1.0;
    if (_nextTick <= now) _nextTick = now + 1.0;
    _timers.Invoke();
}

}  // namespace mahjong
