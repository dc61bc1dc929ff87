/*
 * Runs the firework's timing as a coroutine on the task runner's clock, so the frame callback gets
 * elapsed time rather than a frame count.
 */
#include "gameplay/powerups/IFireworksAnimator.h"

namespace mahjong {

namespace {

// The runner the awaiting task runs on, without suspending it.
struct CurrentRunner {
    TaskRunner* runner = nullptr;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    bool await_suspend(coro::coroutine_handle<P> h) noexcept {
        // Suspension is the point where an awaiter is handed the coroutine's handle, and so its
        // runner; returning false resumes the task at once.
        runner = detail::StateOf(h)->runner;
        return false;
    }
    TaskRunner* await_resume() const noexcept { return runner; }
};

}  // namespace

Task<> FireworkTimeline(std::function<void(double elapsed)> eachFrame, std::function<void()> onCleared) {
    TaskRunner* runner = co_await CurrentRunner{};
    const double started = runner->Now();
    for (;;) {
        const double elapsed = runner->Now() - started;
        if (eachFrame) eachFrame(elapsed);
        // Checked after the callback, so the callback also sees the final time: a frame at 1.55 is
        // followed by another, one at 1.57 is the last.
        if (elapsed >= FireworkTimes::ClearSeconds) break;
        co_await NextFrame();
    }
    if (onCleared) onCleared();
    co_await Delay(FireworkTimes::EndPause);
}

}  // namespace mahjong
