#pragma once
// What the game flow asks of the daily challenge.
#include <string>
#include <vector>

#include "app/variables/DateTime.h"
#include "board/BoardEnums.h"
#include "board/GameStartParameters.h"

namespace mahjong {

class IDailyChallengeHandler {
public:
    virtual ~IDailyChallengeHandler() = default;
    // The day chosen on the calendar.
    virtual DateTime CurrentDate() const = 0;
    // A daily game of that day with the day's level drawn afresh from the configured buckets.
    virtual GameStartParameters GetNewGameParameters(DateTime date, const std::string& source) = 0;
    // The daily game of CurrentDate was won.
    virtual void OnLevelCompleted() = 0;
    // The configuration: the buckets daily levels come from and their difficulty.
    virtual std::vector<int> ConfigBuckets() const = 0;
    virtual LevelDifficulty ConfigDifficulty() const = 0;
};

}  // namespace mahjong
