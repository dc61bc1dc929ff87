#pragma once
// The rewarded ads of this build, which wires no ad network (it ships in the game): every
// ad "plays" and rewards on the next dispatcher pass, unless a test says otherwise.
#include <functional>
#include <string>
#include <vector>

#include "base/Dispatcher.h"
#include "gameplay/powerups/IRewardedAds.h"

namespace mahjong {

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
