// The harmony grove's handler: upgrade thresholds, spending into expansions (cut to what is
// needed and owned, the surplus of a lowered requirement returned), areas and their order,
// the shares the views show, when tiles are paid, and the one-at-a-time picture loads.
#include <gtest/gtest.h>

#include "app/core/FrameUpdaters.h"
#include "app/remote/RemoteConfigSystem.h"
#include "base/Clock.h"
#include "features/grove/HarmonyGroveHandler.h"
#include "tests/app/FakeRemoteConfig.h"
#include "tests/base/ManualCalls.h"

namespace mahjong::testing {
namespace {

// Exercises HarmonyGroveHandler on a small grove whose costs are easy to add up by hand. Tiles are
// added to the player's stock and spent into the current expansion; finishing it moves on to the
// next and may open an area. The fixture logs the handler's outgoing calls in one list and counts
// its signals, so tests can check order as well as totals. Several tests change the configuration
// or saved data mid-way, as a remote update or a loaded save would. The last ones load pictures
// through a delivery whose answers are released by hand.
HarmonyGroveConfig Config(std::vector<int> thresholds, std::vector<std::pair<std::string, int>> expansions) {
    HarmonyGroveConfig config;
    config.enabled = true;
    config.unlock_level = 1;
    config.tiles_required_for_upgrade = std::move(thresholds);
    // The given order is the order in which the expansions are built, and each one pays a single
    // hint.
    for (const auto& [id, required] : expansions)
        config.expansions.push_back({id, required, true, {{{"hint", 1, 0}}}});
    return config;
}

// The sums in the tests rest on this set: a1 costs 100, a2 50, b1 40 and c1 10. Area 1 holds a1
// and a2, area 2 holds b1 and area 3 holds c1. The player's level of 5 is above the unlock level
// of 1.
class GroveTest : public ::testing::Test {
protected:
    FakeClock clock;
    Dispatcher dispatcher;
    FrameUpdaters updaters;
    FakeRemoteConfig remote{dispatcher};
    RemoteConfigSystem system{remote, clock, updaters};
    HarmonyGroveConfigVariable_Configurable config{
        dispatcher, system, ConfigKeys::HarmonyGrove,
        Config({30, 60, 100}, {{"a1", 100}, {"a2", 50}, {"b1", 40}, {"c1", 10}})};
    HarmonyGroveFlowConfigVariable_Configurable flow{dispatcher, system, ConfigKeys::HarmonyGroveFlow};
    IntVariable playerLevel{dispatcher, "level", 5};
    HarmonyGroveHandler grove{
        dispatcher, config, flow, playerLevel, {{1, {"a1", "a2"}}, {2, {"b1"}}, {3, {"c1"}}}};

    // All links write to one list, so the order between different kinds of events can be compared
    // too.
    std::vector<std::string> events;
    int completed = 0;
    std::vector<std::string> upgraded;

