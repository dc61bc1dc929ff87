#pragma once
// The levels progression records: what the player meets at each player level. Plain
// remote-configured records; their members keep the lower snake case names of their JSON.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mahjong {

// Effect counts of a progression entry, each a range [minimum, maximum]; an empty range
// (or one with a single element) gives no effect of that kind.
struct EffectTilesData {
    std::vector<int32_t> memory;
    std::vector<int32_t> firework;
    std::vector<int32_t> target_tiles_pairs;
    std::vector<int32_t> floating_items;
};

// One entry of a progression: the level to deal at a player level and how to configure it.
struct ProgressionData {
    int32_t id = 0;                // player level (1-based) of an onboarding entry
    std::string type;              // "specific" or "generated"
    std::vector<int32_t> levels;   // level ids to choose from
    std::vector<int32_t> buckets;  // buckets to choose from when no listed level exists
    int32_t tile_scheme = 0;
    std::string difficulty;  // selects the seed
    std::string objective;   // read by the adventure flow
    std::string tutorial;    // empty: none
    bool highlight_free_tile = false;
    std::string force_difficulty_label;  // shown instead of difficulty when not empty
    EffectTilesData effect_tiles;
    std::string collection_name;  // read by the adventure flow
};

struct LevelsProgressionData {
    std::string variation_id;
    std::vector<ProgressionData> onboarding;        // addressed by their id
    std::vector<ProgressionData> after_onboarding;  // cycled through after onboarding

    // The entry for a 1-based player level: the onboarding entry with that id, else the
    // after-onboarding entries in turn, the first of them right after the onboarding
    // entries. Null when neither list gives one (no after-onboarding entries).
    const ProgressionData* GetProgressionData(int32_t level) const;
};

struct LevelsProgressionVariationsData {
    std::vector<LevelsProgressionData> data;

    // The first progression with that variation_id, or null.
    const LevelsProgressionData* GetData(std::string_view variationId) const;
};

}  // namespace mahjong
