#pragma once
// The daily challenge's saved record: one entry per started day, the month trophies waiting
// for their popup and those already collected, and when the calendar was last opened.
//
// Days are keyed by year, month and day written without padding ("202537" for 7 March
// 2025). That key is ambiguous: 11 January and 1 November give "2025111", 21 January and
// 1 December "2025121". Each entry therefore also keeps its full date ("2025-11-01" in
// `day`), and an entry only stands for the date it names; entries saved before the full
// date was kept (no `day`) stand for every date of their key.
#include <cstdint>
#include <string>
#include <vector>

#include "app/variables/DateTime.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/RecordVariable.h"

namespace mahjong {

struct PlayedChallenge {
    std::string date;  // date key of the day
    std::string id;    // level id played on that day
    bool completed = false;
    std::string day;  // the day as "yyyy-MM-dd"; empty in entries of older saves

    bool IsFor(DateTime date) const;
};
MAHJONG_JSON_RECORD(PlayedChallenge, date, id, completed, day)

struct DailyChallengeData {
    std::vector<PlayedChallenge> PlayedChallenges;
    std::vector<std::string> PendingRewards;    // month keys waiting for the trophy popup
    std::vector<std::string> CollectedRewards;  // month keys, in order of collection
    int64_t LastOpenedTimestamp = 0;            // UTC seconds the calendar was last opened; 0 = never

    // Date helpers shared by the handler, its screens and the tool.
    static std::string DateKey(DateTime date);   // "{year}{month}{day}"
    static std::string MonthKey(DateTime date);  // "{year}{month}"
    static std::string IsoDay(DateTime date);    // "yyyy-MM-dd"
    static int DaysInMonth(int year, int month);
    static DateTime Midnight(DateTime date) {
        return DateTime::FromCivil(date.Year(), date.Month(), date.Day());
    }
    static DateTime LastDayOfMonth(DateTime date);

    const PlayedChallenge* GetPlayedChallenge(DateTime date) const;
    bool IsCompleted(DateTime date) const;
    // Empty when the day has no entry.
    std::string GetLevelId(DateTime date) const;
    // Nothing when the day has an entry already.
    void AddPlayedChallenge(DateTime date, const std::string& levelId);
    // Marks the day won; a month completed by it waits for its trophy popup (once).
    void CompleteChallenge(DateTime date);
    int DaysCompleted(DateTime date) const;
    bool IsMonthCompleted(DateTime date) const;
    void CollectPendingRewards();

private:
    PlayedChallenge* Find(DateTime date);
};
MAHJONG_JSON_RECORD(DailyChallengeData, PlayedChallenges, PendingRewards, CollectedRewards,
                    LastOpenedTimestamp)

namespace DailyChallengeKeys {
inline constexpr const char* Data = "PlayerData_DailyChallenge";
}  // namespace DailyChallengeKeys

using DailyChallengeDataVariable = RecordVariable<DailyChallengeData>;

}  // namespace mahjong
