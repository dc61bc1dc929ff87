#pragma once
// The adventure event's remote record and its saved progress. Events follow each other on a
// fixed rhythm from the first start: each runs for its duration, then a pause, then the
// next one opens with the next progression of the list.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/RecordVariable.h"

namespace mahjong {

// Where one moment falls in the rhythm of events.
struct AdventureEventWindow {
    int64_t index = -1;  // the event that started last; -1 before the first start
    int64_t start = 0;   // UTC seconds of that event's start, its end and the next start
    int64_t end = 0;
    int64_t nextStart = 0;
    bool running = false;  // between start and end
};

struct AdventureEventConfig {
    bool enabled = false;
    int unlock_level = 0;     // player level (1-based) from which the event opens
    int64_t first_start = 0;  // UTC seconds of the first event's start
    int64_t duration_seconds = 0;
    int64_t pause_seconds = 0;              // between an event's end and the next start
    std::vector<std::string> progressions;  // level progression ids, one event after the other
    int steps = 0;                          // steps on the map; 0: every entry of the progression
    int reward_every_steps = 0;             // a step reward after every so many steps; 0: none
    ItemEntryArray step_rewards;
    ItemEntryArray final_rewards;  // for the last step of the map

    // Durations below a minute are read as a minute, so the rhythm always moves on.
    AdventureEventWindow WindowAt(int64_t now) const;
    // The progression of an event (the list in turn); empty when the list is.
    std::string ProgressionIdOf(int64_t index) const;
};
MAHJONG_JSON_RECORD(AdventureEventConfig, enabled, unlock_level, first_start, duration_seconds, pause_seconds,
                    progressions, steps, reward_every_steps, step_rewards, final_rewards)

struct AdventureEventData {
    int64_t EventIndex = -1;  // the event the progress belongs to; -1: none seen yet
    int StepsCompleted = 0;
    bool EndReported = false;                      // the event's end has been reported
    std::vector<ItemEntryArray> UnclaimedRewards;  // earned, not yet shown
};
MAHJONG_JSON_RECORD(AdventureEventData, EventIndex, StepsCompleted, EndReported, UnclaimedRewards)

namespace AdventureKeys {
inline constexpr const char* Config = "adventure_event";
inline constexpr const char* Data = "PlayerData_AdventureEvent";
}  // namespace AdventureKeys

using AdventureEventDataVariable = RecordVariable<AdventureEventData>;

}  // namespace mahjong
