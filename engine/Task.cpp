/*
 * Runs coroutine tasks from a Step called once a frame, and ends or cancels them. A task that
 * suspends leaves an entry in _waits; Step takes the whole list, resumes the entries that are due
 * and puts the rest back ahead of new ones. A finished task passes control straight to the first
 * task awaiting it, while further awaiters go through _ready to the next Step. Cancelling a
 * started task marks and queues it, and FinalizeCancelled destroys its frame once _resumeDepth is
 * back to zero.
 */
#include "engine/Task.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

namespace {
// Frame times are sums of 1/60 s in floating point: 6 frames may add up to 0.0999999 s. A
// microsecond of slack keeps a 0.1 s delay from costing a seventh frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

namespace detail {

TaskState::~TaskState() {
    if (handle) handle.destroy();
}

coro::coroutine_handle<> PromiseBase::FinalAwaiter::Finish(TaskState* state,
                                                           coro::coroutine_handle<> self) noexcept {
    if (state->status != TaskStatus::Failed) state->status = TaskStatus::Done;
    // Taken out before the frame goes, since state is not read after destroy. The handle is
    // cleared first too, so ~TaskState has nothing to destroy a second time.
    auto continuations = std::move(state->continuations);
    TaskRunner* runner = state->runner;
    state->handle = nullptr;
    self.destroy();  // the frame's locals go now; nothing of the frame is touched after this
    coro::coroutine_handle<> next = coro::noop_coroutine();
    bool first = true;
    for (auto& weak : continuations) {
        auto parent = weak.lock();
        if (!parent || parent->cancelRequested || parent->Finished() || !parent->handle) continue;
        // Only one handle can be returned for direct resumption. With three tasks awaiting this
        // one, the first continues now and the other two in the next Step.
        if (first) {
            next = parent->handle;
            first = false;
        } else if (runner) {
            runner->Ready(parent);
        }
    }
    return next;
}

void PromiseBase::unhandled_exception() noexcept {
    state->status = TaskStatus::Failed;
    try {
        // Rethrown to learn its type. Control then reaches final_suspend, so awaiting tasks still
        // wake up.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Task failed: {}", e.what());
    } catch (...) {
        Log::Error("Task failed with an unknown exception");
    }
}

void CancelUnstarted(TaskState& state) {
    state.status = TaskStatus::Cancelled;
    state.cancelRequested = true;
    if (state.handle) state.handle.destroy();
    state.handle = nullptr;
}

}  // namespace detail

TaskRunner::~TaskRunner() {
    // Frames are destroyed with their states; nothing may resume from here on.
    _waits.clear();
    _ready.clear();
    _cancelled.clear();
    auto live = std::move(_live);
    // All are marked before the first frame is destroyed: a local's destructor that cancels
    // another task then finds it Finished and does nothing.
    for (auto& s : live) {
        s->status = TaskStatus::Cancelled;
        s->runner = nullptr;
    }
    for (auto& s : live) {
        auto h = s->handle;
        s->handle = nullptr;
        if (h) h.destroy();
    }
}

void TaskRunner::Adopt(const std::shared_ptr<detail::TaskState>& state) {
    state->runner = this;
    state->status = TaskStatus::Running;
    _live.push_back(state);
}

void TaskRunner::Resume(coro::coroutine_handle<> h) {
    // Counts resumptions in progress, so a task that cancels itself, or the task that started it,
    // does not lose a frame that is still executing.
    ++_resumeDepth;
    h.resume();
    --_resumeDepth;
    if (_resumeDepth == 0) FinalizeCancelled();
}

void TaskRunner::Cancel(const std::shared_ptr<detail::TaskState>& state) {
    if (!state || state->Finished() || state->cancelRequested) return;
    if (state->status == TaskStatus::Created) {
        detail::CancelUnstarted(*state);
        return;
    }
    // Set before the awaited task is cancelled, so that ending the child does not put this parent
    // in _ready.
    state->cancelRequested = true;
    if (state->awaiting) Cancel(state->awaiting);
    _cancelled.push_back(state);
    if (_resumeDepth == 0) FinalizeCancelled();
}

void TaskRunner::FinalizeCancelled() {
    ++_resumeDepth;  // a destructor that cancels more tasks only queues them
    // By index and with a copied pointer, since the destructors run below can append to _cancelled
    // and move its storage.
    for (size_t i = 0; i < _cancelled.size(); ++i) {
        auto s = _cancelled[i];
        if (s->Finished()) continue;
        s->status = TaskStatus::Cancelled;
        auto continuations = std::move(s->continuations);
        auto h = s->handle;
        s->handle = nullptr;
        s->awaiting.reset();
        if (h) h.destroy();
        for (auto& weak : continuations)
            if (auto parent = weak.lock(); parent && !parent->cancelRequested && !parent->Finished())
                _ready.push_back(parent);
    }
    _cancelled.clear();
    --_resumeDepth;
}

void TaskRunner::Step() {
    // Counted before anything resumes: a Frames(2) wait begun at step 5 stores 7, whether it began
    // inside that Step or after it.
    ++_steps;
    double now = Now();
    ++_resumeDepth;
    // Tasks whose awaited task ended by cancellation or alongside another continuation.
    auto ready = std::move(_ready);
    _ready.clear();
    for (auto& weak : ready) {
        auto s = weak.lock();
        if (s && !s->cancelRequested && !s->Finished() && s->handle) s->handle.resume();
    }
    // Taken out whole, so waits added by resumed tasks neither disturb this loop nor come due in
    // the same Step.
    auto waits = std::move(_waits);
    _waits.clear();
    std::vector<Wait> kept;
    for (auto& w : waits) {
        auto& s = w.state;
        if (s->cancelRequested || s->Finished()) continue;
        bool due = false;
        switch (w.kind) {
            case Wait::Kind::Until:
                due = now >= w.deadline - kTimeTolerance;
                break;
            case Wait::Kind::Frames:
                due = _steps >= w.step;
                break;
            case Wait::Kind::Condition:
                try {
                    due = !w.condition || w.condition();
                } catch (const std::exception& e) {
                    Log::Error("Task condition failed: {}", e.what());
                    Cancel(s);
                    continue;
                }
                break;
        }
        if (due)
            w.handle.resume();
        else
            kept.push_back(std::move(w));
    }
    // Waits begun during this step go after the ones still pending, keeping their order.
    kept.insert(kept.end(), std::make_move_iterator(_waits.begin()), std::make_move_iterator(_waits.end()));
    _waits = std::move(kept);
    --_resumeDepth;
    FinalizeCancelled();
    _live.erase(std::remove_if(_live.begin(), _live.end(), [](const auto& s) { return s->Finished(); }),
                _live.end());
}

namespace {
Task<> DelayedCallBody(double seconds, std::function<void()> fn) {
    // Zero or fewer seconds does not suspend, so fn then runs before DelayedCall returns.
    co_await Delay(seconds);
    fn();
}

Task<> PeriodicBody(double interval, std::function<void()> fn, double firstDelay, const IClock* clock) {
    double next = clock->RealtimeSeconds() + (firstDelay < 0 ? interval : firstDelay);
    for (;;) {
        co_await DelayUntil(next);
        fn();
        // Keeps the rhythm; periods missed during a stall are skipped, not called in a burst.
        next += interval;
        // With an interval of 1, a call due at 1 and made at 1.02 is followed by one at 2; made at
        // 4.5, by one at 5.5.
        if (next <= clock->RealtimeSeconds() - kTimeTolerance) next = clock->RealtimeSeconds() + interval;
    }
}
}  // namespace

Task<> TaskRunner::DelayedCall(double seconds, std::function<void()> fn) {
    return Start(DelayedCallBody(seconds, std::move(fn)));
}

Task<> TaskRunner::Periodic(double interval, std::function<void()> fn, double firstDelay) {
    if (interval <= 0) interval = 1.0 / 60;
    return Start(PeriodicBody(interval, std::move(fn), firstDelay, &_clock));
}

void TaskRunner::CancelAll() {
    // A copy, because a frame destroyed by Cancel may start a task and so grow _live.
    auto live = _live;
    for (auto& s : live)
        Cancel(s);
}

size_t TaskRunner::LiveCount() const {
    return static_cast<size_t>(
        std::count_if(_live.begin(), _live.end(), [](const auto& s) { return !s->Finished(); }));
}

}  // namespace mahjong
