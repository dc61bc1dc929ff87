#pragma once
// Up to which player level (0-based) a tap on a blocked tile explains why it is blocked.
// Remote-configured under ConfigKeys::TileFeedbackData.
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct TileFeedbackData {
    int locked_sides = 0;
    int locked_top = 0;
};
MAHJONG_JSON_RECORD(TileFeedbackData, locked_sides, locked_top)

namespace ConfigKeys {
inline constexpr const char* TileFeedbackData = "tile_feedback_data";
}  // namespace ConfigKeys

}  // namespace mahjong
