#pragma once
// The firework flight from the matched firework tiles to their targets. The scene's
// animator flies rockets; the headless one (gameplay/doubles) only takes the flight's time.
#include <vector>

#include "engine/Task.h"

namespace mahjong {

class ITileView;

class IFireworksAnimator {
public:
    virtual ~IFireworksAnimator() = default;
    // Both lists have the same length; a null view is skipped. Completes when the rockets
    // have arrived and been cleared away.
    virtual Task<> Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) = 0;
};

}  // namespace mahjong
