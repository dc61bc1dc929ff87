#pragma once
// Rewards and the level-progress chest, with the rewards popup's state and its view.
//
//   RewardsContext rewards(platform, core, inventory);
//   RewardsViews views(host, rewards, {...});
#include <vector>

#include "features/rewards/ProgressRewardsHandler.h"
#include "features/rewards/RewardsHandler.h"
#include "features/rewards/UIBehaviour_Rewards.h"
#include "gameplay/flow/GameplayContext.h"

namespace mahjong {

class RewardsContext {
public:
    RewardsContext(const GameplayPlatform& platform, GameplayCore& core, Inventory& inventory);
    RewardsContext(const RewardsContext&) = delete;
    RewardsContext& operator=(const RewardsContext&) = delete;

    void Enable() { progressRewardsConfig.Enable(); }
    // The main systems are ready: rewards left pending by an earlier run are granted.
    void OnSystemsInitialized() { rewardsHandler.ClaimAllPending(); }
    std::vector<ReactiveVariableBase*> SavedVariables() { return rewardsHandler.SavedVariables(); }
    // Opens the chest of the run that this (zero-based) level completes.
    void OpenProgressChest(int level);

    UIStatePopup rewardsState;
    ProgressRewardsConfigVariable_Configurable progressRewardsConfig;
    ProgressRewardsHandler progressRewardsHandler;
    RewardsHandler rewardsHandler;
};

struct RewardsViews {
    RewardsViews(ScreenHost& host, RewardsContext& context, UIBehaviour_Rewards::Wiring wiring)
        : rewards(host, context.rewardsState, std::move(wiring)) {
        host.Add(rewards);
    }
    UIBehaviour_Rewards rewards;
};

}  // namespace mahjong
