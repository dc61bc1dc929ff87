// The simulated store, the remove-ads cadence and texts, and the starter pack's window and
// cooldowns, on a fake clock.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/core/FrameStepper.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "app/ui/UISystem.h"
#include "app/variables/TimeUpdater.h"
#include "monetization/noads/NoAdsHandler.h"
#include "monetization/offers/StarterPackHandler.h"
#include "services/store/StoreService.h"

namespace mahjong {
namespace {

// Answers each key with an empty or absent value, so the configurables built on it work from the
// defaults the fixtures hand them and from values a test sets later.
class NoOfferRemoteValues final : public IRemoteConfigService {
public:
    std::string GetString(const std::string&) const override { return {}; }
    bool GetBool(const std::string&) const override { return false; }
    // The callback runs with false before the function returns, so the empty Subscription has
    // nothing left to cancel.
    Subscription Fetch(std::function<void(bool)> onComplete) override {
        onComplete(false);
        return {};
    }
    std::optional<std::string> GetPresetValue(const std::string&) const override { return std::nullopt; }
    void SetAttributionFinal() override {}
};

// Accepts exactly one product id and keeps the results in call order. There are only two
// callbacks, so a cancelled purchase and a failed one both arrive here as "failed"; the store's
// events and the sheet tell them apart.
struct RecordingProcessor final : IPurchaseProcessor {
    std::string code;
    std::vector<std::string> outcomes;
    bool CanProcess(const std::string& id) const override { return id == code; }
    void ProcessSuccess(const std::string&) override { outcomes.push_back("bought"); }
    void ProcessFailed(const std::string&) override { outcomes.push_back("failed"); }
};

// Holds the callback instead of answering, which keeps a purchase open until the test calls answer
// itself. A second Present would overwrite the first callback.
struct FakeSheet final : IStoreSheet {
    std::function<void(bool)> answer;
    std::vector<std::string> outcomes;
    void Present(const StoreProduct&, std::function<void(bool)> onAnswer) override {
        answer = std::move(onAnswer);
    }
    void ShowOutcome(const StoreProduct&, PurchaseOutcome outcome) override {
        outcomes.push_back(ToString(outcome));
    }
};

// The loop and the record are declared before the store because its constructor takes them. No
// sheet is set here, so a purchase resolves by the store's mode unless a test adds one.
class StoreServiceTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    MemoryPreferencesStore record;
    StoreService store{loop.dispatcher, &record, &loop.clock};
    RecordingProcessor processor;
    std::vector<std::string> events;

    void SetUp() override {
        store.SetCatalogue({{"remove_ads", "Remove ads", "$4.99"}, {"pack", "Pack", "$0.99"}});
        // An event is flattened to its name, plus the value of its first parameter if it has any:
        // purchase_request with the id becomes "purchase_request:remove_ads". Further parameters
        // are dropped.
        store.SetEventSink([this](const std::string& name, const StoreService::Params& params) {
            events.push_back(params.empty() ? name : name + ":" + params.front().second);
        });
        processor.code = "remove_ads";
        store.RegisterProcessor(processor);
    }
};

TEST_F(StoreServiceTest, TheModeDecidesHowAConfirmedPurchaseEndsAndOnlyABoughtOneIsKept) {
    for (auto [mode, outcome] : {std::pair{StoreMode::Cancel, "failed"}, std::pair{StoreMode::Fail, "failed"},
                                 std::pair{StoreMode::Ok, "bought"}}) {
        store.SetMode(mode);
        // Without a sheet, Buy only opens the purchase. The result comes with the next frame,
        // which is why the in-flight flag is checked on both sides of Step.
        store.Buy("remove_ads");
        EXPECT_TRUE(store.PurchaseInFlight());
        loop.Step();
        EXPECT_FALSE(store.PurchaseInFlight());
        EXPECT_EQ(processor.outcomes.back(), outcome) << ToString(mode);
    }
    EXPECT_EQ(store.Purchases().size(), 1u);
    EXPECT_TRUE(store.IsPurchased("remove_ads"));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "store_mode:cancel", "purchase_request:remove_ads", "purchase_cancelled:remove_ads",
                          "store_mode:fail", "purchase_request:remove_ads", "purchase_failed:remove_ads",
                          "store_mode:ok", "purchase_request:remove_ads", "purchase_bought:remove_ads"}));

    // A new start finds the purchase in the store's own record.
    StoreService restarted(loop.dispatcher, &record, &loop.clock);
    // Sharing the record is not enough: a new store reports nothing as purchased until
    // RestorePurchases has read it.
    EXPECT_FALSE(restarted.IsPurchased("remove_ads"));
    restarted.RestorePurchases();
    EXPECT_TRUE(restarted.IsPurchased("remove_ads"));
}

