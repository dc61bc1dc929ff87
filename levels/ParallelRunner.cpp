/*
 * Runs a batch of indexed items on worker threads plus the caller. For publishes the batch under
 * the mutex and raises the generation, which wakes the workers; caller and workers then take
 * indices from one shared counter in RunItems.
 */
#include "levels/ParallelRunner.h"

namespace mahjong {

int ParallelRunner::AllCores() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

ParallelRunner::ParallelRunner(int jobs) : _jobs(jobs <= 0 ? AllCores() : jobs) {
    // Starts at 1 because the calling thread is a job too: four jobs start three threads.
    for (int i = 1; i < _jobs; ++i)
        _workers.emplace_back([this] { WorkerLoop(); });
}

ParallelRunner::~ParallelRunner() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    for (std::thread& t : _workers)
        t.join();
}

// Entered and left with the lock held.
void ParallelRunner::RunItems(std::unique_lock<std::mutex>& lock) {
    // One index at a time, the lock held only between items.
    while (_next < _count) {
        const int64_t index = _next++;
        const std::function<void(int64_t)>& work = *_work;
        // After an error the remaining items are claimed and counted but not run, so _finished
        // still reaches _count and For can return.
        const bool skip = _error != nullptr;
        lock.unlock();
        std::exception_ptr error;
        if (!skip) {
            try {
                work(index);
            } catch (...) {
                error = std::current_exception();
            }
        }
        lock.lock();
        if (error && !_error) _error = error;
        ++_finished;
    }
}

void ParallelRunner::WorkerLoop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        // The generation outlasts the notification, so a worker busy at that moment still sees the
        // new batch.
        _wake.wait(lock, [&] { return _quit || _generation != seen; });
        if (_quit) return;
        seen = _generation;
        ++_busy;
        RunItems(lock);
        --_busy;
        if (_finished == _count && _busy == 0) _done.notify_all();
    }
}

void ParallelRunner::For(int64_t count, const std::function<void(int64_t)>& work) {
    if (count <= 0) return;
    // Here an exception leaves at once and later indices are never reached.
    if (_jobs == 1 || count == 1) {
        for (int64_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _work = &work;
    _count = count;
    _next = 0;
    _finished = 0;
    _error = nullptr;
    ++_generation;
    _wake.notify_all();
    RunItems(lock);
    // Workers that woke late must leave RunItems before the next For reuses the fields.
    _done.wait(lock, [&] { return _finished == _count && _busy == 0; });
    _work = nullptr;
    std::exception_ptr error = _error;
    _error = nullptr;
    lock.unlock();
    if (error) std::rethrow_exception(error);
}

}  // namespace mahjong
