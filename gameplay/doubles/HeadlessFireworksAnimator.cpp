/*
 * Counts each flight, then awaits the firework timeline with two empty arguments.
 */
#include "gameplay/doubles/HeadlessFireworksAnimator.h"

namespace mahjong {

Task<> HeadlessFireworksAnimator::Fly(std::vector<ITileView*>, std::vector<ITileView*>) {
    ++flights;
    co_await FireworkTimeline({}, {});
}

}  // namespace mahjong