    void SetUp() override {
        HarmonyGroveHandler::Links links;
        links.sendTilesCollected = [this](int n) { events.push_back("collected " + std::to_string(n)); };
        links.sendTilesSpent = [this](int n) { events.push_back("spent " + std::to_string(n)); };
        links.sendExpansionComplete = [this](const std::string& id) { events.push_back("complete " + id); };
        links.sendGroveAction = [this](const std::string& a, bool) { events.push_back("action " + a); };
        links.sendFtue = [this](const std::string& s) { events.push_back("ftue " + s); };
        links.sendMilestone = [this](const std::string& m) { events.push_back("milestone " + m); };
        grove.Connect(std::move(links));
        subscriptions.push_back(grove.expansionCompleted.SubscribeScoped([this] { ++completed; }));
        subscriptions.push_back(grove.expansionUpgraded.SubscribeScoped(
            [this](const std::string& id) { upgraded.push_back(id); }));
    }
    std::string Current() const {
        const HarmonyGroveExpansion* current = grove.CurrentExpansion();
        return current ? current->id : "";
    }
    // A scoped subscription ends when it is destroyed, so these must be kept for the whole test.
    // Declared after the handler, they are released before it.
    std::vector<Subscription> subscriptions;
};

TEST_F(GroveTest, ThresholdsOpenUpgradesInTurnAndAnEmptyListNeedsOneTile) {
    // The number of upgrades reached selects the threshold: 0, 1 and 2 give 30, 60 and 100, and
    // any higher count stays at the last one.
    for (auto [reached, required] : {std::pair{0, 30}, {1, 60}, {2, 100}, {3, 100}, {9, 100}}) {
        grove.DataVariable().ValueRef().RequiredUpgradesReachedCount = reached;
        EXPECT_EQ(grove.TilesRequiredForUpgrade(), required) << reached;
    }
    config.ValueRef().tiles_required_for_upgrade.clear();
    // Falling back to 1 instead of 0 keeps a player without tiles from having enough for an
    // upgrade.
    EXPECT_EQ(grove.TilesRequiredForUpgrade(), 1);
    grove.AddTiles(0);
    EXPECT_FALSE(grove.HasEnoughTilesForUpgrade());
}

TEST_F(GroveTest, SpendingCompletesCutsToTheNeedAndKeepsTheRest) {
    grove.AddTiles(130);
    EXPECT_EQ(grove.AddedTilesCount(), 130);
    // Leaves 90 tiles in stock and 60 still missing from a1. This first spend also starts an
    // upgrade, which raises the count to 1.
    grove.SpendTiles(40);
    EXPECT_TRUE(grove.UpgradeInProgress());
    EXPECT_EQ(grove.Data().RequiredUpgradesReachedCount, 1);
    EXPECT_EQ(upgraded, std::vector<std::string>{"a1"});
    grove.SpendTiles(1000);  // cut to the 60 still needed
    EXPECT_EQ(completed, 1);
    // 130 - 40 - 60 = 30: the part of the request beyond the need stays with the player.
    EXPECT_EQ(grove.PlayerTiles(), 30);
    EXPECT_EQ(grove.Data().ActiveExpansionTiles, 0);
    EXPECT_EQ(grove.Data().TotalTilesSpent, 100);
    EXPECT_EQ(Current(), "a2");
    EXPECT_EQ(grove.Data().CompletedExpansions, std::vector<std::string>{"a1"});
    grove.SpendTiles(1000);  // cut to the 30 owned
    EXPECT_EQ(grove.PlayerTiles(), 0);
    EXPECT_EQ(grove.Data().ActiveExpansionTiles, 30);
    EXPECT_FALSE(grove.UpgradeInProgress()) << "the tiles ran out";
    EXPECT_EQ(grove.Data().RequiredUpgradesReachedCount, 1) << "one upgrade, however many spends";
    // The log carries the amounts really spent, 40, 60 and 30, not the 1000 asked for, and they
    // add up to the 130 collected. Completion is reported after the spend that caused it, and
    // running out of tiles comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"collected 130", "spent 40", "spent 60", "complete a1",
                                                "milestone harmony_complete_building", "spent 30",
                                                "ftue all_tiles_used", "action all_tiles_consumed"}));
    grove.SpendTiles(5);
    EXPECT_EQ(grove.Data().TotalTilesSpent, 130) << "nothing to spend without tiles";
}

