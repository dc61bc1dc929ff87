#pragma once
// A scheduler whose calls the test runs by hand, oldest first. Each call is called off when
// its handle goes, as the game's delayed calls are.
#include <functional>
#include <utility>
#include <vector>

#include "base/SubscriptionList.h"

namespace mahjong::testing {

class ManualCalls {
public:
    ManualCalls() = default;
    ~ManualCalls() { _calls->Close(); }
    ManualCalls(const ManualCalls&) = delete;
    ManualCalls& operator=(const ManualCalls&) = delete;

    Subscription Schedule(double seconds, std::function<void()> call) {
        delays.push_back(seconds);
        return _calls->Add(std::move(call));
    }
    // A scheduler to inject.
    auto Scheduler() {
        return
            [this](double seconds, std::function<void()> call) { return Schedule(seconds, std::move(call)); };
    }
    size_t Pending() const { return _calls->entries.size(); }
    // Runs the oldest call still scheduled.
    void RunOne() {
        std::function<void()> call = std::move(_calls->entries.front().value);
        _calls->entries.erase(_calls->entries.begin());
        call();
    }

    std::vector<double> delays;  // of every call scheduled

private:
    SubscriptionList<std::function<void()>>* _calls = new SubscriptionList<std::function<void()>>;
};

}  // namespace mahjong::testing
