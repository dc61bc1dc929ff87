#pragma once
// A fixed set of worker threads for the simulator: For(count, work) runs work(0) ..
// work(count - 1) on the workers and the calling thread and returns when all are done.
// With one job everything runs on the calling thread, in index order, with no thread
// started at all (the game's frame-stepped runs).
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mahjong {

class ParallelRunner {
public:
    // jobs <= 0 takes every core.
    explicit ParallelRunner(int jobs);
    ~ParallelRunner();
    ParallelRunner(const ParallelRunner&) = delete;
    ParallelRunner& operator=(const ParallelRunner&) = delete;

    int Jobs() const { return _jobs; }
    static int AllCores();

    // Not re-entrant: work must not call For on the same runner. The first exception
    // thrown by work is rethrown here once every item has finished or been skipped.
    void For(int64_t count, const std::function<void(int64_t)>& work);

private:
    void WorkerLoop();
    void RunItems(std::unique_lock<std::mutex>& lock);

    int _jobs;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    const std::function<void(int64_t)>* _work = nullptr;
    int64_t _count = 0;
    int64_t _next = 0;
    int64_t _finished = 0;
    uint64_t _generation = 0;
    int _busy = 0;
    bool _quit = false;
    std::exception_ptr _error;
};

}  // namespace mahjong
