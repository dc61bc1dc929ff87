/*
 * Mirrors the process set into the view's blocker: Start subscribes once, however often it is
 * called, and both Start and later changes go through Refresh, which recomputes the flag.
 */
#include "gameplay/input/InputsBlocker.h"

namespace mahjong {

InputsBlocker::InputsBlocker(ProcessesVariable& processes, std::function<void(bool shown)> setBlockerShown)
    : _processes(processes), _setBlockerShown(std::move(setBlockerShown)) {}

void InputsBlocker::Start() {
    if (!_started) {
        _started = true;
        _subscription = _processes.SubscribeScoped([this] { Refresh(); });
    }
    Refresh();
}

void InputsBlocker::Refresh() {
    _shown = !_processes.IsEmpty();
    if (_setBlockerShown) _setBlockerShown(_shown);
}

}  // namespace mahjong
