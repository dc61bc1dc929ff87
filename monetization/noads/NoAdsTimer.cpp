/*
 * Keeps the ad-free period as one saved end time and works out the seconds left from the clock
 * whenever asked, so nothing is counted down. Start and each tick go through Update, which raises
 * OnUpdate and then checks for expiry. Changes to the end are saved at once.
 */
#include "monetization/noads/NoAdsTimer.h"

#include <limits>

namespace mahjong {

void NoAdsTimer::Start() {
    TimerVariableBase::Start();
    _isExpired = false;
    Update();
}

void NoAdsTimer::Update() {
    if (!BlockEvents) OnUpdate.Invoke();
    CheckExpire();
}

void NoAdsTimer::CheckExpire() {
    if (GetRemainingTime() > 0) return;
    Stop();
    const bool wasExpired = _isExpired;
    // Set before OnExpired is raised, so a callback that checks again cannot raise it twice.
    _isExpired = true;
    if (!wasExpired && !BlockEvents) OnExpired.Invoke();
}

void NoAdsTimer::StartTimer(int days) {
    ValueRef().noAdsEndDateTime = _clock.UtcNow() + static_cast<int64_t>(days) * kDaySeconds;
    Start();
    ForceSerialize();
}

void NoAdsTimer::AddDays(int days) {
    int64_t& end = ValueRef().noAdsEndDateTime;
    // Days added to a period that has already run out start from now, so they are not lost.
    if (end < _clock.UtcNow() && days > 0) end = _clock.UtcNow();
    const int64_t delta = static_cast<int64_t>(days) * kDaySeconds;
    // The end is capped at the largest int64 instead of wrapping into the past.
    if (delta > 0 && end > std::numeric_limits<int64_t>::max() - delta) {
        end = std::numeric_limits<int64_t>::max();
    } else {
        end += delta;
    }
    if (!IsRunning() && GetRemainingTime() > 0) {
        Start();
    } else {
        Update();
    }
    ForceSerialize();
}

int64_t NoAdsTimer::GetRemainingTime() const {
    const int64_t end = Value().noAdsEndDateTime;
    const int64_t now = _clock.UtcNow();
    if (end < 0 && now > std::numeric_limits<int64_t>::max() + end)
        return std::numeric_limits<int64_t>::min();
    return end - now;
}

}  // namespace mahjong
