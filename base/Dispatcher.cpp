#include "Dispatcher.h"

#include <exception>

#include "Log.h"

namespace mahjong {

void Dispatcher::Enqueue(Action action) {
    if (!action) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(action));
}

int Dispatcher::Drain() {
    std::deque<Action> batch;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        batch.swap(_queue);
    }
    int ran = 0;
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("Dispatcher action failed: {}", e.what());
        } catch (...) {
            Log::Error("Dispatcher action failed with an unknown error");
        }
        ++ran;
    }
    return ran;
}

bool Dispatcher::Empty() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.empty();
}

}  // namespace mahjong
