#pragma once
// Asynchronous tasks as C++20 coroutines, stepped by the frame loop on the main thread.
//
//   Task<> Blink(Node::Ptr node) {
//       co_await Delay(0.5);             // real time; resumes at the task phase of a frame
//       co_await NextFrame();            // one whole frame
//       co_await WaitUntil([&] { ... }); // tested at once, then once per frame
//       int n = co_await Count();        // another task (started here if it was not)
//   }
//   Task<> t = runner.Start(Blink(node));  // runs at once up to its first wait
//   t.Cancel();
//
// A task is lazy until started or awaited. Cancelling a task cancels the task it awaits and
// destroys its frame (locals are destroyed) without resuming it; a task that awaited the
// cancelled one resumes on the next frame. An exception that leaves a task ends that task
// only: it is logged and the awaiting task resumes with a default value. Dropping a Task
// handle does not stop the task. Give coroutines their inputs as parameters, not as lambda
// captures: a lambda's captures die with the lambda object.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "engine/Coroutine.h"

namespace mahjong {

class TaskRunner;
template <typename T = void>
class Task;

enum class TaskStatus { Created, Running, Done, Cancelled, Failed };

namespace detail {

struct TaskState : std::enable_shared_from_this<TaskState> {
    coro::coroutine_handle<> handle;
    TaskRunner* runner = nullptr;
    TaskStatus status = TaskStatus::Created;
    bool cancelRequested = false;
    std::shared_ptr<TaskState> awaiting;
    std::vector<std::weak_ptr<TaskState>> continuations;

    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    virtual ~TaskState();
    bool Finished() const {
        return status == TaskStatus::Done || status == TaskStatus::Cancelled || status == TaskStatus::Failed;
    }
};

template <typename T>
struct ResultState : TaskState {
    std::optional<T> value;
};

struct PromiseBase {
    TaskState* state = nullptr;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> h) noexcept {
            return Finish(h.promise().state, h);
        }
        void await_resume() const noexcept {}
        static coro::coroutine_handle<> Finish(TaskState* state, coro::coroutine_handle<> self) noexcept;
    };

    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept;
};

template <typename T>
struct Promise : PromiseBase {
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& v) {
        static_cast<ResultState<T>*>(state)->value = std::forward<U>(v);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() const noexcept {}
};

template <typename P>
TaskState* StateOf(coro::coroutine_handle<P> h) {
    return h.promise().state;
}

}  // namespace detail

template <typename T>
class Task {
public:
    using promise_type = detail::Promise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState> state) : _state(std::move(state)) {}

    bool Valid() const { return _state != nullptr; }
    TaskStatus Status() const { return _state ? _state->status : TaskStatus::Cancelled; }
    // Ended in any way.
    bool IsDone() const { return !_state || _state->Finished(); }
    bool IsCompleted() const { return Status() == TaskStatus::Done; }
    bool IsCancelled() const { return Status() == TaskStatus::Cancelled; }
    bool IsFailed() const { return Status() == TaskStatus::Failed; }
    void Cancel() const;
    const std::shared_ptr<detail::TaskState>& State() const { return _state; }

    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    U Result() const {
        auto* s = static_cast<detail::ResultState<U>*>(_state.get());
        return s && s->value ? *s->value : U{};
    }

    auto operator co_await() const;

private:
    std::shared_ptr<detail::TaskState> _state;
};

// A task owned by the object its body touches, so it may capture `this`: cancelled when the
// handle goes or a new task is assigned over it.
template <typename T = void>
class ScopedTask {
public:
    ScopedTask() = default;
    ScopedTask(Task<T> task) : _task(std::move(task)) {}  // implicit: reads like the task
    ~ScopedTask() { _task.Cancel(); }
    ScopedTask(const ScopedTask&) = delete;
    ScopedTask& operator=(const ScopedTask&) = delete;
    ScopedTask(ScopedTask&& other) noexcept : _task(std::exchange(other._task, Task<T>())) {}
    ScopedTask& operator=(ScopedTask&& other) noexcept {
        return *this = std::exchange(other._task, Task<T>());
    }
    ScopedTask& operator=(Task<T> task) {
        if (task.State() != _task.State()) _task.Cancel();
        _task = std::move(task);
        return *this;
    }

    void Cancel() const { _task.Cancel(); }
    bool Valid() const { return _task.Valid(); }
    bool IsDone() const { return _task.IsDone(); }
    TaskStatus Status() const { return _task.Status(); }
    const Task<T>& Get() const { return _task; }

private:
    Task<T> _task;
};

// Steps the tasks' waits; owned by the frame loop's owner.
class TaskRunner {
public:
    explicit TaskRunner(const IClock& clock) : _clock(clock) {}
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Starts a task now; it runs until its first wait. Returns the same task.
    template <typename T>
    Task<T> Start(Task<T> task) {
        if (task.Valid() && task.State()->status == TaskStatus::Created) {
            Adopt(task.State());
            Resume(task.State()->handle);
        }
        return task;
    }

    // Once per frame: resumes the tasks whose wait is over, in the order they began waiting.
    void Step();

