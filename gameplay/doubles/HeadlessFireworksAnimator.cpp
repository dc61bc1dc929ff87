#include "gameplay/doubles/HeadlessFireworksAnimator.h"

namespace mahjong {

Task<> HeadlessFireworksAnimator::Fly(std::vector<ITileView*>, std::vector<ITileView*>) {
    ++flights;
    co_await Delay(1.56);
    co_await Delay(0.1);
}

}  // namespace mahjong
