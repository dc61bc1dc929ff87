#pragma once
// The stand-in for a content delivery service: assets fetched by address and answered after
// a simulated delay, read from the app's own content by the loader it is given. Without a
// network (the shared reachability flag) or with the failure switch on, the answer is
// nothing and the caller falls back; nothing throws. The engine's pictures and timers come
// in through the loader and the scheduler, so the service stays free of them.
//
// Each fetch is a handle: the caller keeps it while it waits, and dropping it (or the
// delivery going first) calls the answer off along with its scheduled call.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/Log.h"
#include "base/SubscriptionList.h"
#include "services/assets/Reachability.h"

namespace mahjong {

template <class T>
class AssetDelivery {
public:
    using Callback = std::function<void(std::shared_ptr<T>)>;
    // The asset at an address of the delivery's own content; nullptr when missing.
    using Loader = std::function<std::shared_ptr<T>(const std::string&)>;
    // Runs the call after so many seconds of the frame loop, unless the handle goes first.
    using Scheduler = std::function<Subscription(double, std::function<void()>)>;

    AssetDelivery(const Reachability& reachability, Loader loader, Scheduler scheduler)
        : _reachability(reachability),
          _loader(std::move(loader)),
          _scheduler(std::move(scheduler)),
          _fetches(new Fetches) {}
    ~AssetDelivery() { _fetches->Close(); }
    AssetDelivery(const AssetDelivery&) = delete;
    AssetDelivery& operator=(const AssetDelivery&) = delete;

    // Answers once, never before the delay: the asset, or nullptr when the fetch failed. No
    // answer comes once the handle is dropped.
    [[nodiscard]] Subscription Fetch(const std::string& address, Callback done) {
        const uint64_t id = _fetches->nextId;
        Subscription fetch = _fetches->Add(Subscription());
        Subscription scheduled =
            _scheduler
                ? _scheduler(std::max(0.0, delaySeconds),
                             [this, id, address, done = std::move(done)] { Answer(id, address, done); })
                : Subscription();
        if (Subscription* slot = _fetches->Find(id)) *slot = std::move(scheduled);
        return fetch;
    }
    // Fetches still waiting for their answer.
    size_t Pending() const { return _fetches->entries.size(); }

    bool HasInternet() const { return _reachability.HasInternet(); }

    // Seconds a fetch takes.
    double delaySeconds = 0.2;
    // Every fetch fails while set (a server that answers with errors).
    bool failing = false;
    // Fetches answered so far, failed or not.
    int answered = 0;

private:
    using Fetches = SubscriptionList<Subscription>;  // each fetch's scheduled call

    // By value: dropping the scheduled call's handle may free the call that runs this.
    void Answer(uint64_t id, std::string address, Callback done) {
        _fetches->Remove(id);
        ++answered;
        std::shared_ptr<T> asset;
        if (!_reachability.HasInternet())
            Log::Info("Asset delivery: no connection for {}", address);
        else if (failing)
            Log::Warning("Asset delivery: the fetch of {} failed", address);
        else if (_loader)
            asset = _loader(address);
        if (done) done(std::move(asset));
    }

    const Reachability& _reachability;
    Loader _loader;
    Scheduler _scheduler;
    Fetches* _fetches;
};

}  // namespace mahjong
