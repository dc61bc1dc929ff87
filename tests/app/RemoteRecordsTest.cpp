/*
 * Checks how configurable values follow a remote configuration system fed by the fake service.
 * Enabling a value reads the cached remote text at once, and each later fetch makes the system
 * reload the values enabled with it. A fetch answer waits in the dispatcher, so a test has to step
 * the loop before it can see the result. The cases cover defaults, bad text, the start-up timeout,
 * reloads after final attribution and a system destroyed before its answer.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "app/core/FrameStepper.h"
#include "base/Log.h"
#include "tests/app/FakeRemoteConfig.h"

namespace mahjong {
namespace {

using testing::FakeRemoteConfig;

class RemoteRecordsTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    FakeRemoteConfig remote{loop.dispatcher};
    // The last argument is how long start-up waits for a first answer before going on without it.
    RemoteConfigSystem system{remote, loop.clock, loop.updaters, 3.0};
    // Differs from a freshly constructed record in the members the tests read, so they can tell
    // which of the two defaults was applied.
    NoAdsOffersData contentDefault{true, 5, 10, {3, 6}};
    NoAdsOffersConfigurable noAds{loop.dispatcher, system, ConfigKeys::NoAdsOffers, contentDefault};
    int notified = 0;

    void SetUp() override {
        subscriptions.push_back(noAds.SubscribeScoped([this] { ++notified; }));
    }
    void Fetch() {
        system.Fetch();
        // The answer is only queued by the call above; this pass delivers it.
        loop.Step();
    }
    std::vector<Subscription> subscriptions;
};

TEST_F(RemoteRecordsTest, EnableAppliesTheCachedRemoteValueBeforeAnythingReadsIt) {
    remote.values[ConfigKeys::NoAdsOffers] = R"({"enabled":true,"min_level":2})";
    noAds.Enable();
    EXPECT_EQ(noAds.Value().min_level, 2);
    EXPECT_EQ(noAds.ConfigName(), "no_ads_offers");
    EXPECT_FALSE(noAds.IsNotConfigurable());
    // Loading a remote value is not a change that needs saving.
    EXPECT_FALSE(noAds.isDirty());
    loop.Step();
    EXPECT_EQ(notified, 1);
}

TEST_F(RemoteRecordsTest, AnEmptyObjectGivesConstructionDefaultsNotTheContentDefault) {
    noAds.Enable();
    remote.values[ConfigKeys::NoAdsOffers] = "{}";
    Fetch();
    // The members missing from the object are 0, false or empty, not the 5 and {3, 6} of the
    // content default.
    EXPECT_FALSE(noAds.Value().enabled);
    EXPECT_EQ(noAds.Value().min_level, 0);
    EXPECT_EQ(noAds.Value().popup_min_level, 0);
    EXPECT_TRUE(noAds.Value().pop_up_frequency.empty());
}

TEST_F(RemoteRecordsTest, AnEmptyRemoteValueKeepsAnEarlierLoadedValue) {
    remote.values[ConfigKeys::NoAdsOffers] = R"({"min_level":8})";
    noAds.Enable();
    // Empty text counts as no value at all, unlike "{}", so the 8 loaded by Enable stays.
    remote.values[ConfigKeys::NoAdsOffers] = "";
    Fetch();
    EXPECT_EQ(noAds.Value().min_level, 8);
}

TEST_F(RemoteRecordsTest, MalformedJsonAfterAGoodOneReturnsToTheContentDefaultSilently) {
    noAds.Enable();
    remote.values[ConfigKeys::NoAdsOffers] = R"({"min_level":8})";
    Fetch();
    // Drains what the good load announced, so that the zero set next counts only the malformed
    // one.
    loop.Step();
    notified = 0;
    remote.values[ConfigKeys::NoAdsOffers] = R"({"min_level":)";
    ScopedLogCapture log;
    Fetch();
    loop.Step();
    // Neither the earlier 8 nor a half-read record survives: the value is the content default
    // again.
    EXPECT_EQ(noAds.Value().min_level, 5);
    EXPECT_EQ(noAds.Value().pop_up_frequency, (std::vector<int>{3, 6}));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(
        log.Contains(R"(Error deserializing no_ads_offers with value {"min_level": and default value)"));
}

TEST_F(RemoteRecordsTest, EveryFetchReReadsEveryKeyAndEachLoadNotifiesOnce) {
    DebugMenuDataVariable_Configurable debug(loop.dispatcher, system, ConfigKeys::DebugMenu);
    int debugNotified = 0;
    Subscription sub1 = debug.SubscribeScoped([&] { ++debugNotified; });
    remote.values[ConfigKeys::NoAdsOffers] = R"({"min_level":1})";
    remote.values[ConfigKeys::DebugMenu] = R"({"attribution_networks":["Organic"]})";
    noAds.Enable();
    debug.Enable();
    loop.Step();
    // Enabling has already loaded both values once, so the counts start again here.
    notified = debugNotified = 0;

    Fetch();
    remote.values[ConfigKeys::NoAdsOffers] = R"({"min_level":2})";
    Fetch();
    loop.Step();
    // Two fetches give two notifications for each value, even for debug, whose text did not change
    // between them.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(debugNotified, 2);
    EXPECT_EQ(noAds.Value().min_level, 2);
    EXPECT_EQ(debug.Value().attribution_networks, std::vector<std::string>{"Organic"});

    debug.Disable();
    Fetch();
    loop.Step();
    EXPECT_EQ(debugNotified, 2);
    // Disable takes the value out of the system's list, so the fetch above reached only noAds.
    EXPECT_EQ(system.Configurables().size(), 1u);
}

TEST_F(RemoteRecordsTest, TheSystemIsReadyAfterTheFirstFetchOrAfterItsTimeout) {
    system.BeginInitialize();
    EXPECT_FALSE(system.Initialized());
    loop.Step();
    EXPECT_TRUE(system.Initialized());

    RemoteConfigSystem silent(remote, loop.clock, loop.updaters, 3.0);
    // Set before the second system starts, so its fetch is counted but never answered and only the
    // timeout can make it ready.
    remote.answerFetches = false;
    silent.BeginInitialize();
    loop.Advance(2.9);
    EXPECT_FALSE(silent.Initialized());
    ScopedLogCapture log;
    // 2.9 + 0.2 passes the limit of 3.0; the system becomes ready anyway and leaves a warning in
    // the log.
    loop.Advance(0.2);
    EXPECT_TRUE(silent.Initialized());
    EXPECT_TRUE(log.Contains("did not answer"));
}

TEST_F(RemoteRecordsTest, FinalAttributionReloadsOnlyKeysWithAGenericOverride) {
    SettingsDefaultsVariable_Configurable settings(loop.dispatcher, system, ConfigKeys::SettingsDefaults,
                                                   SettingsDefaultsData{true, true, true, true, true, false});
    DelayNoAdOptionDataVariable_Configurable delay(loop.dispatcher, system, ConfigKeys::DelayNoAdOption);
    noAds.Enable();
    settings.Enable();
    delay.Enable();

    // The override key is the value's own key with _generic_override added. It only marks the
    // value for reloading; the text still comes from the preset or the plain key.
    remote.values["no_ads_offers_generic_override"] = "1";
    remote.values[ConfigKeys::NoAdsOffers] = R"({"min_level":30})";
    remote.values["settings_defaults_generic_override"] = "1";
    remote.preset[ConfigKeys::SettingsDefaults] = R"({"music":false})";
    remote.values[ConfigKeys::DelayNoAdOption] = R"({"enable_level_end_reward":true})";  // no override key

    // No fetch and no Step here: the marked values are reloaded within this call.
    system.ResyncForFinalAttribution();
    EXPECT_EQ(noAds.Value().min_level, 30);
    EXPECT_FALSE(settings.Value().music);
    // sounds was true in the default, but the text names only music, so it falls to the
    // constructed false.
    EXPECT_FALSE(settings.Value().sounds);  // the preset text replaces the whole record
    // Its remote text changed too, but without an override key it is not read again.
    EXPECT_FALSE(delay.Value().enable_level_end_reward);
    EXPECT_TRUE(remote.attributionFinal);
}

TEST_F(RemoteRecordsTest, ARemoteBoolIsReadWheneverItsTextIsNotEmpty) {
    BoolVariable_Configurable firstLaunchToGameplay(loop.dispatcher, system,
                                                    ConfigKeys::FirstLaunchToGameplay, true);
    firstLaunchToGameplay.Enable();
    EXPECT_TRUE(firstLaunchToGameplay.Value());
    // "false" is text, so it is read and replaces the default of true.
    remote.values[ConfigKeys::FirstLaunchToGameplay] = "false";
    Fetch();
    EXPECT_FALSE(firstLaunchToGameplay.Value());
    remote.values[ConfigKeys::FirstLaunchToGameplay] = "";
    Fetch();
    // The empty text is skipped and the last loaded false stays; the default of true does not come
    // back.
    EXPECT_FALSE(firstLaunchToGameplay.Value());
}

TEST_F(RemoteRecordsTest, AFetchAnsweredAfterItsSystemWentCallsNothing) {
    int heard = 0;
    {
        RemoteConfigSystem early{remote, loop.clock, loop.updaters, 3.0};
        Subscription listening = early.onFetch.SubscribeScoped([&](bool) { ++heard; });
        // Queues an answer that outlives the system. The handle the system got from Fetch goes
        // with it, and the queued answer then finds nobody to call.
        early.Fetch();
    }  // the answer is still queued in the dispatcher
    loop.Step();
    EXPECT_EQ(heard, 0);
    // The request itself did go out, so the silence is not for want of a fetch.
    EXPECT_EQ(remote.fetches, 1);
}

}  // namespace
}  // namespace mahjong
