#pragma once
// Offers of a reward for watching a rewarded ad, in priority order.
#include <string>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct SpecialAdOffer {
    std::string id;
    int ads_watched = 0;
    int ads_watched_days = 0;
    ItemEntryArray rewards;
};
MAHJONG_JSON_RECORD(SpecialAdOffer, id, ads_watched, ads_watched_days, rewards)

struct SpecialAdOffersData {
    // Lowest level number (player level + 1) at which offers appear.
    int unlock_level = 0;
    // Offers are considered only on level numbers that are a multiple of this (0: never).
    int frequency = 0;
    std::vector<SpecialAdOffer> offers;
};
MAHJONG_JSON_RECORD(SpecialAdOffersData, unlock_level, frequency, offers)

}  // namespace mahjong
