// The ads policy on the simulated network: rewarded ads and their popups, the free reward
// when ads are off, the per-day count, interstitials counted only when shown, the banner
// following the screens, the ad-free timer and the special offers' qualification.
#include <gtest/gtest.h>

#include "app/core/FrameStepper.h"
#include "features/rewards/RewardsHandler.h"
#include "monetization/ads/AdsDisplayHandler.h"
#include "monetization/ads/SpecialAdOffersHandler.h"
#include "monetization/noads/NoAdsHandler.h"

namespace mahjong {
namespace {

// Remote values are absent and fetches fail at once, so the tests run on the placements and
// records they construct themselves.
class NoAdsRemoteValues final : public IRemoteConfigService {
public:
    std::string GetString(const std::string&) const override { return {}; }
    bool GetBool(const std::string&) const override { return false; }
    Subscription Fetch(std::function<void(bool)> onComplete) override {
        onComplete(false);
        return {};
    }
    std::optional<std::string> GetPresetValue(const std::string&) const override { return std::nullopt; }
    void SetAttributionFinal() override {}
};

// Shows nothing: the test ends each ad as watched or closed early.
class HeldAds final : public IAdPresenter {
public:
    // Holds a single pending callback: a second Present before Finish would replace the first one,
    // whose ad would then never end.
    void Present(AdKind kind, const std::string& placement, std::function<void(bool)> onFinished) override {
        kinds.push_back(kind);
        placements.push_back(placement);
        _onFinished = std::move(onFinished);
    }
    // The callback is moved out and the member cleared before the call, because the callback may
    // present another ad. Clearing afterwards would throw away the callback of that new ad. With
    // no ad pending, nothing happens.
    void Finish(bool watched) {
        auto done = std::move(_onFinished);
        _onFinished = nullptr;
        if (done) done(watched);
    }
    // Both lists grow together, so the same index in each describes one ad.
    std::vector<AdKind> kinds;
    std::vector<std::string> placements;

private:
    std::function<void(bool)> _onFinished;
};

class AdsPolicyTest : public ::testing::Test {
protected:
    AdsPolicyTest() {
        placements.Enable();
        ui.AddRootState(home);
        ui.AddRootState(game);
        network.SetPresenter(&presenter);
        // Passes a change of the ad-free state on to the ads policy. The banner test needs this
        // link to see the banner go as soon as a day is added.
        subscriptions.push_back(
            noAds.onNoAdsStateChanged.SubscribeScoped([this] { ads.OnNoAdsStateChanged(); }));
        ads.Enable();
        ui.Activate(home);
        // With 0 levels started, the run would still be on its first level, where no interstitial
        // is asked for.
        levelsStarted.Value(1);
    }

