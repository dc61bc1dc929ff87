#pragma once
// The daily challenge: one level per calendar day, drawn from the configured buckets with
// a generator seeded by the date, so every player gets the same level for a day. The
// calendar, trophies and saved day records come later; this handler already answers what
// the game flow asks and remembers this run's completed days.
#include <string>
#include <vector>

#include "app/remote/RecordVariable_Configurable.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/DateTime.h"
#include "app/variables/JsonRecord.h"
#include "base/Clock.h"
#include "gameplay/flow/IDailyChallengeHandler.h"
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

using DailyChallengeVariable_Configurable = RecordVariable_Configurable<DailyChallengeConfig>;

class DailyChallengeHandler final : public IDailyChallengeHandler {
public:
    // What the game plays when nothing else is configured: the daily buckets of the content.
    static DailyChallengeConfig DefaultConfig();

    // mainState: the calendar screen, shown after a daily win.
    DailyChallengeHandler(const IClock& clock, const LevelsReader& levelsReader,
                          const DailyChallengeVariable_Configurable& config, UIStateBase& mainState);

    // CurrentDate becomes today.
    void Enable();

    const DailyChallengeConfig& GlobalConfig() const { return _config.Value(); }
    DateTime CurrentDate() const override { return _currentDate; }
    void SetCurrentDate(DateTime date) { _currentDate = date; }
    // The local calendar date of now, at midnight.
    DateTime Today() const;

    GameStartParameters GetNewGameParameters(DateTime date, const std::string& source) override;
    void OnLevelCompleted() override;
    std::vector<int> ConfigBuckets() const override { return _config.Value().buckets; }
    LevelDifficulty ConfigDifficulty() const override { return _config.Value().Difficulty(); }

    // The level number of a daily game: year * 1000 + day of the year (1 January = 1).
    static int GetLevel(DateTime date);
    // The seed of a day, the same on every device.
    static int32_t DateSeed(DateTime date);
    // The level id drawn for a day; empty when the buckets give none.
    std::string DrawLevelId(DateTime date) const;

    const std::vector<DateTime>& CompletedDates() const { return _completedDates; }

private:
    const IClock& _clock;
    const LevelsReader& _levelsReader;
    const DailyChallengeVariable_Configurable& _config;
    UIStateBase& _mainState;
    DateTime _currentDate;
    std::vector<DateTime> _completedDates;
};

}  // namespace mahjong
