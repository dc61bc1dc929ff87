#pragma once
// The level-progress chest: progression levels from `unlock_level` on are counted in runs
// (segments); winning the last level of a run pays its chest. The onboarding segments come
// once, in order, then the after-onboarding segments repeat for ever.
#include <optional>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/remote/RecordVariable_Configurable.h"

namespace mahjong {

struct ProgressReward {
    int levels = 0;
    ItemEntryArray rewards;
    int ad_reward_multiplier = 2;
};
MAHJONG_JSON_RECORD(ProgressReward, levels, rewards, ad_reward_multiplier)

struct ProgressRewardsConfig {
    bool enabled = false;
    int unlock_level = 1;
    std::vector<ProgressReward> onboarding;
    std::vector<ProgressReward> after_onboarding;

    int UnlockLevel() const { return unlock_level < 1 ? 1 : unlock_level; }
    // A record whose walk could not end (no repeating segment, or a segment without levels)
    // is treated as having no chest.
    bool IsUsable() const;
};
MAHJONG_JSON_RECORD(ProgressRewardsConfig, enabled, unlock_level, onboarding, after_onboarding)

namespace ConfigKeys {
inline constexpr const char* ProgressRewards = "progress_rewards";
}  // namespace ConfigKeys

using ProgressRewardsConfigVariable_Configurable = RecordVariable_Configurable<ProgressRewardsConfig>;

class ProgressRewardsHandler {
public:
    static constexpr const char* Placement = "progress_rewards";

    explicit ProgressRewardsHandler(const ProgressRewardsConfigVariable_Configurable& config)
        : _config(config) {}

    const ProgressRewardsConfig& Config() const { return _config.Value(); }
    // level: the board's zero-based level (the player sees level + 1).
    bool IsAvailable(int level) const;
    // The segment of that level; none when the chest is not available there.
    std::optional<ProgressReward> GetRewardData(int level) const;
    // The level's one-based position in its segment (0 when not available).
    int GetProgressionLevel(int level) const;
    // Winning this level completes its segment.
    bool HasRewards(int level) const;

private:
    struct Place {
        const ProgressReward* segment = nullptr;
        int position = 0;
    };
    std::optional<Place> Locate(int level) const;

    const ProgressRewardsConfigVariable_Configurable& _config;
};

}  // namespace mahjong
