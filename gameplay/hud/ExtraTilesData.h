#pragma once
// The win screen's multiply-tiles offer: from which player level (1-based) a rewarded ad pays
// the board's collected grove tiles this many times in total.
#include "app/remote/RecordVariable_Configurable.h"
#include "app/variables/JsonRecord.h"

namespace mahjong {

namespace HudConfigKeys {
inline constexpr const char* ExtraTilesData = "extra_tiles_data";
}  // namespace HudConfigKeys

struct ExtraTilesData {
    bool enabled = false;
    int level_unlock = 0;
    int extra_tiles_multiplier = 2;
};
MAHJONG_JSON_RECORD(ExtraTilesData, enabled, level_unlock, extra_tiles_multiplier)

using ExtraTilesDataVariable_Configurable = RecordVariable_Configurable<ExtraTilesData>;

}  // namespace mahjong
