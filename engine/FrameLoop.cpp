/*
 * Turns uneven clock callbacks into fixed steps: Tick adds the clock time since its last call to a
 * lag, spends that lag in RunUpdate calls worth 1/60 s each, and renders once if at least one ran.
 * The three kinds of hook share one list, tagged by phase, and RunPhase picks out its own.
 * Removing a hook only empties its slot, so the list keeps its shape while a phase walks it;
 * RunUpdate sweeps the empty slots at its end.
 */
#include "engine/FrameLoop.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

FrameLoop::FrameLoop(const IClock& clock, Dispatcher& dispatcher, TaskRunner& tasks, TweenManager& tweens)
    : _clock(clock), _dispatcher(dispatcher), _tasks(tasks), _tweens(tweens), _hooks(new Hooks) {}

FrameLoop::~FrameLoop() {
    _hooks->Close();
}

Subscription FrameLoop::Add(Hook hook, Phase phase) {
    if (!hook) return {};
    return _hooks->Add(Slot{std::move(hook), phase});
}

Subscription FrameLoop::AddUpdate(Hook hook) {
    return Add(std::move(hook), Phase::Update);
}
Subscription FrameLoop::AddLateUpdate(Hook hook) {
    return Add(std::move(hook), Phase::Late);
}
Subscription FrameLoop::AddSecondTick(Hook hook) {
    return Add(std::move(hook), Phase::Second);
}

namespace {
// A hook that throws must not take the frame down with it.
void Guarded(const char* phase, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Frame {} failed: {}", phase, e.what());
    } catch (...) {
        Log::Error("Frame {} failed", phase);
    }
}
}  // namespace

void FrameLoop::RunPhase(Phase phase, const char* name) {
    std::vector<Entry>& hooks = _hooks->entries;
    size_t count = hooks.size();  // hooks added now start next frame
    // Runs a copy of the hook: while it runs it may remove itself, which empties the slot, or add
    // another, which may move the vector's storage.
    for (size_t i = 0; i < count; ++i)
        if (hooks[i].value.phase == phase && hooks[i].value.hook) Guarded(name, Hook(hooks[i].value.hook));
}

void FrameLoop::RunUpdate() {
    ++_frames;
    double now = _clock.RealtimeSeconds();
    if (_input) Guarded("input", _input);
    _dispatcher.Drain();
    if (_nextSecond == 0) _nextSecond = now + 1;
    if (now >= _nextSecond) {
        RunPhase(Phase::Second, "second tick");
        _nextSecond += 1;
        // Due at 10 with the clock at 13.5: 11 has passed too, so the next is 14.5.
        if (_nextSecond <= now) _nextSecond = now + 1;  // after a stall, once is enough
    }
    RunPhase(Phase::Update, "update");
    Guarded("tasks", [this] { _tasks.Step(); });
    Guarded("tweens", [this] { _tweens.Step(DeltaTime()); });
    RunPhase(Phase::Late, "late update");
    std::vector<Entry>& hooks = _hooks->entries;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Entry& e) { return !e.value.hook; }),
                hooks.end());
}

int FrameLoop::Tick() {
    double now = _clock.RealtimeSeconds();
    if (!_started) {
        _started = true;
        _last = now;
        _lag = kFrameSeconds;  // the first callback runs a frame at once
    } else {
        // A clock that steps back adds nothing.
        _lag += std::max(0.0, now - _last);
        _last = now;
    }
    // With a limit of 4, a lag of 0.1 s (six frames) runs four updates, and the two frames left
    // over are dropped below.
    int ran = 0;
    // A small tolerance: a clock advanced by 1/60 in floating point may fall a hair short.
    while (_lag >= kFrameSeconds - 1e-7 && ran < _maxCatchUp) {
        RunUpdate();
        _lag -= kFrameSeconds;
        ++ran;
    }
    if (_lag >= kFrameSeconds) _lag = 0;  // too far behind: drop the rest
    // The tolerance can leave the lag a hair below zero.
    if (_lag < 0) _lag = 0;
    if (ran > 0 && _render) Guarded("render", _render);
    return ran;
}

double FrameLoop::SecondsUntilNextUpdate() const {
    if (!_started) return 0;
    double elapsed = _lag + std::max(0.0, _clock.RealtimeSeconds() - _last);
    return std::max(0.0, kFrameSeconds - elapsed);
}

}  // namespace mahjong
