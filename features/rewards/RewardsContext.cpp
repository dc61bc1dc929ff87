/*
 * Ties the progress chest to the pending-reward queue: the level picks a segment, and that
 * segment's rewards are queued for the popup. Members are built in declaration order, which
 * matters because progressRewardsHandler and rewardsHandler are given references to members before
 * them.
 */
#include "features/rewards/RewardsContext.h"

#include "levels/LevelsRecords.h"

namespace mahjong {

RewardsContext::RewardsContext(const GameplayPlatform& p, GameplayCore& core, Inventory& inventory)
    : rewardsState(core.uiSystem, "rewards"),
      progressRewardsConfig(
          p.dispatcher, core.remoteConfigSystem, ConfigKeys::ProgressRewards,
          ReadContentDefault<ProgressRewardsConfig>(core.content, ConfigKeys::ProgressRewards)),
      progressRewardsHandler(progressRewardsConfig),
      rewardsHandler({p.dispatcher, inventory, core.uiSystem, rewardsState, {}}) {}

void RewardsContext::OpenProgressChest(int level) {
    std::optional<ProgressReward> segment = progressRewardsHandler.GetRewardData(level);
    // A level at which the chest is unavailable queues nothing.
    if (!segment) return;
    rewardsHandler.ShowRewards(RewardViewType::LevelChest, segment->rewards, segment->ad_reward_multiplier,
                               ProgressRewardsHandler::Placement, "");
}

}  // namespace mahjong
