#pragma once
// The remote records of the power-ups: which power-ups are offered (button order, ad
// reward, first-game stock, bomb strength) and when an unused power-up button pulses.
#include <optional>
#include <string>
#include <vector>

#include "app/remote/RecordVariable_Configurable.h"
#include "app/variables/JsonRecord.h"
#include "board/PowerUps.h"

namespace mahjong {

namespace PowerUpsConfigKeys {
inline constexpr const char* PowerUpsData = "power_ups_data";
inline constexpr const char* CallToActionData = "call_to_action_data";
inline constexpr const char* ShufflePack = "iap_shuffles";
}  // namespace PowerUpsConfigKeys

struct PowerUpData {
    std::string name;
    int order = 0;
    int value_by_ad = 1;
    int initial_count = 0;
    int power = 1;

    bool IsBomb() const;
    // Counters one rewarded ad grants: at least one.
    int CountersByAd() const { return value_by_ad < 2 ? 1 : value_by_ad; }
};
MAHJONG_JSON_RECORD(PowerUpData, name, order, value_by_ad, initial_count, power)

struct PowerUpsData {
    std::vector<PowerUpData> power_ups;

    // The first entry named as the power-up, case ignored; none when the power-up is not offered.
    std::optional<PowerUpData> Get(PowerUps powerUp) const;
};
MAHJONG_JSON_RECORD(PowerUpsData, power_ups)

struct CallToActionData {
    bool enable = false;
    int time_before_showing = 10;
    bool first_use_only = true;
};
MAHJONG_JSON_RECORD(CallToActionData, enable, time_before_showing, first_use_only)

using PowerUpsDataVariable_Configurable = RecordVariable_Configurable<PowerUpsData>;
using CallToActionDataVariable_Configurable = RecordVariable_Configurable<CallToActionData>;

}  // namespace mahjong
