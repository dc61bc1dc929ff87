#pragma once
// The firework flight without visuals, for tests: the scene's timeline with nothing drawn.
#include "gameplay/powerups/IFireworksAnimator.h"

namespace mahjong {

class HeadlessFireworksAnimator final : public IFireworksAnimator {
public:
    Task<> Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) override;
    int flights = 0;
};

}  // namespace mahjong
