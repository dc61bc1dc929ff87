#pragma once
// The records of the packs the game sells (remote-configured, with content defaults): the
// remove-ads packs and the starter pack. Prices come from the store; priceUSD and priceEUR
// are reference prices only.
#include <string>
#include <vector>

#include "app/variables/JsonRecord.h"

namespace mahjong {

struct PackResource {
    std::string itemName;
    int amount = 0;
};
MAHJONG_JSON_RECORD(PackResource, itemName, amount)

// A pack that may take ads away: for good (noAds) or for daysNoAds days.
struct PackDataWithNoAds {
    bool active = false;
    std::string type;
    std::string code;    // the store's product id
    std::string locale;  // localisation key of the title
    double priceUSD = 0;
    double priceEUR = 0;
    std::vector<PackResource> rewards;
    bool noAds = false;
    int daysNoAds = 0;
};
MAHJONG_JSON_RECORD(PackDataWithNoAds, active, type, code, locale, priceUSD, priceEUR, rewards, noAds,
                    daysNoAds)

struct StarterPackData {
    bool active = false;
    std::string type;
    std::string code;
    std::string locale;
    double priceUSD = 0;
    double priceEUR = 0;
    std::vector<PackResource> rewards;
    bool noAds = false;
    int daysNoAds = 0;
    // Lowest level number (player level + 1) at which the pack is offered.
    int min_level = 0;
    // Hours between automatic popups: the n-th waits entry n - 1, the last repeating.
    std::vector<int> popup_cooldown;
    // Hours the offer stays once its window opens.
    int duration = 0;
};
MAHJONG_JSON_RECORD(StarterPackData, active, type, code, locale, priceUSD, priceEUR, rewards, noAds,
                    daysNoAds, min_level, popup_cooldown, duration)

}  // namespace mahjong
