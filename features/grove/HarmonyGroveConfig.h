#pragma once
// The harmony grove's saved record and its two remote records.
#include <string>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/remote/RecordVariable_Configurable.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/RecordVariable.h"

namespace mahjong {

// What the player has done in the grove.
struct HarmonyGroveData {
    bool UpgradeInProgress = false;
    int PlayerTiles = 0;
    int ActiveExpansionTiles = 0;
    int RequiredUpgradesReachedCount = 0;
    int TotalTilesSpent = 0;
    int TotalRewardsClaimed = 0;
    std::vector<std::string> CompletedExpansions;
};
MAHJONG_JSON_RECORD(HarmonyGroveData, UpgradeInProgress, PlayerTiles, ActiveExpansionTiles,
                    RequiredUpgradesReachedCount, TotalTilesSpent, TotalRewardsClaimed, CompletedExpansions)

struct HarmonyGroveExpansion {
    std::string id;  // also names its picture "textures/" + id and its text "expansion_name_" + id
    int tiles_required = 0;
    bool rewards_enabled = false;
    ItemEntryArray rewards;
};
MAHJONG_JSON_RECORD(HarmonyGroveExpansion, id, tiles_required, rewards_enabled, rewards)

struct HarmonyGroveConfig {
    bool enabled = false;
    bool enabled_adventures = false;
    int unlock_level = 0;       // player level (1-based) from which tiles are paid and spent
    int unlock_level_icon = 0;  // player level (1-based) from which the home button opens the grove
    // Entry k opens the (k+1)-th upgrade; the last one every later upgrade.
    std::vector<int> tiles_required_for_upgrade;
    std::vector<HarmonyGroveExpansion> expansions;  // in building order
    bool rewards_upgrade_enabled = false;
    int rewards_upgrade_unlock_level = 0;
    ItemEntryArray rewards_upgrade;
};
MAHJONG_JSON_RECORD(HarmonyGroveConfig, enabled, enabled_adventures, unlock_level, unlock_level_icon,
                    tiles_required_for_upgrade, expansions, rewards_upgrade_enabled,
                    rewards_upgrade_unlock_level, rewards_upgrade)

struct HarmonyGroveFlowConfig {
    bool hide_double_on_first_reward = false;
    bool button_mode_is_tap = false;
    bool enable_auto_next_level = false;
    bool enable_hg_tutorial = false;
};
MAHJONG_JSON_RECORD(HarmonyGroveFlowConfig, hide_double_on_first_reward, button_mode_is_tap,
                    enable_auto_next_level, enable_hg_tutorial)

namespace ConfigKeys {
inline constexpr const char* HarmonyGrove = "harmony_grove_config";
inline constexpr const char* HarmonyGroveFlow = "harmony_grove_flow_config";
}  // namespace ConfigKeys

namespace HarmonyGroveKeys {
inline constexpr const char* Data = "PlayerData_HarmonyGrove";
}  // namespace HarmonyGroveKeys

using HarmonyGroveDataVariable = RecordVariable<HarmonyGroveData>;
using HarmonyGroveConfigVariable_Configurable = RecordVariable_Configurable<HarmonyGroveConfig>;
using HarmonyGroveFlowConfigVariable_Configurable = RecordVariable_Configurable<HarmonyGroveFlowConfig>;

}  // namespace mahjong
