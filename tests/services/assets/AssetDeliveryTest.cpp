// The asset delivery stand-in: answers only after its delay, nothing while offline or while
// failing, and the one reachability flag that the simulated ad network switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "services/ads/AdNetworkSimulator.h"
#include "services/assets/AssetDelivery.h"

namespace mahjong::testing {
namespace {

struct Scheduled {
    double seconds;
    std::function<void()> call;
};

TEST(AssetDelivery, AnswersAfterItsDelayAndNothingOfflineOrFailing) {
    Reachability reachability;
    std::vector<Scheduled> scheduled;
    std::vector<std::string> loaded;
    AssetDelivery<std::string> delivery(
        reachability,
        [&](const std::string& address) {
            loaded.push_back(address);
            return std::make_shared<std::string>("pixels of " + address);
        },
        [&](double seconds, std::function<void()> call) {
            scheduled.push_back({seconds, std::move(call)});
        });
    delivery.delaySeconds = 0.5;
    std::vector<std::string> answers;
    const auto record = [&](std::shared_ptr<std::string> asset) {
        answers.push_back(asset ? *asset : "none");
    };

    delivery.Fetch("textures/a", record);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_TRUE(answers.empty()) << "never at once";
    EXPECT_DOUBLE_EQ(scheduled[0].seconds, 0.5);
    scheduled[0].call();
    delivery.Fetch("textures/b", record);
    reachability.SetOnline(false);  // lost before the answer came
    scheduled[1].call();
    reachability.SetOnline(true);
    delivery.failing = true;
    delivery.Fetch("textures/c", record);
    scheduled[2].call();
    EXPECT_EQ(answers, (std::vector<std::string>{"pixels of textures/a", "none", "none"}));
    EXPECT_EQ(loaded, std::vector<std::string>{"textures/a"});
    EXPECT_EQ(delivery.answered, 3);
}

TEST(AssetDelivery, AnAnswerAfterTheDeliveryIsGoneFindsNothing) {
    Reachability reachability;
    std::function<void()> pending;
    bool answered = false;
    {
        AssetDelivery<int> delivery(
            reachability, [](const std::string&) { return std::make_shared<int>(1); },
            [&](double, std::function<void()> call) { pending = std::move(call); });
        delivery.Fetch("x", [&](std::shared_ptr<int>) { answered = true; });
    }
    pending();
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