TEST_F(StoreServiceTest, UnknownProductsAndASecondPurchaseWhileOneIsOpenFail) {
    FakeSheet sheet;
    store.SetSheet(&sheet);
    // This processor accepts an id that the catalogue lacks, so the store has someone to report
    // the failure to.
    RecordingProcessor other;
    other.code = "missing";
    store.RegisterProcessor(other);
    store.Buy("missing");
    loop.Step();
    EXPECT_EQ(other.outcomes, std::vector<std::string>{"failed"});

    store.Buy("remove_ads");
    ASSERT_TRUE(sheet.answer);
    store.Buy("remove_ads");  // the sheet is still open
    loop.Step();
    // The single "failed" belongs to the second request. The first is still waiting for the sheet,
    // so the purchase stays in flight although a failure was already reported.
    EXPECT_EQ(processor.outcomes, std::vector<std::string>{"failed"});
    EXPECT_TRUE(store.PurchaseInFlight());
    // The player cancels on the sheet: cancelled whatever the mode, nothing kept.
    sheet.answer(false);
    loop.Step();
    EXPECT_EQ(sheet.outcomes, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(processor.outcomes.back(), "failed");
    EXPECT_TRUE(store.Purchases().empty());
    // The key itself must be absent: a cancelled purchase writes no record at all, not even an
    // empty one.
    EXPECT_FALSE(record.HasKey(StoreService::RecordKey));
}

class NoAdsOffersTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    NoOfferRemoteValues remote;
    RemoteConfigSystem system{remote, loop.clock, loop.updaters};
    TimeUpdater timeUpdater{loop.clock, loop.updaters};
    UISystem ui;
    UIState home{ui, "home"};
    UIStatePopup removeAds{ui, "remove_ads"};
    UIStatePopup adsRemoved{ui, "ads_removed"};
    // The values are enabled, min_level 2, popup_min_level 3 and the frequencies 3 and 5. The
    // player level below starts at 3, exactly the lowest one at which the popup may open.
    NoAdsOffersConfigurable config{loop.dispatcher, system, ConfigKeys::NoAdsOffers,
                                   NoAdsOffersData{true, 2, 3, {3, 5}}};
    IntVariable playerLevel{loop.dispatcher, "level", 3};
    IntVariable interstitials{loop.dispatcher, "interstitials", 0};
    NoAdsHandler noAds{loop.dispatcher, timeUpdater, loop.clock};

    void SetUp() override {
        config.Enable();
        ui.AddRootState(home);
        home.Activate();
        noAds.ConnectOffers({config, playerLevel, interstitials, removeAds, adsRemoved});
        noAds.Initialize();
    }
    // Whether the automatic popup opens at a level start with that many interstitials shown.
    bool OpensAt(int shown) {
        // The count is set first because the handler decides from it. The return value must agree
        // with the state the UI is really in, and going back home lets the next try start from the
        // same place.
        interstitials.Value(shown);
        const bool opened = noAds.TryToShowRemoveAdsPopup();
        EXPECT_EQ(opened, ui.IsCurrent(removeAds)) << shown;
        home.Activate();
        return opened;
    }
};

