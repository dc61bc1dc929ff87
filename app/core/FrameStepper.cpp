#include "app/core/FrameStepper.h"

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
    for (int i = 0; i < count; ++i) Step();
}

int FrameStepper::Advance(double seconds) {
    const double end = _clock.RealtimeSeconds() + seconds;
    int frames = 0;
    // A small tolerance keeps floating-point drift from adding a stray frame.
    while (_clock.RealtimeSeconds() < end - 1e-9) {
        Step();
        ++frames;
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
