#pragma once
// The remove-ads offer: whether it exists, from which player level (the level variable's
// value) the button and the automatic popup appear, and the numbers of interstitials
// between automatic popups (entry n for the n-th popup, the last one repeating; empty
// means no automatic popup).
#include <vector>

#include "app/variables/JsonRecord.h"

namespace mahjong {

struct NoAdsOffersData {
    bool enabled = false;
    int min_level = 0;
    int popup_min_level = 0;
    std::vector<int> pop_up_frequency;
};
MAHJONG_JSON_RECORD(NoAdsOffersData, enabled, min_level, popup_min_level, pop_up_frequency)

}  // namespace mahjong
