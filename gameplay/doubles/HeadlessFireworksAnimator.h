#pragma once
// The firework flight's timing without visuals, for tests: the rockets' 1.56 s, then 0.1 s.
#include "gameplay/powerups/IFireworksAnimator.h"

namespace mahjong {

class HeadlessFireworksAnimator final : public IFireworksAnimator {
public:
    Task<> Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) override;
    int flights = 0;
};

}  // namespace mahjong
