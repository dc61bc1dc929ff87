#pragma once
// How long the "continue without the ad" buttons stay hidden before they fade in.
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct DelayNoAdOptionData {
    bool enable_level_end_reward = false;
    float delay_seconds_level_end_reward = 0.0f;
    bool enable_other_claim_reward = false;
    float delay_seconds_other_claim_reward = 0.0f;
};
MAHJONG_JSON_RECORD(DelayNoAdOptionData, enable_level_end_reward, delay_seconds_level_end_reward,
                    enable_other_claim_reward, delay_seconds_other_claim_reward)

}  // namespace mahjong