TEST_F(NoAdsOffersTest, TheRemoveAdsPopupFollowsTheInterstitialsItsFrequenciesName) {
    std::vector<int> openedAt;
    // The first frequency gives 3, then the last one repeats: 3 + 5 = 8, 13, 18. The next would be
    // 23, beyond the loop's end.
    for (int shown = 0; shown <= 20; ++shown)
        if (OpensAt(shown)) openedAt.push_back(shown);
    EXPECT_EQ(openedAt, (std::vector<int>{3, 8, 13, 18}));
    EXPECT_EQ(noAds.RemoveAdsPopupsShown(), 4);

    // Not while ads are off, nor below its level, nor with an empty list.
    noAds.AddDaysWithNoAds(1);
    EXPECT_FALSE(OpensAt(100));
    // Takes back the day added above, and the following 1.5 seconds of frames let the timer
    // settle, so that ads count as on again for the next checks.
    noAds.AddDaysWithNoAds(-1);
    loop.Advance(1.5);
    // Level 2 satisfies min_level but not popup_min_level, so this exercises the popup's own
    // limit.
    playerLevel.Value(2);
    EXPECT_FALSE(OpensAt(100));
    playerLevel.Value(3);
    config.Value(NoAdsOffersData{true, 2, 3, {}});
    EXPECT_FALSE(OpensAt(100));
}

TEST_F(NoAdsOffersTest, AddedDaysStartExtendOrRemoveAdsForGoodAndLeaveTheTimerTicking) {
    int updates = 0, expired = 0;
    // Both subscriptions are held in locals so that they last until the end of the test.
    Subscription sub1 = noAds.Timer().OnUpdate.SubscribeScoped([&] { ++updates; });
    Subscription sub2 = noAds.Timer().OnExpired.SubscribeScoped([&] { ++expired; });
    noAds.AddDaysWithNoAds(2);
    EXPECT_TRUE(noAds.HasTemporarilyNoAdsActive());
    EXPECT_TRUE(noAds.HadNoAdsActive());
    noAds.AddDaysWithNoAds(3);
    // Days added during a running period are put on top of what is left: 2 + 3 = 5 days, or 432000
    // seconds.
    EXPECT_EQ(noAds.Timer().GetRemainingTime(), 5 * 86400);
    // The callbacks are released after the days are added: the views keep ticking.
    EXPECT_FALSE(noAds.Timer().BlockEvents);
    const int before = updates;
    loop.Advance(3);
    EXPECT_GT(updates, before);

    // A pack's days bought during the period extend it.
    noAds.AwardPackNoAds(false, 1);
    // Five days plus the pack's one, less the 3 seconds that have passed since: 518397 seconds.
    EXPECT_EQ(noAds.Timer().GetRemainingTime(), 6 * 86400 - 3);
    noAds.AwardPackNoAds(false, -1);  // never shortens
    EXPECT_EQ(noAds.Timer().GetRemainingTime(), 6 * 86400 - 3);
    // Unlike AwardPackNoAds, this call accepts a negative number and does shorten the period, from
    // six days to five.
    noAds.AddDaysWithNoAds(-1);

    // A purchase for good sets the flag and leaves the timer alone; zero days add nothing.
    noAds.AwardPackNoAds(true, 0);
    EXPECT_TRUE(noAds.BoughtNoAds.Value());
    EXPECT_EQ(noAds.Timer().GetRemainingTime(), 5 * 86400 - 3);

    // The period runs out: announced, and the expired popup opens once (ads are still off
    // for good here, so only after the purchase flag is gone).
    noAds.BoughtNoAds.Value(false);
    // Five days minus 3 seconds remain, so the jump lands 3 seconds past the end. The frames after
    // it let the timer notice and announce the expiry, once.
    loop.clock.Advance(5 * 86400);
    loop.Advance(1.5);
    EXPECT_EQ(expired, 1);
    // The expired offer uses the same remove-ads popup. Showing it clears HadNoAdsActive, and that
    // is what makes the second try below return false.
    EXPECT_TRUE(noAds.TryToShowAdsExpiredPopup());
    EXPECT_TRUE(ui.IsCurrent(removeAds));
    EXPECT_FALSE(noAds.HadNoAdsActive());
    home.Activate();
    EXPECT_FALSE(noAds.TryToShowAdsExpiredPopup());
}

