#pragma once
// The daily challenge's remote record and the look-ups that make a day's level: the level
// number, the seed of a date and the seeded bucket and level picks. Kept apart from the
// handler so that the level designers' tool computes a day exactly as the game does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/variables/DateTime.h"
#include "app/variables/JsonRecord.h"
#include "board/BoardEnums.h"
#include "levels/LevelsReader.h"

namespace mahjong {

struct DailyChallengeConfig {
    bool enabled = false;
    int unlock_level = 0;      // player level (1-based) from which the feature opens
    std::vector<int> buckets;  // buckets daily levels are drawn from
    std::string difficulty;    // difficulty label of daily levels

    LevelDifficulty Difficulty() const;
};
MAHJONG_JSON_RECORD(DailyChallengeConfig, enabled, unlock_level, buckets, difficulty)

namespace ConfigKeys {
inline constexpr const char* DailyChallenge = "daily_challenge";
}  // namespace ConfigKeys

struct DailyChallengeDraw {
    // The level number of a daily game: year * 1000 + day of the year (1 January = 1).
    static int GetLevel(DateTime date);
    // The seed of a day (its midnight), the same on every device.
    static int32_t DateSeed(DateTime date);
    // The bucket drawn for a day; none when the list is empty.
    static std::optional<int> DrawBucket(const std::vector<int>& buckets, DateTime date);
    // The level id drawn for a day; empty when the buckets give none.
    static std::string DrawLevelId(const LevelsReader& levelsReader, const std::vector<int>& buckets,
                                   DateTime date);
};

}  // namespace mahjong
