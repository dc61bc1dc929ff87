#pragma once
// The choices of the test-device attribution picker.
#include <string>
#include <vector>

#include "app/variables/JsonRecord.h"

namespace mahjong {

struct DebugMenuDataConfig {
    std::vector<std::string> attribution_networks;
    std::vector<std::string> attribution_campaigns;
};
MAHJONG_JSON_RECORD(DebugMenuDataConfig, attribution_networks, attribution_campaigns)

}  // namespace mahjong