TEST(NoAdsDurationTextTest, CountsInTheLargestWholeUnitInEveryCompleteLanguage) {
    // MAHJONG_CONTENT_DIR must be a string literal, since it is joined to the next literal by the
    // compiler.
    const std::string root = MAHJONG_CONTENT_DIR "/localization/";
    const nlohmann::json english = nlohmann::json::parse(std::ifstream(root + "en.json"));
    int checked = 0;
    for (const char* language : {"en", "es", "fr", "de", "it", "pt", "ru", "ja", "ko", "zh-Hans"}) {
        const nlohmann::json table = nlohmann::json::parse(std::ifstream(root + language + ".json"));
        bool complete = true;
        for (const auto& [key, value] : english.items())
            complete = complete && table.contains(key);
        // A language that lacks any English key is skipped, not failed. This also means the
        // lookups below, which throw on a missing key, find every key that English has.
        if (!complete) continue;
        ++checked;
        const auto text = [&table](const std::string& key) { return table.at(key).get<std::string>(); };
        const auto unit = [&](const char* key) { return text(key); };
        // Years count 365 days, months 30 and weeks 7, and a unit is used only when it divides the
        // days evenly: 60 is 2 months, 21 is 3 weeks, but 10 stays in days. One takes the singular
        // and zero the plural, while 9999 stands for no end.
        const std::map<int, std::string> expected = {
            {7, "1 " + unit("week")},    {14, "2 " + unit("weeks")},  {30, "1 " + unit("month")},
            {365, "1 " + unit("year")},  {730, "2 " + unit("years")}, {10, "10 " + unit("days")},
            {1, "1 " + unit("day")},     {9999, unit("forever")},     {0, "0 " + unit("days")},
            {60, "2 " + unit("months")}, {21, "3 " + unit("weeks")}};
        for (const auto& [days, shown] : expected)
            EXPECT_EQ(NoAdsHandler::GetNoAdsDurationText(days, false, text), shown)
                << language << " " << days;
        // The flag wins over the number: 7 days would otherwise read as one week.
        EXPECT_EQ(NoAdsHandler::GetNoAdsDurationText(7, true, text), unit("forever")) << language;
    }
    EXPECT_GE(checked, 1);
}

// The handler comes last among the members because it is built from the config, store, level,
// clock and popup above it, and its callback writes into events.
class StarterPackTest : public ::testing::Test {
protected:
    static constexpr int64_t kHour = 3600;
    FakeFrameLoop loop;
    NoOfferRemoteValues remote;
    RemoteConfigSystem system{remote, loop.clock, loop.updaters};
    TimeUpdater timeUpdater{loop.clock, loop.updaters};
    UISystem ui;
    UIState home{ui, "home"};
    UIStatePopup popup{ui, "starter_pack"};
    StarterPackVariable_Configurable config{loop.dispatcher, system, "starter_pack", Pack({2, 5})};
    MemoryPreferencesStore record;
    StoreService store{loop.dispatcher, &record, &loop.clock};
    IntVariable playerLevel{loop.dispatcher, "level", 3};
    std::vector<std::string> events;
    StarterPackHandler handler{loop.dispatcher,
                               timeUpdater,
                               {config, store, playerLevel, loop.clock, popup,
                                [this](const std::string& action, const std::string& location) {
                                    events.push_back(action + "@" + location);
                                }}};

