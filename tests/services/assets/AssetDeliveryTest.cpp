// The asset delivery stand-in: answers only after its delay, nothing while offline or while
// failing, and the one reachability flag that the simulated ad network switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "services/ads/AdNetworkSimulator.h"
#include "services/assets/AssetDelivery.h"
#include "tests/base/ManualCalls.h"

namespace mahjong::testing {
namespace {

TEST(AssetDelivery, AnswersAfterItsDelayAndNothingOfflineOrFailing) {
    Reachability reachability;
    ManualCalls calls;
    std::vector<std::string> loaded;
    AssetDelivery<std::string> delivery(
        reachability,
        [&](const std::string& address) {
            loaded.push_back(address);
            return std::make_shared<std::string>("pixels of " + address);
        },
        calls.Scheduler());
    delivery.delaySeconds = 0.5;
    std::vector<std::string> answers;
    const auto record = [&](std::shared_ptr<std::string> asset) {
        answers.push_back(asset ? *asset : "none");
    };

    Subscription a = delivery.Fetch("textures/a", record);
    ASSERT_EQ(calls.Pending(), 1u);
    EXPECT_TRUE(answers.empty()) << "never at once";
    EXPECT_DOUBLE_EQ(calls.delays[0], 0.5);
    calls.RunOne();
    EXPECT_EQ(delivery.Pending(), 0u) << "an answered fetch is done with";
    Subscription b = delivery.Fetch("textures/b", record);
    reachability.SetOnline(false);  // lost before the answer came
    calls.RunOne();
    reachability.SetOnline(true);
    delivery.failing = true;
    Subscription c = delivery.Fetch("textures/c", record);
    calls.RunOne();
    EXPECT_EQ(answers, (std::vector<std::string>{"pixels of textures/a", "none", "none"}));
    EXPECT_EQ(loaded, std::vector<std::string>{"textures/a"});
    EXPECT_EQ(delivery.answered, 3);
    a.Reset();  // after its answer: harmless
}

// The answer's callback and the scheduled call both go with whichever owner goes first.
TEST(AssetDelivery, NoAnswerAfterTheHandleOrTheDeliveryIsGone) {
    Reachability reachability;
    ManualCalls calls;
    bool answered = false;
    {
        Subscription outliving;  // declared first: it outlives the delivery and must stay harmless
        AssetDelivery<int> delivery(
            reachability, [](const std::string&) { return std::make_shared<int>(1); }, calls.Scheduler());
        Subscription dropped = delivery.Fetch("x", [&](std::shared_ptr<int>) { answered = true; });
        outliving = delivery.Fetch("y", [&](std::shared_ptr<int>) { answered = true; });
        dropped.Reset();
        EXPECT_EQ(calls.Pending(), 1u) << "dropping the handle calls the scheduled answer off";
        EXPECT_EQ(delivery.Pending(), 1u);
    }
    EXPECT_EQ(calls.Pending(), 0u) << "the delivery's going called its answer off";
    EXPECT_FALSE(answered);
}

TEST(Reachability, TheAdNetworksOfflineModeIsTheDevicesConnection) {
    FakeClock clock;
    AdsSystemConfig config;
    AdNetworkSimulator network(clock, [&config]() -> const AdsSystemConfig& { return config; }, {});
    Reachability reachability;
    std::vector<bool> heard;
    Subscription sub1 = reachability.changed.SubscribeScoped([&](bool online) { heard.push_back(online); });
    network.SetMode(AdNetworkMode::Offline);  // before the flag is wired: taken over when it is
    network.SetReachability(&reachability);
    EXPECT_FALSE(reachability.HasInternet());
    network.SetMode(AdNetworkMode::NoFill);
    EXPECT_TRUE(reachability.HasInternet());
    network.SetMode(AdNetworkMode::Offline);
    EXPECT_FALSE(network.HasInternet());
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace mahjong::testing
