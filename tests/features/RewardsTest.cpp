// Rewards: pending rewards queued and saved, claims plain and multiplied, rewards left by an
// earlier run granted at start; the level-progress chest's runs of levels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/FrameStepper.h"
#include "features/rewards/ProgressRewardsHandler.h"
#include "features/rewards/RewardsHandler.h"
#include "features/rewards/UIBehaviour_Rewards.h"

namespace mahjong {
namespace {

// Drives RewardsHandler with a real inventory and popup state: rewards are queued, claimed from
// the front, and carried to a second handler through their saved text. The progress tests walk
// level numbers through ProgressRewardsHandler and compare the paying ones with hand-worked
// tables. A last test reads the shipped record from the content folder and checks that its runs
// carry rewards. The remote service here offers no values, so the tables' own configurations
// decide the results.
class NoRemoteValues final : public IRemoteConfigService {
public:
    std::string GetString(const std::string&) const override { return {}; }
    bool GetBool(const std::string&) const override { return false; }
    // Reports failure before returning, so the returned subscription has nothing left to cancel.
    Subscription Fetch(std::function<void(bool)> onComplete) override {
        onComplete(false);
        return {};
    }
    std::optional<std::string> GetPresetValue(const std::string&) const override { return std::nullopt; }
    void SetAttributionFinal() override {}
};

// Builds a reward list from pairs of item and amount; the third field of each entry stays 0.
ItemEntryArray Items(std::vector<std::pair<std::string, int>> entries) {
    ItemEntryArray array;
    for (auto& [item, amount] : entries)
        array.itemEntries.push_back({item, amount, 0});
    return array;
}

class RewardsTest : public ::testing::Test {
protected:
    RewardsTest() {
        ui.AddRootState(home);
        ui.Activate(home);
        // Asking for a resource makes it known to the inventory. Only these two are named here,
        // which is why "mystery" can serve as an unknown item below.
        inventory.Resource("hint");
        inventory.Resource("undo");
    }
    // Handlers made by one test share the fixture's inventory and popup state, so two in a row
    // behave like two runs of the game. The callback captures the fixture, which must outlive the
    // handler.
    RewardsHandler MakeHandler() {
        return RewardsHandler({loop.dispatcher, inventory, ui, rewardsState, [this] { ++groveClaims; }});
    }

