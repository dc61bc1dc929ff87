#pragma once
// The daily challenge: one level per calendar day, drawn from the configured buckets with
// a generator seeded by the date, so every player gets the same level for a day. A started
// day keeps its level; a month whose every day is won earns that month's trophy. The
// handler owns the saved record, starts and resumes daily games through the game flow, is
// told of a daily win, and makes the 18:00 reminder. Its screens are views over it.
//
// Today is the device's local date; only HasNewChallenge compares UTC dates.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/events/GenericEvent.h"
#include "app/remote/RecordVariable_Configurable.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/DateTime.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "features/daily/DailyChallengeConfig.h"
#include "features/daily/DailyChallengeData.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/flow/IDailyChallengeHandler.h"
#include "levels/LevelsReader.h"

namespace mahjong {

class GameplayManager;

using DailyChallengeVariable_Configurable = RecordVariable_Configurable<DailyChallengeConfig>;

// A reminder as the device's notification system takes it.
struct ManagedLocalNotification {
    std::string title;
    std::string message;
    int64_t delaySeconds = 0;
    std::string data;
};

class DailyChallengeHandler final : public IDailyChallengeHandler {
public:
    // The start source of a day started from the calendar.
    static constexpr const char* CalendarSource = "calendar";
    static constexpr const char* ReminderId = "daily_challenge_dont_miss";

    // What the game plays when the content has no record: the daily buckets of the content.
    static DailyChallengeConfig DefaultConfig();

    // mainState: the calendar screen, shown after a daily win.
    DailyChallengeHandler(const IClock& clock, Dispatcher& dispatcher, const LevelsReader& levelsReader,
                          const DailyChallengeVariable_Configurable& config, UIStateBase& mainState);

    // Collaborators made after the handler; each may stay unset in tests.
    struct Links {
        GameplayManager* gameFlow = nullptr;
        IAnalyticsHandler* analytics = nullptr;
        IntVariable* playerLevel = nullptr;
        UIStateBase* rewardsState = nullptr;
        UIStateBase* collectionsState = nullptr;
        // (day, month, year, isCurrentDay) and (month, year, totalMonthsCompleted, isCurrentMonth).
        std::function<void(int, int, int, bool)> sendDayComplete;
        std::function<void(int, int, int, bool)> sendMonthComplete;
        // A localized text by key.
        std::function<std::string(const std::string&)> localize;
    };
    void Connect(Links links) { _links = std::move(links); }

    // CurrentDate becomes today.
    void Enable();

    const DailyChallengeConfig& GlobalConfig() const { return _config.Value(); }
    const DailyChallengeData& Data() const { return _data.Value(); }
    DailyChallengeDataVariable& DataVariable() { return _data; }
    bool IsActive() const { return _config.Value().enabled; }
    bool IsLevelUnlocked() const;
    bool HasRewards() const { return !_data.Value().PendingRewards.empty(); }
    bool HasNewChallenge() const;

    DateTime CurrentDate() const override { return _currentDate; }
    // A completed day is replaced by the latest open day of its month; raises dateChanged.
    void SetCurrentDate(DateTime date);
    static DateTime StartDate() { return DateTime::FromCivil(2025, 1, 1); }
    // The local calendar date of now, at midnight.
    DateTime Today() const;
    // The local date and time of now.
    DateTime Now() const { return DateTime::FromUnixSeconds(_clock.LocalNow()); }
    UIStateBase& MainState() { return _mainState; }
    UIStateBase* RewardsState() { return _links.rewardsState; }
    UIStateBase* CollectionsState() { return _links.collectionsState; }

    bool IsCompleted(DateTime date) const { return _data.Value().IsCompleted(date); }
    int DaysCompleted(DateTime date) const { return _data.Value().DaysCompleted(date); }
    bool IsMonthCompleted(DateTime date) const { return _data.Value().IsMonthCompleted(date); }
    static int DaysTotal(DateTime date) { return DailyChallengeData::DaysInMonth(date.Year(), date.Month()); }
    std::string GetMonthProgress(DateTime date) const;
    std::string GetCurrentMonthProgress() const { return GetMonthProgress(Today()); }
    int TotalMonthCompleted() const;
    DateTime LatestUncompletedDate(DateTime date) const;

    // The level number of a daily game: year * 1000 + day of the year (1 January = 1).
    static int GetLevel(DateTime date) { return DailyChallengeDraw::GetLevel(date); }
    // The seed of a day, the same on every device.
    static int32_t DateSeed(DateTime date) { return DailyChallengeDraw::DateSeed(date); }
    std::string DrawLevelId(DateTime date) const;
    // The day can be played: it has a level, stored or drawn.
    bool HasLevel(DateTime date) const;

    // Resumes the day's unfinished game or starts its level; false (and nothing started)
    // when no level can be drawn for the day.
    bool StartGame(DateTime date);
    GameStartParameters GetNewGameParameters(DateTime date, const std::string& source) override;
    void OnLevelCompleted() override;
    std::vector<int> ConfigBuckets() const override { return _config.Value().buckets; }
    LevelDifficulty ConfigDifficulty() const override { return _config.Value().Difficulty(); }
    void CollectPendingRewards();
    // The calendar opens; the day counts as seen.
    void ShowMainState();

    // Trophy picture of a month: -1 for the not-started look (a month after today), else the
    // month picture 0 (January) to 11 (December).
    int GetTrophySprite(DateTime date) const;
    // A past or current month that is not complete shows the not-completed look.
    bool GetTrophyMaterialNotCompleted(DateTime date) const;
    static int GetTotalMonthsBetweenDates(DateTime start, DateTime end);

    // The reminder for today's day; none when today is won.
    std::optional<ManagedLocalNotification> DailyChallengeDontMissNotification() const;
    void Save() { _data.ForceSerialize(); }

    DateTimeEvent dateChanged;
    // Set by the calendar while it is shown: plays the completion of the won day.
    std::function<void(DateTime)> OnLevelCompletedCallback;
    // Raised when today's day may have changed state (won): the reminder is made again.
    std::function<void()> onReminderChanged;

private:
    const IClock& _clock;
    const LevelsReader& _levelsReader;
    const DailyChallengeVariable_Configurable& _config;
    UIStateBase& _mainState;
    DailyChallengeDataVariable _data;
    Links _links;
    DateTime _currentDate;
};

}  // namespace mahjong
