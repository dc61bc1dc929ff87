#pragma once
// The main-thread dispatcher: a FIFO queue of work guarded by one lock and drained once
// per frame by the frame loop. It is the only way work from another thread reaches the
// game, and reactive variables use it to announce changes one pass later.
#include <deque>
#include <functional>
#include <mutex>

namespace mahjong {

class Dispatcher {
public:
    using Action = std::function<void()>;

    // Safe from any thread.
    void Enqueue(Action action);

    // Runs the actions queued before this call, in order. Actions queued while draining
    // run on the next drain, so a change announced during a drain is one pass later.
    // An action that throws is logged and the rest still run. Returns how many ran.
    int Drain();

    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::deque<Action> _queue;
};

}  // namespace mahjong
