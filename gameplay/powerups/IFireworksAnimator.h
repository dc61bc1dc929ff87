#pragma once
// The firework flight from the matched firework tiles to their targets. The scene's
// animator flies rockets; the headless one (gameplay/doubles) runs the same timeline with
// nothing to draw.
#include <functional>
#include <vector>

#include "engine/Task.h"

namespace mahjong {

class ITileView;

// The flight's timeline, in seconds from launch: the rockets land, are cleared away, and the
// flight ends after a short pause.
namespace FireworkTimes {
inline constexpr double LandSeconds = 1.5;
inline constexpr double ClearSeconds = 1.56;
inline constexpr double EndPause = 0.1;
}  // namespace FireworkTimes

// Runs the timeline: eachFrame(seconds since launch) at launch and then once a frame, the
// last time at or after ClearSeconds; then onCleared; then the pause. Either may be unset.
Task<> FireworkTimeline(std::function<void(double elapsed)> eachFrame, std::function<void()> onCleared);

class IFireworksAnimator {
public:
    virtual ~IFireworksAnimator() = default;
    // Both lists have the same length; a null view is skipped. Completes when the rockets
    // have arrived and been cleared away.
    virtual Task<> Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) = 0;
};

}  // namespace mahjong
