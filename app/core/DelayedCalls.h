#pragma once
// Calls that run once after a real-time delay, checked once per frame. Delays are measured
// on the clock's realtime, so tests move a FakeClock instead of sleeping.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/core/FrameUpdaters.h"
#include "base/Clock.h"
#include "base/SubscriptionList.h"

namespace mahjong {

class DelayedCalls {
public:
    DelayedCalls(const IClock& clock, FrameUpdaters& updaters);
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    // Runs `action` on the first frame at least `seconds` after now (never inside this call),
    // unless the handle goes first: dropping it calls the action off.
    [[nodiscard]] Subscription After(double seconds, std::function<void()> action);
    size_t Pending() const { return _state->entries.size(); }

    void Tick();

private:
    struct Call {
        double due;
        std::function<void()> action;
    };
    using State = SubscriptionList<Call>;

    const IClock& _clock;
    State* _state;
    Subscription _frame;
};

}  // namespace mahjong
