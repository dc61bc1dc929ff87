#include "app/core/DelayedCalls.h"

#include <algorithm>

namespace mahjong {

DelayedCalls::DelayedCalls(const IClock& clock, FrameUpdaters& updaters)
    : _clock(clock), _frame(updaters.SubscribeScoped([this](double) { Tick(); })) {}

ListenerId DelayedCalls::After(double seconds, std::function<void()> action) {
    if (!action) return kNoListener;
    ListenerId id = _nextId++;
    _calls.push_back(Call{id, _clock.RealtimeSeconds() + std::max(0.0, seconds), std::move(action)});
    return id;
}

bool DelayedCalls::Cancel(ListenerId id) {
    auto it = std::find_if(_calls.begin(), _calls.end(), [id](const Call& c) { return c.id == id; });
    if (it == _calls.end()) return false;
    _calls.erase(it);
    return true;
}

void DelayedCalls::Tick() {
    const double now = _clock.RealtimeSeconds();
    const ListenerId firstNew = _nextId;  // calls added while ticking wait for the next frame
    for (;;) {
        auto next = _calls.end();
        for (auto it = _calls.begin(); it != _calls.end(); ++it) {
            if (it->id >= firstNew || it->due > now + 1e-6) continue;  // slack for summed frame times
            if (next == _calls.end() || it->due < next->due) next = it;
        }
        if (next == _calls.end()) return;
        auto action = std::move(next->action);
        _calls.erase(next);
        action();
    }
}

}  // namespace mahjong
