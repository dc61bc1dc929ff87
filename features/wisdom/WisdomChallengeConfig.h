#pragma once
// The wisdom challenge's remote records: the events in the order they are offered, with
// their durations, piece weights and rewards; and the win screen's onboarding quotes.
#include <string>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct WisdomChallengeEventData {
    std::string id;                 // event id; also the key of its assets and texts
    int duration_hours = 0;         // running time of the event
    int rare_tiles_count = 0;       // minimum number of rare pieces among the twelve
    int weight_regular = 10;        // starting draw weight of a regular piece
    int weight_rare = 1;            // starting draw weight of a rare piece
    int duplicates_for_reward = 0;  // duplicates needed for one duplicates chest
};
MAHJONG_JSON_RECORD(WisdomChallengeEventData, id, duration_hours, rare_tiles_count, weight_regular,
                    weight_rare, duplicates_for_reward)

struct WisdomChallengeConfig {
    bool enabled = false;
    int unlock_level = 0;    // player level (1-based) from which events run
    int cooldown_hours = 0;  // between the end of an event and the start of the next
    ItemEntryArray event_rewards;
    ItemEntryArray duplicates_chest_rewards;
    std::vector<WisdomChallengeEventData> events;

    const WisdomChallengeEventData* FindEvent(const std::string& id) const;
};
MAHJONG_JSON_RECORD(WisdomChallengeConfig, enabled, unlock_level, cooldown_hours, event_rewards,
                    duplicates_chest_rewards, events)

struct OnboardingQuotesConfig {
    bool enabled = false;
    std::vector<std::string> onboarding_quotes_list;     // shown first, in order, one per win
    std::vector<std::string> exclude_from_regular_pool;  // keys never drawn afterwards
};
MAHJONG_JSON_RECORD(OnboardingQuotesConfig, enabled, onboarding_quotes_list, exclude_from_regular_pool)

namespace ConfigKeys {
inline constexpr const char* WisdomChallenge = "wisdom_challenge";
inline constexpr const char* OnboardingQuotes = "onboarding_quotes";
}  // namespace ConfigKeys

}  // namespace mahjong
