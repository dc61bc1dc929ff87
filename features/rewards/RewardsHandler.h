#pragma once
// Every item reward of the game goes through here: stored as pending (saved, so rewards of
// a run that ended before the claim are granted at the next start), shown by the rewards
// popup, then claimed plainly or multiplied by a rewarded ad into the inventory.
//
// Rewards that arrive while others wait are queued behind them, never written over them;
// the popup shows them one after the other, oldest first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/ui/UISystem.h"
#include "app/variables/RecordVariable.h"
#include "services/inventory/InventoryResource.h"

namespace mahjong {

enum class RewardViewType { GiftBox = 0, Chest = 1, RiverRace = 2, LevelChest = 3 };

struct PendingReward {
    ItemEntryArray rewards;
    std::string placement;
    int viewType = 0;
    int multiplier = 2;
    std::string description;
};
MAHJONG_JSON_RECORD(PendingReward, rewards, placement, viewType, multiplier, description)

struct PendingRewardsData {
    std::vector<PendingReward> pending;
};
MAHJONG_JSON_RECORD(PendingRewardsData, pending)

class RewardsHandler {
public:
    static constexpr const char* GrovePlacement = "harmony_grove_rewards";

    struct Wiring {
        Dispatcher& dispatcher;
        Inventory& inventory;
        UISystem& uiSystem;
        UIStateBase& rewardsState;
        // The grove counts its chests claimed plainly.
        std::function<void()> onGroveRewardsClaimed;
    };

    explicit RewardsHandler(Wiring wiring);
    RewardsHandler(const RewardsHandler&) = delete;
    RewardsHandler& operator=(const RewardsHandler&) = delete;

    std::vector<ReactiveVariableBase*> SavedVariables() { return {&_pendingVariable}; }

    // The oldest pending reward, if any.
    const PendingReward* Front() const;
    size_t PendingCount() const { return _pendingVariable.Value().pending.size(); }

    void SetRewards(RewardViewType viewType, const ItemEntryArray& rewards, int multiplier,
                    const std::string& placement, const std::string& description);
    // Stores the rewards and opens the popup (nothing for an empty reward).
    void ShowRewards(RewardViewType viewType, const ItemEntryArray& rewards, int multiplier,
                     const std::string& placement, const std::string& description);
    // Grants rewards at once, without the popup (a special offer).
    void ClaimRewards(RewardViewType viewType, const ItemEntryArray& rewards, const std::string& placement);
    // Grants the oldest pending reward as it stands.
    void ClaimRewards();
    // Grants the oldest pending reward with every amount times the multiplier, reported under
    // the prefixed placement ("double_progress_rewards").
    void ClaimMultiplied(int multiplier, const std::string& prefix);
    // Start-up: everything still pending from an earlier run is granted, oldest first.
    void ClaimAllPending();
    // The popup closed: the next pending reward, if any, opens it again.
    void OnPopupClosed();
    void SetGroveRewardsClaimed(std::function<void()> claimed) { _onGroveRewardsClaimed = std::move(claimed); }

private:
    void Award(const ItemEntryArray& rewards, int multiplier, const std::string& source);
    void PopFront();

    Inventory& _inventory;
    UISystem& _uiSystem;
    UIStateBase& _rewardsState;
    std::function<void()> _onGroveRewardsClaimed;
    RecordVariable<PendingRewardsData> _pendingVariable;
};

// "double" for a multiplier of 2, else "x3".
std::string RewardMultiplierPrefix(int multiplier);

}  // namespace mahjong