    // The order of these members matters: the inventory is built from the loop's dispatcher and
    // both states from the UI system, so those must come first and be destroyed last.
    FakeFrameLoop loop;
    Inventory inventory{loop.dispatcher};
    UISystem ui;
    UIState home{ui, "home"};
    UIStatePopup rewardsState{ui, "rewards"};
    int groveClaims = 0;
};

TEST_F(RewardsTest, ASecondRewardWaitsBehindTheFirstAndEachIsClaimedOnce) {
    RewardsHandler rewards = MakeHandler();
    rewards.ShowRewards(RewardViewType::LevelChest, Items({{"hint", 2}}), 2, "progress_rewards", "");
    rewards.ShowRewards(RewardViewType::Chest, Items({{"undo", 1}, {"hint", 1}}), 3, "wisdom", "");
    EXPECT_TRUE(ui.IsCurrent(rewardsState));
    ASSERT_EQ(rewards.PendingCount(), 2u);
    EXPECT_EQ(rewards.Front()->placement, "progress_rewards");
    rewards.ClaimRewards();
    // A plain claim pays the amount as queued, 2 hints, although this reward carries a multiplier
    // of 2.
    EXPECT_EQ(inventory.Resource("hint").Value(), 2);
    // The doubled claim of the second: amounts times its multiplier, under the prefixed source.
    std::vector<std::string> sources;
    // The subscription is held in a local so that it still listens during the claim. It hears undo
    // only, so the reward's hint part adds no second source.
    Subscription undoChanges = inventory.Resource("undo").OnChanged.SubscribeScoped(
        [&](int, const std::string& s) { sources.push_back(s); });
    rewards.ClaimMultiplied(3, RewardMultiplierPrefix(3));
    // The second reward pays 1 x 3 undo and 1 x 3 hints; with the 2 hints from the first claim
    // that makes 5.
    EXPECT_EQ(inventory.Resource("undo").Value(), 3);
    EXPECT_EQ(inventory.Resource("hint").Value(), 5);
    EXPECT_EQ(sources, (std::vector<std::string>{"x3_wisdom"}));
    EXPECT_EQ(rewards.PendingCount(), 0u);
    rewards.ClaimRewards();  // nothing left: nothing happens
    EXPECT_EQ(inventory.Resource("hint").Value(), 5);
}

TEST_F(RewardsTest, RewardsLeftPendingAreSavedAndGrantedAtTheNextStartInOrder) {
    std::string saved;
    {
        // This handler ends with the block, so the saved text is all that the next one learns of
        // the queue.
        RewardsHandler rewards = MakeHandler();
        rewards.SetRewards(RewardViewType::GiftBox, Items({{"hint", 1}}), 2, "harmony_grove_rewards", "");
        rewards.SetRewards(RewardViewType::GiftBox, Items({{"undo", 4}, {"mystery", 9}}), 2, "adventure", "");
        saved = rewards.SavedVariables()[0]->Serialized_Save();
    }
    RewardsHandler next = MakeHandler();
    next.SavedVariables()[0]->Serialized_Load(saved);
    // Pays every waiting reward at its plain amount, 1 hint and 4 undo, ignoring the stored
    // multiplier of 2. Of the two placements only harmony_grove_rewards triggers the grove
    // callback, hence one call.
    next.ClaimAllPending();
    EXPECT_EQ(inventory.Resource("hint").Value(), 1);
    EXPECT_EQ(inventory.Resource("undo").Value(), 4);
    EXPECT_EQ(inventory.Find("mystery"), nullptr) << "an unknown item is skipped, not created";
    EXPECT_EQ(groveClaims, 1) << "the grove hears of its plain claim";
    EXPECT_EQ(next.PendingCount(), 0u);
}

TEST(RewardsPopupTest, ItemsAreLaidOutByTheirNumber) {
    // The arguments are the number of items and a zero-based index, so (3, 2) is the last of three
    // and (5, 3) the fourth of five.
    EXPECT_EQ(UIBehaviour_Rewards::ItemPosition(1, 0), (Vec2{0, 0}));
    EXPECT_EQ(UIBehaviour_Rewards::ItemPosition(3, 2), (Vec2{0, 450}));
    EXPECT_EQ(UIBehaviour_Rewards::ItemPosition(5, 3), (Vec2{325, 450})) << "more than four use the four-row";
    EXPECT_EQ(RewardMultiplierPrefix(2), "double");
    EXPECT_EQ(RewardMultiplierPrefix(3), "x3");
}

// The reward list can stay empty because the table tests ask only where a run ends, not what it
// pays.
ProgressReward Segment(int levels) {
    return ProgressReward{levels, {}, 2};
}

TEST(ProgressRewardsTest, RunsOfLevelsPayOnTheirLastLevel) {
    FakeFrameLoop loop;
    NoRemoteValues remote;
    RemoteConfigSystem system(remote, loop.clock, loop.updaters);
    struct Case {
        ProgressRewardsConfig config;
        std::vector<int> paying;  // level numbers (1-based) that pay, up to 25
        int level;                // a level number and its position in its run
        int position;
    };
    // Runs start at the unlock level, the onboarding ones are played once, and the later ones
    // repeat. In the first case levels 4 to 6 are the run of 3, 7 to 11 the run of 5 and 12 to 21
    // the run of 10, so 6, 11 and 21 pay and level 12 is at position 1. An unlock level of 0
    // counts from level 1.
    const Case cases[] = {
        {{true, 4, {Segment(3), Segment(5)}, {Segment(10)}}, {6, 11, 21}, 12, 1},
        {{true, 1, {Segment(3)}, {Segment(5)}}, {3, 8, 13, 18, 23}, 1, 1},
        {{true, 0, {}, {Segment(2)}}, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}, 3, 1},
        // Records whose walk would never end have no chest.
        {{true, 1, {Segment(3)}, {}}, {}, 1, 0},
        {{true, 1, {Segment(0)}, {Segment(2)}}, {}, 1, 0},
        {{false, 1, {}, {Segment(2)}}, {}, 2, 0},
    };
    for (const Case& c : cases) {
        ProgressRewardsConfigVariable_Configurable record(loop.dispatcher, system,
                                                          ConfigKeys::ProgressRewards, c.config);
        ProgressRewardsHandler handler(record);
        std::vector<int> paying;
        // The handler takes zero-based level indexes while the table uses level numbers, hence the
        // minus one here and below.
        for (int number = 1; number <= 25; ++number)
            if (handler.HasRewards(number - 1)) paying.push_back(number);
        EXPECT_EQ(paying, c.paying) << "unlock " << c.config.unlock_level;
        EXPECT_EQ(handler.GetProgressionLevel(c.level - 1), c.position);
    }
}

// The key doubles as the file name in the config folder; the whole file is read into one string
// and then parsed as R.
template <class R>
R ReadShipped(const std::string& key) {
    std::ifstream in(std::string(MAHJONG_CONTENT_DIR) + "/config/" + key + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return FromJsonText<R>(text.str());
}

TEST(ProgressRewardsTest, TheShippedRecordPaysRealItemsAndItsWalkEnds) {
    const auto config = ReadShipped<ProgressRewardsConfig>(ConfigKeys::ProgressRewards);
    EXPECT_TRUE(config.enabled);
    EXPECT_TRUE(config.IsUsable());
    // Both lists are checked, since a run in either one ends in a chest that must hold something.
    for (const auto* list : {&config.onboarding, &config.after_onboarding})
        for (const ProgressReward& segment : *list) {
            EXPECT_FALSE(segment.rewards.itemEntries.empty());
            for (const ItemEntry& entry : segment.rewards.itemEntries)
                EXPECT_GT(entry.amount, 0) << entry.item;
        }
}

}  // namespace
}  // namespace mahjong
