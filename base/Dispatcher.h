#pragma once
// The main-thread dispatcher: a FIFO queue of work guarded by one lock and drained once
// per frame by the frame loop. It is the only way work from another thread reaches the
// game, and reactive variables use it to announce changes one pass later.
#include <functional>

#include "base/Subscription.h"

namespace mahjong {

class Dispatcher {
public:
    using Action = std::function<void()>;

    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Safe from any thread.
    void Enqueue(Action action);

    // A lane is for work that captures its owner: the owner keeps the handle, and whatever
    // it queued through the lane and has not run yet is dropped when the handle goes.
    // Lanes are opened and dropped on the main thread; Enqueue through one from any thread
    // while its handle lives. Work queued through an empty handle is dropped.
    Subscription OpenLane();
    void Enqueue(const Subscription& lane, Action action);

    // Runs the actions queued before this call, in order. Actions queued while draining
    // run on the next drain, so a change announced during a drain is one pass later.
    // An action that throws is logged and the rest still run. Returns how many ran.
    int Drain();

    bool Empty() const;

private:
    struct State;
    State* _state;
};

}  // namespace mahjong
