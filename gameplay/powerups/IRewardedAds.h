#pragma once
// Rewarded ads as the power-up buttons use them. This build wires no ad network; its
// stand-in is gameplay/doubles/InstantRewardedAds.h.
#include <functional>
#include <string>

#include "base/Subscription.h"

namespace mahjong {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // onDone(rewarded) runs exactly once, unless the returned handle goes first.
    [[nodiscard]] virtual Subscription ShowRewarded(const std::string& placement,
                                                    std::function<void(bool)> onDone) = 0;
};

}  // namespace mahjong
