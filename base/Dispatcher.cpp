/*
 * Queues work from any thread and runs it on the thread that calls Drain. Each item carries a
 * rising number, which Drain uses as a cut-off, and a lane, which Remove uses to drop an owner's
 * pending work. The mutex guards the queue and both counters but is not held while an action runs.
 */
#include "Dispatcher.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>

#include "Log.h"

namespace mahjong {

struct Dispatcher::State final : SubscriptionSource {
    struct Item {
        uint64_t seq;
        uint64_t lane;  // 0: not on a lane
        Action action;
    };

    mutable std::mutex mutex;
    std::deque<Item> queue;
    uint64_t nextSeq = 0;
    uint64_t nextLane = 1;

    using SubscriptionSource::Hand;
    using SubscriptionSource::Retire;

    void Push(uint64_t lane, Action action) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(Item{nextSeq++, lane, std::move(action)});
    }

    void Remove(uint64_t lane) override {
        std::deque<Item> dropped;  // destroyed outside the lock: captures may enqueue
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->lane == lane) {
                dropped.push_back(std::move(*it));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Dispatcher::Dispatcher() : _state(new State) {}

Dispatcher::~Dispatcher() {
    // Declared first, so destroyed last: pending actions die after Retire, when a lane handle they
    // captured no longer calls Remove.
    std::deque<State::Item> left;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        left.swap(_state->queue);
    }
    _state->Retire();
}

void Dispatcher::Enqueue(Action action) {
    if (action) _state->Push(0, std::move(action));
}

Subscription Dispatcher::OpenLane() {
    uint64_t lane;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        lane = _state->nextLane++;
    }
    return _state->Hand(lane);
}

void Dispatcher::Enqueue(const Subscription& lane, Action action) {
    // Id 0 would file the work as laneless, where no handle could drop it.
    if (action && lane.Id() != 0) _state->Push(lane.Id(), std::move(action));
}

int Dispatcher::Drain() {
    uint64_t end;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        // If nextSeq is 5 here, items up to 4 run; one that they queue gets 5 and waits for the
        // next call.
        end = _state->nextSeq;
    }
    int ran = 0;
    for (;;) {
        Action action;
        {
            // One at a time: an action may close a lane whose later work must not run.
            std::lock_guard<std::mutex> lock(_state->mutex);
            if (_state->queue.empty() || _state->queue.front().seq >= end) break;
            // Moved out so that it runs unlocked: the mutex isn't recursive, and the action may
            // enqueue or close a lane.
            action = std::move(_state->queue.front().action);
            _state->queue.pop_front();
        }
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("Dispatcher action failed: {}", e.what());
        } catch (...) {
            Log::Error("Dispatcher action failed with an unknown error");
        }
        // An action that threw counts too.
        ++ran;
    }
    return ran;
}

bool Dispatcher::Empty() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->queue.empty();
}

}  // namespace mahjong