    // Members are built in the order they are declared, and the later ones take references to the
    // earlier ones. Keep the loop first and each handler below what it is wired to.
    FakeFrameLoop loop;
    NoAdsRemoteValues remote;
    RemoteConfigSystem system{remote, loop.clock, loop.updaters};
    // Progression lists only level_end here, while the other two game types list nothing.
    InterstitialPlacementsDataVariable_Configurable placements{
        loop.dispatcher, system, ConfigKeys::InterstitialPlacements,
        InterstitialPlacementsData{{"level_end"}, {}, {}}};
    IntVariable levelsStarted{loop.dispatcher, "levels_started"};
    // Well above the starting levels in the config below, so a test has to lower it on purpose to
    // have an ad refused for the level.
    IntVariable playerLevel{loop.dispatcher, "player_level", 10};
    UISystem ui;
    UIState home{ui, "home"};
    UIState game{ui, "gameplay"};
    UIStatePopup noAd{ui, "no_ad"};
    UIStatePopup noConnection{ui, "no_connection"};
    UIStatePopup popup{ui, "pause"};
    // Starts of 1 and waits of 0 let ads through from the outset, so a refusal comes from the one
    // thing a test has changed.
    AdsSystemConfig config{.ads_disabled = false,
                           .banner_start = 1,
                           .interstitial_start = 1,
                           .interstitial_session_start = 0,
                           .interstitial_time_start = 0,
                           .min_time_between_ads = 0,
                           .banner_height = 150};
    TimeUpdater timeUpdater{loop.clock, loop.updaters};
    DelayedCalls delayed{loop.clock, loop.updaters};
    NoAdsHandler noAds{loop.dispatcher, timeUpdater, loop.clock};
    // The config and the conditions are handed over as functions, so a test can change config,
    // playerLevel or noAds later and the network sees the new value when it next asks.
    AdNetworkSimulator network{loop.clock,
                               [this]() -> const AdsSystemConfig& { return config; },
                               {.hasNoAds = [this] { return noAds.HasNoAdsActive(); },
                                .playerLevel = [this] { return playerLevel.Value(); },
                                .sessions = {},
                                .playSeconds = {},
                                .extraCondition = {}}};
    HeldAds presenter;
    AdsVariables variables{loop.dispatcher};
    AdsDisplayHandler ads{levelsStarted,
                          placements,
                          {network, ui, noAd, noConnection, game, variables, loop.clock, delayed,
                           [this] { return noAds.HasNoAdsActive(); }}};
    // Declared last and so destroyed first, which ends the subscriptions while the handlers their
    // callbacks use still exist.
    std::vector<Subscription> subscriptions;
};

// Three ads are shown, the first closed early and the other two watched to the end. The outcomes
// list all three, but the count for the day is 2.
TEST_F(AdsPolicyTest, ARewardedAdPaysOnlyWhenWatchedAndCountsItsDay) {
    std::vector<std::string> outcomes;
    auto show = [&] {
        ads.ShowRewarded(
            "hint", [&] { outcomes.push_back("rewarded"); }, [&] { outcomes.push_back("closed"); },
            [&] { outcomes.push_back("not_loaded"); });
    };
    show();
    presenter.Finish(false);
    show();
    presenter.Finish(true);
    show();
    presenter.Finish(true);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"closed", "rewarded", "rewarded"}));
    EXPECT_EQ(variables.totalRewardedShownByDayVariable.Get(ads.TodayKey()), 2);
    EXPECT_EQ(ads.RewardedWatchedInLastDays(1), 2);
    // The next local day starts a new count; the window of two days still sees both.
    loop.clock.Advance(86400);
    // A window of one day covers only today, so the two ads of the day before drop out, while a
    // window of two days reaches back to them.
    EXPECT_EQ(ads.RewardedWatchedInLastDays(1), 0);
    EXPECT_EQ(ads.RewardedWatchedInLastDays(2), 2);
}

// Each case must end in exactly the expected callback without an ad being presented, including the
// case that pays the reward.
TEST_F(AdsPolicyTest, WithoutAnAdTheMatchingPopupOpensAndAdsOffRemotelyPayAtOnce) {
    struct Case {
        AdNetworkMode mode;
        bool adsDisabled;
        const char* outcome;
        const UIStateBase* popup;
    };
    for (const Case& c : {Case{AdNetworkMode::NoFill, false, "not_loaded", &noAd},
                          Case{AdNetworkMode::Offline, false, "not_loaded", &noConnection},
                          Case{AdNetworkMode::Fill, true, "rewarded", nullptr},
                          // Offline the network cannot tell that ads are off: no connection.
                          Case{AdNetworkMode::Offline, true, "not_loaded", &noConnection}}) {
        // Going back to the game clears the popup left by the case before, so the state checked
        // below belongs to this case.
        ui.Activate(game);
        network.SetMode(c.mode);
        config.ads_disabled = c.adsDisabled;
        std::string outcome;
        ads.ShowRewarded(
            "hint", [&] { outcome = "rewarded"; }, [&] { outcome = "closed"; },
            [&] { outcome = "not_loaded"; });
        EXPECT_EQ(outcome, c.outcome) << ToString(c.mode) << " " << c.adsDisabled;
        EXPECT_EQ(c.popup ? ui.currentState() : nullptr, c.popup) << ToString(c.mode);
        // No kind was ever recorded, so even the free reward came without an ad being put on
        // screen.
        EXPECT_TRUE(presenter.kinds.empty());
    }
    EXPECT_EQ(ads.RewardedWatchedInLastDays(1), 0) << "a free reward is no watched ad";
}

