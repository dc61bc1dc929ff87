#include "app/core/DelayedCalls.h"

#include <algorithm>

namespace mahjong {

DelayedCalls::DelayedCalls(const IClock& clock, FrameUpdaters& updaters)
    : _clock(clock), _state(new State), _frame(updaters.SubscribeScoped([this](double) { Tick(); })) {}

DelayedCalls::~DelayedCalls() {
    _frame.Reset();
    std::vector<Call> calls = std::move(_state->calls);
    _state->calls.clear();
    _state->Retire();
}

void DelayedCalls::State::Remove(uint64_t id) {
    auto it = std::find_if(calls.begin(), calls.end(), [id](const Call& c) { return c.id == id; });
    if (it != calls.end()) calls.erase(it);
}

Subscription DelayedCalls::After(double seconds, std::function<void()> action) {
    if (!action) return {};
    const uint64_t id = _state->nextId++;
    _state->calls.push_back(Call{id, _clock.RealtimeSeconds() + std::max(0.0, seconds), std::move(action)});
    return _state->Hand(id);
}

void DelayedCalls::Tick() {
    const double now = _clock.RealtimeSeconds();
    std::vector<Call>& calls = _state->calls;
    const uint64_t firstNew = _state->nextId;  // calls added while ticking wait for the next frame
    for (;;) {
        auto next = calls.end();
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->id >= firstNew || it->due > now + 1e-6) continue;  // slack for summed frame times
            if (next == calls.end() || it->due < next->due) next = it;
        }
        if (next == calls.end()) return;
        auto action = std::move(next->action);
        calls.erase(next);
        action();
    }
}

}  // namespace mahjong
