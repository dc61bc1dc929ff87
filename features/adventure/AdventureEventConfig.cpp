#include "features/adventure/AdventureEventConfig.h"

#include <algorithm>

namespace mahjong {

AdventureEventWindow AdventureEventConfig::WindowAt(int64_t now) const {
    constexpr int64_t kMinimum = 60;
    // Kept within a century each, so the sums below cannot overflow.
    constexpr int64_t kMaximum = int64_t{100} * 365 * 86400;
    const int64_t duration = std::clamp(duration_seconds, kMinimum, kMaximum);
    const int64_t pause = std::clamp(pause_seconds, kMinimum, kMaximum);
    const int64_t period = duration + pause;
    AdventureEventWindow window;
    if (now < first_start) {
        window.nextStart = first_start;
        return window;
    }
    // A start far in the past (or a clock far ahead) still lands in range.
    const uint64_t elapsed = static_cast<uint64_t>(now) - static_cast<uint64_t>(first_start);
    window.index = static_cast<int64_t>(elapsed / static_cast<uint64_t>(period));
    window.start = now - static_cast<int64_t>(elapsed % static_cast<uint64_t>(period));
    window.end = window.start + duration;
    window.nextStart = window.start + period;
    window.running = now < window.end;
    return window;
}

std::string AdventureEventConfig::ProgressionIdOf(int64_t index) const {
    if (progressions.empty()) return {};
    const int64_t size = static_cast<int64_t>(progressions.size());
    return progressions[static_cast<size_t>(((index % size) + size) % size)];
}

}  // namespace mahjong