TEST_F(GroveTest, ALoweredRequirementGivesTheSurplusBack) {
    grove.AddTiles(80);
    grove.SpendTiles(70);
    config.ValueRef().expansions[0].tiles_required = 50;
    // 70 tiles already lie in a1, which now needs only 50, so the missing amount is 50 - 70 = -20.
    EXPECT_EQ(grove.TilesToCompleteCurrentExpansion(), -20);
    // Spending nothing is enough to settle the surplus: 20 tiles go back to the 10 still owned,
    // making 30, and the total spent drops from 70 to 50.
    grove.SpendTiles(0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(grove.PlayerTiles(), 30);
    EXPECT_EQ(grove.Data().TotalTilesSpent, 50);
    EXPECT_EQ(Current(), "a2");
}

TEST_F(GroveTest, AreasOpenWhenEveryLowerExpansionIsDone) {
    // An area opens once the expansions of all lower-numbered areas are complete. Areas 0 and 1
    // have none below them, so they are open from the start.
    EXPECT_TRUE(grove.IsAreaUnlocked(0));
    EXPECT_TRUE(grove.IsAreaUnlocked(1));
    EXPECT_FALSE(grove.IsAreaUnlocked(2));
    EXPECT_FALSE(grove.IsAreaUnlocked(3));
    EXPECT_TRUE(grove.IsFirstExpansionInArea("a1"));
    EXPECT_FALSE(grove.IsFirstExpansionInArea("a2"));
    EXPECT_EQ(grove.GetExpansionArea("b1"), 2);
    grove.AddTiles(150);
    grove.SpendTiles(100);
    EXPECT_FALSE(grove.IsAreaUnlocked(2));
    // Completes a2 after a1, which opens area 2. Area 3 stays closed because b1 is not built yet.
    grove.SpendTiles(50);
    EXPECT_TRUE(grove.IsAreaUnlocked(2));
    EXPECT_FALSE(grove.IsAreaUnlocked(3));
}

TEST_F(GroveTest, SharesStayBelowCompleteUntilDone) {
    grove.AddTiles(1000);
    grove.SpendTiles(99);
    EXPECT_FLOAT_EQ(grove.UnlockValue("a1"), 0.99f);
    EXPECT_EQ(grove.UnlockPercent("a1"), 99);
    EXPECT_EQ(grove.UnlockValue("a2"), 0);
    config.ValueRef().expansions[0].tiles_required = 1000;  // 99 of 1000: 9.9%
    // Percentages are rounded, so 9.9 shows as 10.
    EXPECT_EQ(grove.UnlockPercent("a1"), 10);
    grove.SpendTiles(900);
    // Rounding 99.9 would give 100, so the value is held at 99 until the last tile is in; 100
    // always means completed.
    EXPECT_EQ(grove.UnlockPercent("a1"), 99) << "999 of 1000";
    EXPECT_LT(grove.UnlockValue("a1"), 1);
    grove.SpendTiles(1);
    EXPECT_EQ(grove.UnlockPercent("a1"), 100);
    EXPECT_TRUE(grove.IsExpansionCompleted("a1"));
}

TEST_F(GroveTest, TheCurrentExpansionFollowsTheSavedProgressAfterAReorder) {
    grove.AddTiles(200);
    grove.SpendTiles(100);
    ASSERT_EQ(Current(), "a2");
    // The remote list now puts a completed expansion second.
    std::vector<HarmonyGroveExpansion>& list = config.ValueRef().expansions;
    // Completed a1 now stands behind unfinished a2, so a position or a count of finished
    // expansions would pick the wrong entry.
    std::swap(list[0], list[1]);
    // The current expansion is found by the completed ids: a2 is the first one not among them. The
    // previous one is still a1, although it now comes later in the list.
    EXPECT_EQ(Current(), "a2");
    EXPECT_EQ(grove.PreviousExpansion()->id, "a1");
}

TEST_F(GroveTest, TilesArePaidOnlyWhileTheGroveCanBePlayed) {
    // A level of -1 is below the unlock level of 1, so the tiles are dropped and not kept for
    // later.
    playerLevel.Value(-1);
    grove.AddTiles(10);
    EXPECT_EQ(grove.PlayerTiles(), 0) << "below the unlock level";
    playerLevel.Value(5);
    // Written straight into the saved data, without any spending, so no completion is reported and
    // the event log can be checked as empty at the end.
    grove.DataVariable().ValueRef().CompletedExpansions = {"a1", "a2", "b1", "c1"};
    EXPECT_FALSE(grove.CanPlay());
    EXPECT_EQ(grove.CurrentExpansion(), nullptr);
    grove.AddTiles(10);
    grove.SpendTiles(10);
    EXPECT_EQ(grove.PlayerTiles(), 0);
    EXPECT_EQ(grove.UnlockPercent("c1"), 100);
    EXPECT_TRUE(events.empty());
}

TEST_F(GroveTest, RewardsOfUpgradesAndCompletedExpansions) {
    EXPECT_FALSE(grove.GetUpgradeRewards());
    config.ValueRef().rewards_upgrade_enabled = true;
    // Enabling the rewards is not enough: the player's level 5 must also reach this level, which
    // 10 prevents and 2 allows.
    config.ValueRef().rewards_upgrade_unlock_level = 10;
    EXPECT_FALSE(grove.GetUpgradeRewards()) << "below its level";
    config.ValueRef().rewards_upgrade_unlock_level = 2;
    EXPECT_TRUE(grove.GetUpgradeRewards());
    // No expansion is finished yet, so there is nothing to pay until the 100 tiles below complete
    // a1.
    EXPECT_FALSE(grove.GetCompletedExpansionRewards());
    grove.AddTiles(100);
    grove.SpendTiles(100);
    ASSERT_TRUE(grove.GetCompletedExpansionRewards());
    EXPECT_EQ(grove.GetCompletedExpansionRewards()->itemEntries.at(0).item, "hint");
    grove.OnRewardsClaimed();
    EXPECT_EQ(grove.Data().TotalRewardsClaimed, 1);
}

// A delivery whose answers the test hands out.
struct ManualDelivery {
    // The delivery is built from the reachability and the call queue, so both are declared before
    // it and outlive it.
    Reachability reachability;
    ManualCalls calls;
    std::vector<std::string> fetched;
    ExpansionDelivery delivery{reachability,
                               [this](const std::string& address) {
                                   // Records each address really fetched, which lets a test tell a
                                   // fetch from a cached answer or a failed one.
                                   fetched.push_back(address);
                                   return std::make_shared<HarmonyGroveExpansionPicture>(
                                       HarmonyGroveExpansionPicture{Image(2, 2), Image(2, 2), nullptr});
                               },
                               calls.Scheduler()};
    void AnswerOne() { calls.RunOne(); }
};

TEST_F(GroveTest, AHandlerGoneBeforeItsPictureArrivesCallsTheFetchOff) {
    ManualDelivery manual;
    bool answered = false;
    {
        // The handler ends with the inner block while the delivery and its waiting call live on,
        // so what is left of the request can be inspected afterwards.
        HarmonyGroveHandler other{dispatcher, config, flow, playerLevel, {{1, {"a1"}}}};
        HarmonyGroveHandler::Links links;
        links.delivery = &manual.delivery;
        other.Connect(std::move(links));
        other.LoadExpansion("a1", [&](ExpansionPicturePtr) { answered = true; });
        ASSERT_EQ(manual.calls.Pending(), 1u);
    }
    // Destroying the handler removes both the scheduled call and the delivery's own entry, so
    // nothing can call back into an object that is gone.
    EXPECT_EQ(manual.calls.Pending(), 0u);
    EXPECT_EQ(manual.delivery.Pending(), 0u);
    EXPECT_FALSE(answered);
}

TEST_F(GroveTest, PicturesLoadOneAtATimeFromTheCacheOrTheDelivery) {
    ManualDelivery manual;
    HarmonyGroveHandler::Links links;
    links.delivery = &manual.delivery;
    grove.Connect(std::move(links));
    std::vector<bool> got;
    // Two requests for the same picture and one for another wait in line; each callback notes
    // whether it received a picture.
    grove.LoadExpansion("a1", [&](ExpansionPicturePtr t) { got.push_back(t != nullptr); });
    grove.LoadExpansion("a1", [&](ExpansionPicturePtr t) { got.push_back(t != nullptr); });
    grove.LoadExpansion("a2", [&](ExpansionPicturePtr t) { got.push_back(t != nullptr); });
    ASSERT_EQ(manual.calls.Pending(), 1u) << "one fetch at a time";
    // One answer settles both a1 requests, the second from the cache, and then starts the fetch
    // for a2, so one call is pending again.
    manual.AnswerOne();
    EXPECT_EQ(got, (std::vector<bool>{true, true})) << "the second request finds the cached picture";
    ASSERT_EQ(manual.calls.Pending(), 1u);
    // The request for a2 was made online; the connection counts when the answer is due, so it now
    // ends without a picture.
    manual.reachability.SetOnline(false);
    manual.AnswerOne();
    EXPECT_EQ(got, (std::vector<bool>{true, true, false}));
    // A failure is not cached, which leaves a2 free to be requested again once online.
    EXPECT_FALSE(grove.CachedExpansion("a2"));
    manual.reachability.SetOnline(true);
    grove.LoadExpansion("a2", [&](ExpansionPicturePtr t) { got.push_back(t != nullptr); });
    manual.AnswerOne();
    EXPECT_TRUE(got.back());
    // Three requests were answered for a1 and a2 before the retry, yet each address appears once:
    // the cached one and the one that failed offline never reached the fetch function.
    EXPECT_EQ(manual.fetched, (std::vector<std::string>{"textures/a1", "textures/a2"}));
    EXPECT_FALSE(grove.IsLoading());
}

}  // namespace
}  // namespace mahjong::testing
