/*
 * Keeps which days were started and won, and turns a fully won month into a trophy. A day needs
 * AddPlayedChallenge before CompleteChallenge, which only marks an existing entry. Look-ups by
 * date go through IsFor, and month totals are recounted from the entries rather than stored. A
 * month's key moves from pending to collected when CollectPendingRewards runs.
 */
#include "features/daily/DailyChallengeData.h"

#include <algorithm>

#include <fmt/format.h>

namespace mahjong {

bool PlayedChallenge::IsFor(DateTime when) const {
    if (date != DailyChallengeData::DateKey(when)) return false;
    // An entry with key "2025111" and day "2025-11-01" is refused here for 11 January 2025,
    // although the keys match.
    return day.empty() || day == DailyChallengeData::IsoDay(when);
}

std::string DailyChallengeData::DateKey(DateTime date) {
    return fmt::format("{}{}{}", date.Year(), date.Month(), date.Day());
}

std::string DailyChallengeData::MonthKey(DateTime date) {
    return fmt::format("{}{}", date.Year(), date.Month());
}

std::string DailyChallengeData::IsoDay(DateTime date) {
    return fmt::format("{:04}-{:02}-{:02}", date.Year(), date.Month(), date.Day());
}

int DailyChallengeData::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // The clamp keeps the index inside the table: month 0 reads as January and 13 as December.
    return days[std::clamp(month, 1, 12) - 1];
}

DateTime DailyChallengeData::LastDayOfMonth(DateTime date) {
    return DateTime::FromCivil(date.Year(), date.Month(), DaysInMonth(date.Year(), date.Month()));
}

const PlayedChallenge* DailyChallengeData::GetPlayedChallenge(DateTime date) const {
    for (const PlayedChallenge& played : PlayedChallenges)
        if (played.IsFor(date)) return &played;
    return nullptr;
}

PlayedChallenge* DailyChallengeData::Find(DateTime date) {
    // The const_cast is allowed because this method is non-const, so the entry found isn't const
    // either. The pointer holds only until PlayedChallenges grows.
    return const_cast<PlayedChallenge*>(std::as_const(*this).GetPlayedChallenge(date));
}

bool DailyChallengeData::IsCompleted(DateTime date) const {
    const PlayedChallenge* played = GetPlayedChallenge(date);
    return played && played->completed;
}

std::string DailyChallengeData::GetLevelId(DateTime date) const {
    const PlayedChallenge* played = GetPlayedChallenge(date);
    return played ? played->id : std::string();
}

void DailyChallengeData::AddPlayedChallenge(DateTime date, const std::string& levelId) {
    if (GetPlayedChallenge(date)) return;
    PlayedChallenges.push_back({DateKey(date), levelId, false, IsoDay(date)});
}

void DailyChallengeData::CompleteChallenge(DateTime date) {
    PlayedChallenge* played = Find(date);
    if (!played) return;
    // The day is marked before the month is checked, because the check counts it.
    played->completed = true;
    if (!IsMonthCompleted(date)) return;
    const std::string month = MonthKey(date);
    const auto has = [&](const std::vector<std::string>& keys) {
        return std::find(keys.begin(), keys.end(), month) != keys.end();
    };
    // Completing a day again in a full month gets this far too; looking in both lists keeps it to
    // one trophy a month.
    if (!has(PendingRewards) && !has(CollectedRewards)) PendingRewards.push_back(month);
}

int DailyChallengeData::DaysCompleted(DateTime date) const {
    const int days = DaysInMonth(date.Year(), date.Month());
    int completed = 0;
    for (int d = 1; d <= days; ++d)
        if (IsCompleted(DateTime::FromCivil(date.Year(), date.Month(), d))) ++completed;
    return completed;
}

bool DailyChallengeData::IsMonthCompleted(DateTime date) const {
    return DaysCompleted(date) == DaysInMonth(date.Year(), date.Month());
}

void DailyChallengeData::CollectPendingRewards() {
    CollectedRewards.insert(CollectedRewards.end(), PendingRewards.begin(), PendingRewards.end());
    // Without the clear, the next call would append the same months again.
    PendingRewards.clear();
}

}  // namespace mahjong
