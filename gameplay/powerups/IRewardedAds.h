#pragma once
// Rewarded ads as the power-up buttons use them, and the stand-in of this build (no ad
// network is wired): every ad "plays" and rewards on the next dispatcher pass, unless a
// test says otherwise.
#include <functional>
#include <string>
#include <vector>

#include "base/Dispatcher.h"

namespace mahjong {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // onDone(rewarded) runs exactly once.
    virtual void ShowRewarded(const std::string& placement, std::function<void(bool)> onDone) = 0;
};

class InstantRewardedAds final : public IRewardedAds {
public:
    explicit InstantRewardedAds(Dispatcher& dispatcher) : _dispatcher(dispatcher) {}
    void ShowRewarded(const std::string& placement, std::function<void(bool)> onDone) override {
        placements.push_back(placement);
        const bool reward = rewards;
        _dispatcher.Enqueue([onDone = std::move(onDone), reward] { onDone(reward); });
    }
    bool rewards = true;
    std::vector<std::string> placements;

private:
    Dispatcher& _dispatcher;
};

}  // namespace mahjong
