/*
 * Holds the rules of the daily challenge: which day is selected, which level it plays, what a win
 * records and when a reminder is due. StartGame writes a day into the saved record, and
 * OnLevelCompleted later marks the day that is selected at that moment. Screens read progress
 * through the const methods and move the selection with SetCurrentDate. Enable or SetCurrentDate
 * has to run before the selected date is used. A change made here to the record is followed by
 * Save.
 */
#include "features/daily/DailyChallengeHandler.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "gameplay/flow/GameplayManager.h"

namespace mahjong {

namespace {
constexpr int64_t kDaySeconds = 86400;
constexpr int kReminderHour = 18;
}  // namespace

DailyChallengeConfig DailyChallengeHandler::DefaultConfig() {
    return DailyChallengeConfig{true, 1, {201, 202, 203, 204}, "Medium"};
}

DailyChallengeHandler::DailyChallengeHandler(const IClock& clock, Dispatcher& dispatcher,
                                             const LevelsReader& levelsReader,
                                             const DailyChallengeVariable_Configurable& config,
                                             UIStateBase& mainState)
    : _clock(clock),
      _levelsReader(levelsReader),
      _config(config),
      _mainState(mainState),
      _data(dispatcher, DailyChallengeKeys::Data) {}

void DailyChallengeHandler::Enable() {
    _currentDate = Today();
}

DateTime DailyChallengeHandler::Today() const {
    return DailyChallengeData::Midnight(Now());
}

// The stored level only has to reach unlock_level - 1: with unlock_level 10 the value 9 is enough.
// Without a linked playerLevel the level counts as 0, which still passes for the default
// unlock_level of 1.
bool DailyChallengeHandler::IsLevelUnlocked() const {
    const int level = _links.playerLevel ? _links.playerLevel->Value() : 0;
    return level >= _config.Value().unlock_level - 1;
}

// A timestamp of 0 means never opened and counts as new. Otherwise whole days are compared, so
// after a visit at 23:59 UTC the next challenge is new one minute later.
bool DailyChallengeHandler::HasNewChallenge() const {
    const int64_t opened = _data.Value().LastOpenedTimestamp;
    if (opened == 0) return true;
    const DateTime now = DailyChallengeData::Midnight(DateTime::FromUnixSeconds(_clock.UtcNow()));
    return now > DailyChallengeData::Midnight(DateTime::FromUnixSeconds(opened));
}

// The event is raised even when the date comes out unchanged. In a month with no open day left,
// the selection still ends on a completed day.
void DailyChallengeHandler::SetCurrentDate(DateTime date) {
    date = DailyChallengeData::Midnight(date);
    _currentDate = IsCompleted(date) ? LatestUncompletedDate(date) : date;
    dateChanged.Invoke(_currentDate);
}

std::string DailyChallengeHandler::GetMonthProgress(DateTime date) const {
    return fmt::format("{}/{}", DaysCompleted(date), DaysTotal(date));
}

int DailyChallengeHandler::TotalMonthCompleted() const {
    const DateTime today = Today();
    int total = 0;
    for (DateTime month = StartDate(); month <= today;) {
        if (IsMonthCompleted(month)) ++total;
        const int next = month.Month() + 1;
        // December gives next = 13, so the walk goes on with 1 January of the following year.
        month = next > 12 ? DateTime::FromCivil(month.Year() + 1, 1, 1)
                          : DateTime::FromCivil(month.Year(), next, 1);
    }
    return total;
}

// Searches downwards from today in the current month, or from the last day of another month. When
// every day searched is won it returns the starting day, so a caller can't take the result as open
// without asking IsCompleted.
DateTime DailyChallengeHandler::LatestUncompletedDate(DateTime date) const {
    const DateTime today = Today();
    const bool thisMonth = date.Year() == today.Year() && date.Month() == today.Month();
    const DateTime start = thisMonth ? today : DailyChallengeData::LastDayOfMonth(date);
    for (int d = start.Day(); d >= 1; --d) {
        const DateTime day = DateTime::FromCivil(start.Year(), start.Month(), d);
        if (!IsCompleted(day)) return day;
    }
    return start;
}

std::string DailyChallengeHandler::DrawLevelId(DateTime date) const {
    return DailyChallengeDraw::DrawLevelId(_levelsReader, _config.Value().buckets, date);
}

bool DailyChallengeHandler::HasLevel(DateTime date) const {
    return !Data().GetLevelId(date).empty() || !DrawLevelId(date).empty();
}

bool DailyChallengeHandler::StartGame(DateTime date) {
    date = DailyChallengeData::Midnight(date);
    std::string levelId = Data().GetLevelId(date);
    // The stored id comes before a new draw, so changed buckets don't swap the level of a day
    // already started.
    if (levelId.empty()) levelId = DrawLevelId(date);
    if (levelId.empty()) {
        // The game flow would deal the last daily board again under this date.
        Log::Error("No daily level for {}: the configured buckets give none",
                   DailyChallengeData::IsoDay(date));
        return false;
    }
    const int level = GetLevel(date);
    if (_links.gameFlow) {
        if (_links.gameFlow->CanRestoreGame(GameType::Daily, level, true)) {
            _links.gameFlow->RestoreGame(GameType::Daily);
        } else {
            GameStartParameters parameters(GameType::Daily, CalendarSource);
            parameters.id = levelId;
            parameters.level = level;
            _links.gameFlow->StartGame(std::move(parameters));
        }
    }
    // Recorded for a resumed game as well as a new one. The parameters took a copy of levelId
    // because it is still needed here.
    _data.ValueRef().AddPlayedChallenge(date, levelId);
    Save();
    return true;
}

GameStartParameters DailyChallengeHandler::GetNewGameParameters(DateTime date, const std::string& source) {
    GameStartParameters parameters(GameType::Daily, source);
    parameters.level = GetLevel(date);
    parameters.id = DrawLevelId(date);
    return parameters;
}

void DailyChallengeHandler::OnLevelCompleted() {
    // Copied first, because the calendar moves _currentDate to an open day when it is activated.
    // The callback at the end comes after Activate, since the calendar ignores it while it is not
    // shown.
    const DateTime date = _currentDate;
    _data.ValueRef().CompleteChallenge(date);
    Save();
    const DateTime today = Today();
    if (_links.sendDayComplete) _links.sendDayComplete(date.Day(), date.Month(), date.Year(), date == today);
    if (IsMonthCompleted(date) && _links.sendMonthComplete) {
        const bool currentMonth = date.Year() == today.Year() && date.Month() == today.Month();
        _links.sendMonthComplete(date.Month(), date.Year(), TotalMonthCompleted(), currentMonth);
    }
    if (onReminderChanged) onReminderChanged();
    _mainState.Activate();
    if (OnLevelCompletedCallback) OnLevelCompletedCallback(date);
}

void DailyChallengeHandler::CollectPendingRewards() {
    _data.ValueRef().CollectPendingRewards();
    Save();
}

void DailyChallengeHandler::ShowMainState() {
    _data.ValueRef().LastOpenedTimestamp = _clock.UtcNow();
    Save();
    if (_links.analytics) _links.analytics->SendFtueEvent("enter_daily");
    _mainState.Activate();
}

int DailyChallengeHandler::GetTrophySprite(DateTime date) const {
    if (DailyChallengeData::Midnight(date) > Today()) return -1;
    // A month before the start (a clock set back) still names a month picture.
    const int months = GetTotalMonthsBetweenDates(StartDate(), date);
    // StartDate is in January, so the remainder is the month picture: March 2026 is 14 months on
    // and gives 2. December 2024 is -1 month away, and adding 12 turns that into 11.
    return (months % 12 + 12) % 12;
}

bool DailyChallengeHandler::GetTrophyMaterialNotCompleted(DateTime date) const {
    if (DailyChallengeData::Midnight(date) > Today()) return false;
    return !IsMonthCompleted(date);
}

// Counts whole months: 15 January to 14 March gives 2, less one because day 14 is before day 15,
// so 1.
int DailyChallengeHandler::GetTotalMonthsBetweenDates(DateTime start, DateTime end) {
    int months = (end.Year() - start.Year()) * 12 + end.Month() - start.Month();
    if (end.Day() < start.Day()) --months;
    return months;
}

std::optional<ManagedLocalNotification> DailyChallengeHandler::DailyChallengeDontMissNotification() const {
    if (IsCompleted(Today())) return std::nullopt;
    const DateTime now = Now();
    const DateTime today = Today();
    DateTime target = DateTime::FromCivil(today.Year(), today.Month(), today.Day(), kReminderHour);
    // At 18:00 exactly the target already moves to the next day, which keeps the delay above zero:
    // 3600 seconds at 17:00, 86400 at 18:00.
    if (now >= target) target.unixSeconds += kDaySeconds;
    ManagedLocalNotification notification;
    const auto text = [this](const char* key) {
        return _links.localize ? _links.localize(key) : std::string(key);
    };
    notification.title = text("notification_daily_challenge_dont_miss_title");
    notification.message = text("notification_daily_challenge_dont_miss_message");
    notification.delaySeconds = target.unixSeconds - now.unixSeconds;
    return notification;
}

}  // namespace mahjong
