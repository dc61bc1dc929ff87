#pragma once
// Drives frames without a window: advances a fake clock by one frame, drains the
// dispatcher and ticks the per-frame updaters. Tests and headless runs use it to play
// timers, delays and once-per-frame behaviour without sleeping.
#include "app/core/FrameUpdaters.h"
#include "base/Clock.h"
#include "base/Dispatcher.h"

namespace mahjong {

class FrameStepper {
public:
    FrameStepper(FakeClock& clock, Dispatcher& dispatcher, FrameUpdaters& updaters,
                 double frameSeconds = 1.0 / 60.0);

    // One frame: the clock moves by one frame, then the dispatcher drains, then updaters tick.
    void Step();
    void Frames(int count);
    // Runs frames of about one frame's length until exactly `seconds` of clock time have
    // passed (at least one frame). Returns the number of frames run.
    int Advance(double seconds);
    // Runs frames until the dispatcher is empty after a frame, at most maxFrames.
    int Settle(int maxFrames = 100);

    double FrameSeconds() const { return _frameSeconds; }
    long FrameCount() const { return _frameCount; }

private:
    FakeClock& _clock;
    Dispatcher& _dispatcher;
    FrameUpdaters& _updaters;
    double _frameSeconds;
    long _frameCount = 0;
};

// Everything a frame needs, on a fake clock: for tests and headless runs.
struct FakeFrameLoop {
    FakeClock clock;
    Dispatcher dispatcher;
    FrameUpdaters updaters;
    FrameStepper stepper{clock, dispatcher, updaters};

    void Step() { stepper.Step(); }
    void Frames(int count) { stepper.Frames(count); }
    int Advance(double seconds) { return stepper.Advance(seconds); }
};

}  // namespace mahjong
