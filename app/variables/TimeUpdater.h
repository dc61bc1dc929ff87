#pragma once
// Ticks the running timer variables once per second of real time, in the order they
// started. Driven by the per-frame updaters; a frame that comes after a long pause ticks
// once, not once per missed second.
#include <functional>

#include "app/core/CallbackList.h"
#include "app/core/FrameUpdaters.h"
#include "base/Clock.h"

namespace mahjong {

class TimeUpdater {
public:
    TimeUpdater(const IClock& clock, FrameUpdaters& updaters);
    TimeUpdater(const TimeUpdater&) = delete;
    TimeUpdater& operator=(const TimeUpdater&) = delete;

    // The timer ticks while the handle lives.
    [[nodiscard]] Subscription Register(std::function<void()> update) {
        return _timers.SubscribeScoped(std::move(update));
    }
    size_t Count() const { return _timers.Count(); }

    void Tick();

private:
    const IClock& _clock;
    CallbackList<> _timers;
    double _nextTick;
    Subscription _frame;
};

}  // namespace mahjong
