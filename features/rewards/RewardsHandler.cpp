/*
 * Keeps a first-in, first-out queue of rewards in a saved variable and pays them into the
 * inventory. ShowRewards appends and opens the popup; a claim awards the front entry and then
 * removes it; OnPopupClosed opens the popup again while entries remain. Claims act on whatever is
 * in front, so a caller showing a reward relies on new ones being added only at the back.
 */
#include "features/rewards/RewardsHandler.h"

#include <limits>

#include <fmt/format.h>

#include "base/Log.h"

namespace mahjong {

std::string RewardMultiplierPrefix(int multiplier) {
    return multiplier == 2 ? std::string("double") : fmt::format("x{}", multiplier);
}

RewardsHandler::RewardsHandler(Wiring w)
    : _inventory(w.inventory),
      _uiSystem(w.uiSystem),
      _rewardsState(w.rewardsState),
      _onGroveRewardsClaimed(std::move(w.onGroveRewardsClaimed)),
      _pendingVariable(w.dispatcher, "Rewards_Pending", PendingRewardsData{}) {}

const PendingReward* RewardsHandler::Front() const {
    const auto& pending = _pendingVariable.Value().pending;
    return pending.empty() ? nullptr : &pending.front();
}

// The multiplier is stored as an offer for the popup, not applied to the amounts; a plain claim
// still pays them once.
void RewardsHandler::SetRewards(RewardViewType viewType, const ItemEntryArray& rewards, int multiplier,
                                const std::string& placement, const std::string& description) {
    _pendingVariable.ValueRef().pending.push_back(
        {rewards, placement, static_cast<int>(viewType), multiplier, description});
    _pendingVariable.ForceSerialize();
}

void RewardsHandler::ShowRewards(RewardViewType viewType, const ItemEntryArray& rewards, int multiplier,
                                 const std::string& placement, const std::string& description) {
    if (rewards.itemEntries.empty()) return;
    SetRewards(viewType, rewards, multiplier, placement, description);
    // If the popup is already up, the new entry just waits; OnPopupClosed brings it up later.
    if (!_uiSystem.IsShown(_rewardsState)) _uiSystem.Activate(_rewardsState);
}

void RewardsHandler::ClaimRewards(RewardViewType, const ItemEntryArray& rewards,
                                  const std::string& placement) {
    Award(rewards, 1, placement);
}

void RewardsHandler::ClaimRewards() {
    const PendingReward* front = Front();
    if (front == nullptr) return;
    if (front->placement == GrovePlacement && _onGroveRewardsClaimed) _onGroveRewardsClaimed();
    Award(front->rewards, 1, front->placement);
    // Comes last because front points into the list that this erases from.
    PopFront();
}

void RewardsHandler::ClaimMultiplied(int multiplier, const std::string& prefix) {
    const PendingReward* front = Front();
    if (front == nullptr) return;
    // Under the prefixed placement the grove does not count the claim: it counts plain ones.
    Award(front->rewards, multiplier, prefix + "_" + front->placement);
    PopFront();
}

void RewardsHandler::ClaimAllPending() {
    // Ends because each claim removes one entry, even when its items are unknown and nothing is
    // granted.
    while (Front() != nullptr)
        ClaimRewards();
}

void RewardsHandler::OnPopupClosed() {
    if (Front() != nullptr && !_uiSystem.IsShown(_rewardsState)) _uiSystem.Activate(_rewardsState);
}

void RewardsHandler::Award(const ItemEntryArray& rewards, int multiplier, const std::string& source) {
    for (const ItemEntry& entry : rewards.itemEntries) {
        InventoryResource* resource = _inventory.Find(entry.item);
        if (resource == nullptr) {
            Log::Error("Reward of unknown item \"{}\" from {} not granted", entry.item, source);
            continue;
        }
        // Multiplied in 64 bits, then capped at the int maximum: 1,500,000,000 doubled is
        // 3,000,000,000 and is granted as 2,147,483,647.
        const int64_t amount = static_cast<int64_t>(entry.amount) * multiplier;
        resource->Award(static_cast<int>(std::min<int64_t>(amount, std::numeric_limits<int>::max())), source);
    }
}

void RewardsHandler::PopFront() {
    auto& pending = _pendingVariable.ValueRef().pending;
    if (!pending.empty()) pending.erase(pending.begin());
    _pendingVariable.ForceSerialize();
}

}  // namespace mahjong
