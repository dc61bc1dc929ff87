// The shipped content defaults must read cleanly into their records: a typo there would
// silently leave the game on construction defaults.
#include <gtest/gtest.h>

#include <string>

#include "app/config/RemoteRecords.h"
#include "base/Log.h"
#include "services/remoteconfig/RemoteConfigValues.h"

namespace mahjong {
namespace {

// The files are read once, on the first call, and shared by the tests. If reading fails the map is
// empty, and each key looked up in it is then reported as missing.
const RemoteConfigValues& Content() {
    static const RemoteConfigValues values =
        ReadRemoteConfigValues(std::string(MAHJONG_CONTENT_DIR) + "/config").value_or(RemoteConfigValues{});
    return values;
}

// Parses the raw text directly so that a parse error becomes a test failure naming the file. A
// default record is returned after a failure, which lets the remaining records still be checked.
template <class R>
R ReadStrict(const char* key) {
    auto it = Content().find(key);
    EXPECT_NE(it, Content().end()) << key << ".json is missing";
    // EXPECT_NE does not leave the function, so this return keeps the end iterator from being
    // dereferenced. The ASSERT macros cannot be used here, as the function returns a value.
    if (it == Content().end()) return R{};
    try {
        return FromJsonText<R>(it->second);
    } catch (const std::exception& e) {
        ADD_FAILURE() << key << ".json: " << e.what();
        return R{};
    }
}

TEST(ContentConfig, EveryRecordDefaultReadsAndMakesTheGamePlayable) {
    const auto placements = ReadStrict<InterstitialPlacementsData>(ConfigKeys::InterstitialPlacements);
    EXPECT_TRUE(InterstitialPlacementsData::Lists(placements.Progression, "level_end"));
    for (const auto* list : {&placements.Progression, &placements.Daily, &placements.Adventure}) {
        for (const auto& name : *list) {
            // A misspelt placement would still parse as a string, so the names are checked against
            // the full list.
            EXPECT_TRUE(name == "level_start" || name == "level_restart" || name == "level_restore" ||
                        name == "level_end" || name == "level_quit" || name == "level_lost")
                << name;
        }
    }

    const auto offers = ReadStrict<SpecialAdOffersData>(ConfigKeys::SpecialAdOffers);
    EXPECT_GT(offers.frequency, 0);
    // Stops the test here, since the loop over an empty list would pass without checking anything.
    ASSERT_FALSE(offers.offers.empty());
    for (const auto& offer : offers.offers) {
        EXPECT_FALSE(offer.id.empty());
        EXPECT_FALSE(offer.rewards.itemEntries.empty()) << offer.id;
    }

    const auto delay = ReadStrict<DelayNoAdOptionData>(ConfigKeys::DelayNoAdOption);
    EXPECT_GT(delay.delay_seconds_level_end_reward, 0.0f);

    const auto noAds = ReadStrict<NoAdsOffersData>(ConfigKeys::NoAdsOffers);
    EXPECT_TRUE(noAds.enabled);
    EXPECT_FALSE(noAds.pop_up_frequency.empty());

    const auto settings = ReadStrict<SettingsDefaultsData>(ConfigKeys::SettingsDefaults);
    EXPECT_TRUE(settings.sounds && settings.music);

    const auto debug = ReadStrict<DebugMenuDataConfig>(ConfigKeys::DebugMenu);
    EXPECT_FALSE(debug.attribution_networks.empty());
    EXPECT_FALSE(debug.attribution_campaigns.empty());

    // The result is dropped: reading without an exception is the whole check.
    ReadStrict<SupportMessageData>(ConfigKeys::SupportMessage);
    ASSERT_TRUE(Content().count(ConfigKeys::FirstLaunchToGameplay));
    // This entry is a bare flag, not a record, so its text is compared as it stands.
    const std::string flag = Content().at(ConfigKeys::FirstLaunchToGameplay);
    EXPECT_TRUE(flag == "true" || flag == "false") << flag;
}

TEST(ContentConfig, RecordsWriteTheirMembersInDeclarationOrder) {
    // The comparison is on exact text, so reordering the members or adding whitespace breaks it.
    EXPECT_EQ(ToJsonText(NoAdsOffersData{true, 1, 2, {3}}),
              R"({"enabled":true,"min_level":1,"popup_min_level":2,"pop_up_frequency":[3]})");
    EXPECT_EQ(
        ToJsonText(SpecialAdOffer{"x", 1, 2, ItemEntryArray{{ItemEntry{"hint", 3, 0}}}}),
        R"({"id":"x","ads_watched":1,"ads_watched_days":2,"rewards":{"itemEntries":[{"item":"hint","amount":3,"id":0}]}})");
}

}  // namespace
}  // namespace mahjong