// The caller waits for the close callback, so it must come after a shown ad and after a refused
// one alike. Only the first kind may raise the count.
TEST_F(AdsPolicyTest, OnlyAnInterstitialThatShowsIsCountedAndEveryAttemptCloses) {
    int closed = 0;
    ads.ShowLevelInterstitial(LevelInterstitialPlacement::level_end, GameType::Progression,
                              [&] { ++closed; });
    ASSERT_EQ(presenter.placements, (std::vector<std::string>{"level_end_progression"}));
    EXPECT_EQ(closed, 0) << "closes when the ad does";
    presenter.Finish(true);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.TotalInterstitialsShown(), 1);
    // Refused by the network's own rules: closed at once, not counted.
    for (auto refuse : std::vector<std::function<void()>>{[&] { network.SetMode(AdNetworkMode::NoFill); },
                                                          [&] { playerLevel.Value(0); },
                                                          [&] { noAds.BoughtNoAds.Value(true); }}) {
        // Undoes the refusal of the round before, so each round has a single reason: no fill, a
        // player level under the start, or bought ad removal.
        network.SetMode(AdNetworkMode::Fill);
        playerLevel.Value(10);
        noAds.BoughtNoAds.Value(false);
        refuse();
        ads.ShowLevelInterstitial(LevelInterstitialPlacement::level_end, GameType::Progression,
                                  [&] { ++closed; });
    }
    // One close comes from the ad that was shown and three from the refusals, 1 + 3 = 4, while the
    // shown count and the presenter's list stay at one.
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(ads.TotalInterstitialsShown(), 1);
    EXPECT_EQ(presenter.placements.size(), 1u);
}

TEST_F(AdsPolicyTest, TheBannerShowsOnTheGameStaysUnderItsPopupsAndGoesElsewhere) {
    ui.Activate(game);
    // Still hidden after 0.2 seconds and visible after 0.5 in all, so the delay is pinned between
    // the two without fixing its exact length.
    loop.Advance(0.2);
    EXPECT_FALSE(network.BannerVisible()) << "shown a moment after the screen";
    loop.Advance(0.3);
    EXPECT_TRUE(network.BannerVisible());
    EXPECT_GT(ads.GetBannerHeight(1920), 0);
    ui.Activate(popup);
    // A full second is longer than the delay for showing, so a hide put off by a similar delay
    // would be noticed here.
    loop.Advance(1);
    EXPECT_TRUE(network.BannerVisible());
    // The loop is not advanced before the check: leaving for another screen hides the banner
    // immediately, unlike showing it.
    ui.Activate(home);
    EXPECT_FALSE(network.BannerVisible());
    // An ad-free day takes it away at once, and the board its room.
    ui.Activate(game);
    loop.Advance(0.5);
    noAds.AddNoAdsDays(1);
    EXPECT_FALSE(network.BannerVisible());
    // Waits well past the delay for showing, so a show still pending from before would bring the
    // banner back and fail the check.
    loop.Advance(1.5);
    EXPECT_FALSE(network.BannerVisible());
    EXPECT_EQ(ads.GetBannerHeight(1920), 0);
}

// Follows one period through its start, its early end by taking a day away, and its end by time
// alone.
TEST_F(AdsPolicyTest, AdFreeDaysStartFromNowAndTakingTheLastOneAwayEndsThePeriod) {
    noAds.Initialize();
    EXPECT_FALSE(noAds.HasNoAdsActive());
    noAds.AddNoAdsDays(1);
    EXPECT_TRUE(noAds.HasTemporarilyNoAdsActive());
    EXPECT_EQ(noAds.Timer().GetRemainingTime(), 86400);
    loop.Advance(3600);
    // After an hour, 86400 - 3600 = 82800 seconds are left. Taking away a whole day goes below
    // zero, which ends the period instead of leaving a negative time.
    noAds.AddNoAdsDays(-1);
    EXPECT_FALSE(noAds.HasNoAdsActive());
    EXPECT_TRUE(noAds.Timer().IsExpired());
    // A period runs out on its own at the next tick after its end.
    noAds.AddNoAdsDays(1);
    // This moves only the clock and runs no updaters. The 1.1 seconds of frames that follow give
    // the timer the tick at which it notices the end.
    loop.clock.Advance(86400);
    loop.Advance(1.1);
    EXPECT_FALSE(noAds.HasNoAdsActive());
}

