#pragma once
// Per game type, the level moments that may show an interstitial: names of level
// placements ("level_start", "level_restart", "level_restore", "level_end", "level_quit",
// "level_lost"). A missing list means no placements.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/variables/JsonRecord.h"

namespace mahjong {

struct InterstitialPlacementsData {
    std::vector<std::string> Progression;
    std::vector<std::string> Daily;
    std::vector<std::string> Adventure;

    static bool Lists(const std::vector<std::string>& placements, std::string_view placement) {
        return std::find(placements.begin(), placements.end(), placement) != placements.end();
    }
};
MAHJONG_JSON_RECORD(InterstitialPlacementsData, Progression, Daily, Adventure)

}  // namespace mahjong