    static StarterPackData Pack(std::vector<int> cooldown) {
        StarterPackData pack;
        pack.active = true;
        pack.code = "starter";
        // The tests expect the pack to be offered with the level variable at 3 and refused at 2,
        // so this limit is already met one below its own number.
        pack.min_level = 4;
        pack.popup_cooldown = std::move(cooldown);
        // In hours: a fresh window has 48 * 3600 = 172800 seconds left.
        pack.duration = 48;
        return pack;
    }
    void SetUp() override {
        // The time is set before the handler starts, so the pack's window is measured from here.
        loop.clock.SetUtc(1'800'000'000.0);
        config.Enable();
        ui.AddRootState(home);
        home.Activate();
        handler.Enable();
        handler.Initialize();
    }
    bool Automatic() {
        // False means not forced, so the cooldowns apply, unlike in the overload that takes only a
        // location. Returning home closes the popup before the next try.
        const bool shown = handler.TryShowPopup(false, "level_start");
        home.Activate();
        return shown;
    }
    void Hours(double hours) {
        // The clock jumps first, then 1.5 seconds of frames let the updaters see the new time.
        // Each call therefore passes slightly more than the hours given.
        loop.clock.Advance(hours * kHour);
        loop.Advance(1.5);
    }
};

TEST_F(StarterPackTest, AutomaticPopupsKeepTheCooldownsAndStopWhenTheWindowEnds) {
    EXPECT_FALSE(handler.IsExpired());
    EXPECT_TRUE(Automatic());
    EXPECT_FALSE(Automatic());  // cooldown[0]: 2 hours
    Hours(1.9);
    EXPECT_FALSE(Automatic());
    // Forced: shown, not counted, no cooldown.
    EXPECT_TRUE(handler.TryShowPopup("button"));
    home.Activate();
    // Still 1 after two popups, because the forced one is left out. The next automatic popup
    // therefore waits for cooldown[0], reached at 1.9 + 0.2 = 2.1 hours.
    EXPECT_EQ(handler.TotalShown(), 1);
    Hours(0.2);
    EXPECT_TRUE(Automatic());
    Hours(4.9);
    EXPECT_FALSE(Automatic());  // cooldown[1]: 5 hours
    Hours(0.2);
    EXPECT_TRUE(Automatic());
    Hours(5.1);
    EXPECT_TRUE(Automatic());  // the last entry repeats
    // Four automatic popups and one forced; refused tries leave no event.
    EXPECT_EQ(events, (std::vector<std::string>{"show@level_start", "show@button", "show@level_start",
                                                "show@level_start", "show@level_start"}));
    // The 48-hour window ends and, once a popup was shown, is not reopened.
    Hours(40);
    // The steps add up to 12.3 hours, and with the last 40 to 52.3, past the 48.
    EXPECT_TRUE(handler.IsExpired());
    EXPECT_FALSE(handler.TryShowPopup("button"));
    handler.Initialize();
    EXPECT_TRUE(handler.IsExpired());
}

TEST_F(StarterPackTest, TheWindowReopensUntilTheFirstPopupAndAnEmptyCooldownWaitsNothing) {
    // No popup has been shown when this window ends, which is the condition for opening another.
    Hours(49);
    EXPECT_TRUE(handler.IsExpired());
    playerLevel.Value(4);  // a level change sets the window up again
    loop.Step();
    EXPECT_FALSE(handler.IsExpired());
    // The new window has its full length, counted from the level change and not from the first
    // start.
    EXPECT_EQ(handler.RemainingSeconds(), 48 * kHour);

    config.Value(Pack({}));
    // Two popups in a row with no time between them: an empty list means no wait, not no popup.
    EXPECT_TRUE(Automatic());
    EXPECT_TRUE(Automatic());
}

TEST_F(StarterPackTest, NotOfferedBelowItsLevelOrOnceBought) {
    playerLevel.Value(2);
    EXPECT_FALSE(handler.IsActive());
    EXPECT_FALSE(Automatic());
    playerLevel.Value(5);
    // The fixture sets neither a sheet nor a mode, so the purchase completes as bought on the next
    // frame.
    store.Buy("starter");
    loop.Step();
    EXPECT_TRUE(handler.IsPurchased());
    EXPECT_FALSE(handler.IsAvailable());
    EXPECT_FALSE(Automatic());
}

}  // namespace
}  // namespace mahjong
