#pragma once
// Calls that run once after a real-time delay, checked once per frame. Delays are measured
// on the clock's realtime, so tests move a FakeClock instead of sleeping.
#include <functional>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/core/FrameUpdaters.h"
#include "base/Clock.h"

namespace mahjong {

class DelayedCalls {
public:
    DelayedCalls(const IClock& clock, FrameUpdaters& updaters);
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    // Runs `action` on the first frame at least `seconds` after now (never inside this call).
    ListenerId After(double seconds, std::function<void()> action);
    bool Cancel(ListenerId id);
    size_t Pending() const { return _calls.size(); }

    void Tick();

private:
    struct Call {
        ListenerId id;
        double due;
        std::function<void()> action;
    };

    const IClock& _clock;
    std::vector<Call> _calls;
    ListenerId _nextId = 1;
    Subscription _frame;
};

}  // namespace mahjong
