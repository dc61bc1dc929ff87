#pragma once
// When the board may finish itself: the feature switch, the lowest player level (1-based)
// and the most tiles left at which it runs. Remote-configured under
// ConfigKeys::AutoCompleteData.
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct AutoCompleteData {
    bool enabled = false;
    int min_level = 0;
    int max_tiles = 0;
};
MAHJONG_JSON_RECORD(AutoCompleteData, enabled, min_level, max_tiles)

namespace ConfigKeys {
inline constexpr const char* AutoCompleteData = "auto_complete_data";
}  // namespace ConfigKeys

}  // namespace mahjong