// An offer qualifies while fewer ads were watched in its window than its own number, so 2 is under
// 3 but not under 2.
TEST_F(AdsPolicyTest, TheFirstOfferUnderItsWatchedCountQualifies) {
    Inventory inventory{loop.dispatcher};
    UIStatePopup rewardsState{ui, "rewards"};
    UIStatePopup offerState{ui, "special_offer"};
    RewardsHandler rewards{{loop.dispatcher, inventory, ui, rewardsState, {}}};
    struct Case {
        int watchedToday;
        int adsWatched;
        int days;
        bool qualifies;
    };
    // The last three cases are the edges. An offer of 0 qualifies when nothing was watched and
    // fails after 1. A window of 0 days sees no ads at all, so the 2 watched today do not count
    // against an offer of 1.
    for (const Case& c : {Case{2, 3, 1, true}, Case{2, 2, 1, false}, Case{0, 0, 1, true},
                          Case{1, 0, 3, false}, Case{2, 1, 0, true}}) {
        // The day's count is written straight into the saved map instead of showing ads, and
        // cleared first so no earlier case remains in the window.
        variables.totalRewardedShownByDayVariable.ValueRef().clear();
        variables.totalRewardedShownByDayVariable.ValueRef()[ads.TodayKey()] = c.watchedToday;
        SpecialAdOffersDataVariable_Configurable record(
            loop.dispatcher, system, ConfigKeys::SpecialAdOffers,
            SpecialAdOffersData{1, 1, {SpecialAdOffer{"only", c.adsWatched, c.days, {}}}});
        SpecialAdOffersHandler offers(loop.dispatcher,
                                      {record, playerLevel, ads, rewards, ui, offerState, {}});
        EXPECT_EQ(offers.QualifyingOffer().has_value(), c.qualifies)
            << c.watchedToday << " watched, offer " << c.adsWatched << " over " << c.days;
    }
}

// Level numbers are one above the player level variable, so a value of 3 means level 4.
TEST_F(AdsPolicyTest, TheSpecialOfferShowsOncePerLevelOnItsFrequency) {
    Inventory inventory{loop.dispatcher};
    UIStatePopup rewardsState{ui, "rewards"};
    UIStatePopup offerState{ui, "special_offer"};
    RewardsHandler rewards{{loop.dispatcher, inventory, ui, rewardsState, {}}};
    // The record unlocks offers at level 4 and shows them on every second level. The single offer
    // asks for fewer than 1 ad in one day, and none is watched here, so the level alone decides.
    SpecialAdOffersDataVariable_Configurable record(
        loop.dispatcher, system, ConfigKeys::SpecialAdOffers,
        SpecialAdOffersData{4, 2, {SpecialAdOffer{"gift", 1, 1, {}}}});
    std::vector<std::string> events;
    SpecialAdOffersHandler offers(loop.dispatcher, {record, playerLevel, ads, rewards, ui, offerState,
                                                    [&](const std::string& s, const std::string& id) {
                                                        events.push_back(s + " " + id);
                                                    }});
    ui.Activate(game);
    // Level 5 is past the unlock and still gets nothing, because it falls between two steps of the
    // frequency.
    for (int level : {1, 2, 4})  // level numbers 2 (under the unlock), 3 (off frequency), 5
    {
        playerLevel.Value(level);
        offers.TryToShowPopup();
        EXPECT_TRUE(ui.IsCurrent(game)) << level + 1;
    }
    playerLevel.Value(3);  // level 4
    offers.TryToShowPopup();
    ASSERT_TRUE(ui.IsCurrent(offerState));
    offers.RejectedButtonClicked();
    EXPECT_TRUE(ui.IsCurrent(game));
    // The level has not changed since the rejection, so the second try must leave the player in
    // the game.
    offers.TryToShowPopup();
    EXPECT_TRUE(ui.IsCurrent(game)) << "not twice at one level";
    // The rejection is reported once, with the offer's id, and the tries that opened nothing
    // report nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"rejected gift"}));
}

}  // namespace
}  // namespace mahjong
