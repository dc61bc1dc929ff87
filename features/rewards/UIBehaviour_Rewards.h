#pragma once
// The rewards popup ("rewards"): the oldest pending reward in its box (gift, chest or level
// chest), opened with a short animation; its items; a plain claim, and a claim multiplied by
// a rewarded ad when the reward's multiplier is above 1. Each claim runs once per popup; an
// ad that does not pay leaves both buttons usable.
#include <functional>
#include <string>
#include <vector>

#include "app/config/DelayNoAdOptionData.h"
#include "app/variables/RecordVariable.h"
#include "base/Random.h"
#include "engine/Task.h"
#include "features/rewards/RewardsHandler.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/powerups/IRewardedAds.h"
#include "gameplay/screens/ShellScreen.h"

namespace mahjong {

// Claimed rewards fly off: every item grows, then one after the other (a random pause of up
// to 0.05 s between them) shrinks and drops off the screen. Ends when the last has gone.
Task<> FlyClaimedRewardsAway(TweenManager& tweens, IRandom& random, std::vector<Node::Ptr> items);

class UIBehaviour_Rewards final : public ShellScreen {
public:
    // Item positions by number of entries (up to four; more use the four-entry row).
    static Vec2 ItemPosition(size_t count, size_t index);
    // The icon of an item: a glyph of the UI font.
    static const char* ItemGlyph(const std::string& item);

    struct Wiring {
        RewardsHandler& rewardsHandler;
        IRewardedAds& rewardedAds;
        InputsHandler& inputsHandler;
        const RecordVariable<DelayNoAdOptionData>& delayConfig;
        IRandom& random;
        // action ("reward_show", "simple_claim", "double_claim"), placement.
        std::function<void(const std::string&, const std::string&)> sendRewardAction;
        std::function<void(const std::string&)> sendMilestone;
    };

    UIBehaviour_Rewards(ScreenHost& host, UIStateBase& state, Wiring wiring);
    ~UIBehaviour_Rewards() override;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    struct ItemView {
        Node::Ptr node;
        UILabel::Ptr amount;
        UILabel::Ptr times;
        int value = 0;
    };

    void OnClaim();
    void OnDouble();
    Task<> Opening();
    Task<> Multiplied(int multiplier);
    Task<> Claimed();
    void Close();

    Wiring _w;
    UIPopup::Ptr _view;
    Node::Ptr _box;
    UILabel::Ptr _boxGlyph;
    UILabel::Ptr _header;
    Node::Ptr _items;
    std::vector<ItemView> _itemViews;
    UIButton::Ptr _claim;
    UIButton::Ptr _double;
    PendingReward _shown;
    bool _claiming = false;
    bool _adRunning = false;
    // Both end with the screen: the routine is cancelled, the ad's answer dropped.
    ScopedTask<> _routine;
    Subscription _adWait;
};

}  // namespace mahjong
