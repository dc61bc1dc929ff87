#pragma once
// The stand-in for a content delivery service: assets fetched by address and answered after
// a simulated delay, read from the app's own content by the loader it is given. Without a
// network (the shared reachability flag) or with the failure switch on, the answer is
// nothing and the caller falls back; nothing throws. The engine's pictures and timers come
// in through the loader and the scheduler, so the service stays free of them.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/Log.h"
#include "services/assets/Reachability.h"

namespace mahjong {

template <class T>
class AssetDelivery {
public:
    using Callback = std::function<void(std::shared_ptr<T>)>;
    // The asset at an address of the delivery's own content; nullptr when missing.
    using Loader = std::function<std::shared_ptr<T>(const std::string&)>;
    // Runs the call after so many seconds of the frame loop.
    using Scheduler = std::function<void(double, std::function<void()>)>;

    AssetDelivery(const Reachability& reachability, Loader loader, Scheduler scheduler)
        : _reachability(reachability), _loader(std::move(loader)), _scheduler(std::move(scheduler)) {}
    ~AssetDelivery() { *_alive = false; }
    AssetDelivery(const AssetDelivery&) = delete;
    AssetDelivery& operator=(const AssetDelivery&) = delete;

    // Answers once, never before the delay: the asset, or nullptr when the fetch failed.
    void Fetch(const std::string& address, Callback done) {
        std::weak_ptr<bool> alive = _alive;
        _scheduler(std::max(0.0, delaySeconds), [this, alive, address, done = std::move(done)] {
            if (alive.expired()) return;
            ++answered;
            std::shared_ptr<T> asset;
            if (!_reachability.HasInternet())
                Log::Info("Asset delivery: no connection for {}", address);
            else if (failing)
                Log::Warning("Asset delivery: the fetch of {} failed", address);
            else if (_loader)
                asset = _loader(address);
            if (done) done(std::move(asset));
        });
    }

    bool HasInternet() const { return _reachability.HasInternet(); }

    // Seconds a fetch takes.
    double delaySeconds = 0.2;
    // Every fetch fails while set (a server that answers with errors).
    bool failing = false;
    // Fetches answered so far, failed or not.
    int answered = 0;

private:
    const Reachability& _reachability;
    Loader _loader;
    Scheduler _scheduler;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace mahjong
