#include "app/core/FrameStepper.h"

#include <algorithm>
#include <cmath>

namespace mahjong {

FrameStepper::FrameStepper(FakeClock& clock, Dispatcher& dispatcher, FrameUpdaters& updaters,
                           double frameSeconds)
    : _clock(clock),
      _dispatcher(dispatcher),
      _updaters(updaters),
      _frameSeconds(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0) {}

void FrameStepper::Step() {
    _clock.Advance(_frameSeconds);
    _dispatcher.Drain();
    _updaters.Tick(_frameSeconds);
    ++_frameCount;
}

void FrameStepper::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Step();
}

int FrameStepper::Advance(double seconds) {
    if (seconds <= 0.0) return 0;
    // Whole frames of about one frame's length, landing exactly on the target time, so that
    // summed frame durations never leave the clock a hair short of a whole second.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / _frameSeconds)));
    const double utcStart = _clock.UtcNowSeconds();
    const double realStart = _clock.RealtimeSeconds();
    for (int i = 1; i <= frames; ++i) {
        const double offset = seconds * i / frames;
        const double delta = realStart + offset - _clock.RealtimeSeconds();
        _clock.Advance(delta);
        _clock.SetUtc(utcStart + offset);
        _dispatcher.Drain();
        _updaters.Tick(delta);
        ++_frameCount;
    }
    return frames;
}

int FrameStepper::Settle(int maxFrames) {
    int frames = 0;
    do {
        Step();
        ++frames;
    } while (!_dispatcher.Empty() && frames < maxFrames);
    return frames;
}

}  // namespace mahjong
