#pragma once
// The rewarded ads of this build, which wires no ad network (it ships in the game): every
// ad "plays" and rewards on the next dispatcher pass, unless a test says otherwise.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "base/Dispatcher.h"
#include "gameplay/powerups/IRewardedAds.h"

namespace mahjong {

class InstantRewardedAds final : public IRewardedAds {
public:
    explicit InstantRewardedAds(Dispatcher& dispatcher) : _dispatcher(dispatcher) {}
    Subscription ShowRewarded(const std::string& placement, std::function<void(bool)> onDone) override {
        placements.push_back(placement);
        const bool reward = rewards;
        auto done = std::make_shared<CallbackList<bool>>();
        Subscription waiting = done->SubscribeScoped(std::move(onDone));
        _dispatcher.Enqueue([done, reward] { done->Invoke(reward); });
        return waiting;
    }
    bool rewards = true;
    std::vector<std::string> placements;

private:
    Dispatcher& _dispatcher;
};

}  // namespace mahjong