    // fn after the delay; cancel the task to call it off.
    Task<> DelayedCall(double seconds, std::function<void()> fn);
    // fn every interval seconds (first after firstDelay, or after one interval when negative).
    Task<> Periodic(double interval, std::function<void()> fn, double firstDelay = -1);

    void CancelAll();
    size_t LiveCount() const;
    double Now() const { return _clock.RealtimeSeconds(); }
    long StepCount() const { return _steps; }

    // Used by the awaitables.
    struct Wait {
        enum class Kind { Until, Frames, Condition } kind = Kind::Until;
        std::shared_ptr<detail::TaskState> state;
        coro::coroutine_handle<> handle;
        double deadline = 0;
        long step = 0;
        std::function<bool()> condition;
    };
    void AddWait(Wait wait) { _waits.push_back(std::move(wait)); }
    void Adopt(const std::shared_ptr<detail::TaskState>& state);
    void Cancel(const std::shared_ptr<detail::TaskState>& state);
    void Ready(const std::shared_ptr<detail::TaskState>& state) { _ready.push_back(state); }

private:
    void Resume(coro::coroutine_handle<> h);
    void FinalizeCancelled();

    const IClock& _clock;
    std::vector<Wait> _waits;
    std::vector<std::shared_ptr<detail::TaskState>> _live;
    std::vector<std::shared_ptr<detail::TaskState>> _cancelled;
    std::vector<std::weak_ptr<detail::TaskState>> _ready;
    int _resumeDepth = 0;
    long _steps = 0;
};

// --- awaitables ---

namespace detail {
template <typename P>
void Suspend(coro::coroutine_handle<P> h, TaskRunner::Wait wait) {
    TaskState* s = StateOf(h);
    wait.state = s->shared_from_this();
    wait.handle = h;
    s->runner->AddWait(std::move(wait));
}
}  // namespace detail

// Until the clock's real time reaches the deadline (checked at the task phase, never in the
// frame that began the wait).
struct DelayUntil {
    explicit DelayUntil(double realtimeDeadline) : deadline(realtimeDeadline) {}
    double deadline;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        TaskRunner::Wait w;
        w.kind = TaskRunner::Wait::Kind::Until;
        w.deadline = deadline;
        detail::Suspend(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

// A real-time delay; zero or less continues at once.
struct Delay {
    explicit Delay(double delaySeconds) : seconds(delaySeconds) {}
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        TaskRunner::Wait w;
        w.kind = TaskRunner::Wait::Kind::Until;
        w.deadline = detail::StateOf(h)->runner->Now() + seconds;
        detail::Suspend(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

// Whole frames: Frames(1) resumes at the next frame's task phase.
struct Frames {
    explicit Frames(int frames) : count(frames) {}
    int count;
    bool await_ready() const noexcept { return count <= 0; }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        TaskRunner::Wait w;
        w.kind = TaskRunner::Wait::Kind::Frames;
        w.step = detail::StateOf(h)->runner->StepCount() + count;
        detail::Suspend(h, std::move(w));
    }
    void await_resume() const noexcept {}
};
inline Frames NextFrame() {
    return Frames{1};
}

// A condition tested now and then once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> test) : condition(std::move(test)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        TaskRunner::Wait w;
        w.kind = TaskRunner::Wait::Kind::Condition;
        w.condition = condition;
        detail::Suspend(h, std::move(w));
    }
    void await_resume() const noexcept {}
};
inline WaitUntil WaitWhile(std::function<bool()> condition) {
    return WaitUntil{[c = std::move(condition)] { return !c(); }};
}

// --- templates ---

namespace detail {

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState> child;
    TaskState* parent = nullptr;

    bool await_ready() const noexcept { return !child || child->Finished(); }
    template <typename P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> h) {
        parent = StateOf(h);
        parent->awaiting = child;
        child->continuations.push_back(parent->weak_from_this());
        if (child->status == TaskStatus::Created) {
            parent->runner->Adopt(child);
            return child->handle;  // start the child now
        }
        return coro::noop_coroutine();
    }
    T await_resume() {
        if (parent) parent->awaiting.reset();
        if constexpr (!std::is_void_v<T>) {
            auto* s = static_cast<ResultState<T>*>(child.get());
            return s && s->value ? *s->value : T{};
        }
    }
};

template <typename T>
Task<T> Promise<T>::get_return_object() {
    auto s = std::make_shared<ResultState<T>>();
    s->handle = coro::coroutine_handle<Promise<T>>::from_promise(*this);
    state = s.get();
    return Task<T>(s);
}

inline Task<void> Promise<void>::get_return_object() {
    auto s = std::make_shared<TaskState>();
    s->handle = coro::coroutine_handle<Promise<void>>::from_promise(*this);
    state = s.get();
    return Task<void>(s);
}

void CancelUnstarted(TaskState& state);

}  // namespace detail

template <typename T>
auto Task<T>::operator co_await() const {
    return detail::TaskAwaiter<T>{_state};
}

template <typename T>
void Task<T>::Cancel() const {
    if (!_state || _state->Finished()) return;
    if (_state->runner)
        _state->runner->Cancel(_state);
    else
        detail::CancelUnstarted(*_state);
}

}  // namespace mahjong
