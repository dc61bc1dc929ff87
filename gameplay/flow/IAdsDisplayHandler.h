#pragma once
// What the game flow asks of the ads policy.
#include <functional>

#include "board/BoardEnums.h"
#include "gameplay/flow/LevelInterstitialPlacement.h"

namespace mahjong {

class IAdsDisplayHandler {
public:
    virtual ~IAdsDisplayHandler() = default;
    // May show an interstitial for this level moment. onClose (may be empty) runs exactly
    // once when the attempt is over, whether an ad was shown or not.
    virtual void ShowLevelInterstitial(LevelInterstitialPlacement placement, GameType gameType,
                                       std::function<void()> onClose = {}) = 0;
};

}  // namespace mahjong
