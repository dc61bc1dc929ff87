#pragma once
// The ad network's own remote settings (record "ads_system_config").
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct AdsSystemConfig {
    // Ads are off: rewarded ads pay without an ad, interstitials and banners never show.
    bool ads_disabled = false;
    // Player level (levels won) from which banners and interstitials show.
    int banner_start = 1;
    int interstitial_start = 1;
    // App sessions and seconds of play since install before the first interstitial.
    int interstitial_session_start = 1;
    double interstitial_time_start = 0;
    // Seconds that must pass after an ad before the next interstitial.
    double min_time_between_ads = 60;
    // Banner height in reference units on a 1920-unit-high screen.
    float banner_height = 150;
};
MAHJONG_JSON_RECORD(AdsSystemConfig, ads_disabled, banner_start, interstitial_start,
                    interstitial_session_start, interstitial_time_start, min_time_between_ads, banner_height)

}  // namespace mahjong
