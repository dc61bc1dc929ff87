/*
 * Holds actions with a realtime due time and runs them from a tick hooked to the frame updaters.
 * Each tick picks the earliest due call, takes it off the list and runs it, and repeats until none
 * is due.
 */
#include "app/core/DelayedCalls.h"

#include <algorithm>

namespace mahjong {

DelayedCalls::DelayedCalls(const IClock& clock, FrameUpdaters& updaters)
    : _clock(clock), _state(new State), _frame(updaters.SubscribeScoped([this](double) { Tick(); })) {}

DelayedCalls::~DelayedCalls() {
    _frame.Reset();
    _state->Close();
}

Subscription DelayedCalls::After(double seconds, std::function<void()> action) {
    if (!action) return {};
    return _state->Add(Call{_clock.RealtimeSeconds() + std::max(0.0, seconds), std::move(action)});
}

void DelayedCalls::Tick() {
    const double now = _clock.RealtimeSeconds();
    std::vector<State::Entry>& calls = _state->entries;
    const uint64_t firstNew = _state->nextId;  // calls added while ticking wait for the next frame
    for (;;) {
        auto next = calls.end();
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->id >= firstNew || it->value.due > now + 1e-6) continue;  // slack for summed frame times
            if (next == calls.end() || it->value.due < next->value.due) next = it;
        }
        if (next == calls.end()) return;
        // The call leaves the list before it runs, because the action may add or drop calls and
        // invalidate iterators; the search then starts over.
        auto action = std::move(next->value.action);
        calls.erase(next);
        action();
    }
}

}  // namespace mahjong
