#pragma once
// The remote-configured records of the app layer, their keys, and the shipped content
// defaults (one file per key, "<key>.json" under content/config/).
#include "app/config/DebugMenuDataConfig.h"
#include "app/config/DelayNoAdOptionData.h"
#include "app/config/InterstitialPlacementsData.h"
#include "app/config/NoAdsOffersData.h"
#include "app/config/SettingsDefaultsData.h"
#include "app/config/SpecialAdOffersData.h"
#include "app/config/SupportMessageData.h"
#include "app/remote/RecordVariable_Configurable.h"

namespace mahjong {

namespace ConfigKeys {
inline constexpr const char* InterstitialPlacements = "interstitial_placements";
inline constexpr const char* SpecialAdOffers = "special_ad_offers";
inline constexpr const char* DelayNoAdOption = "delay_no_ad_option";
inline constexpr const char* NoAdsOffers = "no_ads_offers";
inline constexpr const char* SettingsDefaults = "settings_defaults";
inline constexpr const char* DebugMenu = "debug_menu";
inline constexpr const char* SupportMessage = "support_message";
// Remote bool: a first launch goes straight into the first game.
inline constexpr const char* FirstLaunchToGameplay = "first_launch_to_gameplay";
}  // namespace ConfigKeys

using InterstitialPlacementsDataVariable_Configurable =
    RecordVariable_Configurable<InterstitialPlacementsData>;
using SpecialAdOffersDataVariable_Configurable = RecordVariable_Configurable<SpecialAdOffersData>;
using DelayNoAdOptionDataVariable_Configurable = RecordVariable_Configurable<DelayNoAdOptionData>;
using NoAdsOffersConfigurable = RecordVariable_Configurable<NoAdsOffersData>;
using SettingsDefaultsVariable_Configurable = RecordVariable_Configurable<SettingsDefaultsData>;
using DebugMenuDataVariable_Configurable = RecordVariable_Configurable<DebugMenuDataConfig>;
using SupportMessageConfigurable = RecordVariable_Configurable<SupportMessageData>;

}  // namespace mahjong
