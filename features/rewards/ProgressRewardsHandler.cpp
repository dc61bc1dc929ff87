/*
 * Finds which run of levels a zero-based level falls in and how far into that run it is. The
 * public queries all go through Locate, which asks IsAvailable first, so a disabled or unusable
 * record yields no place. The configuration is read afresh on each call.
 */
#include "features/rewards/ProgressRewardsHandler.h"

namespace mahjong {

bool ProgressRewardsConfig::IsUsable() const {
    if (after_onboarding.empty()) return false;
    for (const auto* list : {&onboarding, &after_onboarding})
        for (const ProgressReward& segment : *list)
            if (segment.levels < 1) return false;
    // An empty onboarding list passes: the repeating segments then start at the unlock level.
    return true;
}

bool ProgressRewardsHandler::IsAvailable(int level) const {
    const ProgressRewardsConfig& config = Config();
    return config.enabled && config.IsUsable() && static_cast<int64_t>(level) + 1 >= config.UnlockLevel();
}

std::optional<ProgressRewardsHandler::Place> ProgressRewardsHandler::Locate(int level) const {
    if (!IsAvailable(level)) return std::nullopt;
    const ProgressRewardsConfig& config = Config();
    // n counts from 0 at the first counted level.
    int64_t n = static_cast<int64_t>(level) + 1 - config.UnlockLevel();
    for (const ProgressReward& segment : config.onboarding) {
        if (n < segment.levels) return Place{&segment, static_cast<int>(n + 1)};
        n -= segment.levels;
    }
    // The cycle repeats: skip whole cycles instead of walking them.
    int64_t cycle = 0;
    for (const ProgressReward& segment : config.after_onboarding)
        cycle += segment.levels;
    // IsUsable guarantees cycle is at least 1. With unlock level 1, onboarding of 3 levels and
    // repeating segments of 5 and 10, level 20 gives n = 20, then 17 after onboarding, then 17 %
    // 15 = 2: position 3 of the 5-level segment.
    n %= cycle;
    for (const ProgressReward& segment : config.after_onboarding) {
        if (n < segment.levels) return Place{&segment, static_cast<int>(n + 1)};
        n -= segment.levels;
    }
    return std::nullopt;
}

std::optional<ProgressReward> ProgressRewardsHandler::GetRewardData(int level) const {
    auto place = Locate(level);
    if (!place) return std::nullopt;
    return *place->segment;
}

int ProgressRewardsHandler::GetProgressionLevel(int level) const {
    auto place = Locate(level);
    return place ? place->position : 0;
}

bool ProgressRewardsHandler::HasRewards(int level) const {
    auto place = Locate(level);
    return place && place->position == place->segment->levels;
}

}  // namespace mahjong
