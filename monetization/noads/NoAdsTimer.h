#pragma once
// The ad-free period: a saved timer whose end is a UTC time. It ticks once per second while
// running; at or after its end it stops, counts as expired and raises OnExpired (unless
// events are blocked, as while a popup adds days).
#include <cstdint>

#include "app/core/CallbackList.h"
#include "app/variables/TimerVariableBase.h"
#include "base/Clock.h"

namespace mahjong {

struct NoAdsTimerData {
    // Unix seconds (UTC); 0: no period was ever started.
    int64_t noAdsEndDateTime = 0;
};
MAHJONG_JSON_RECORD(NoAdsTimerData, noAdsEndDateTime)

class NoAdsTimer final : public TimerVariableBase<NoAdsTimerData> {
public:
    static constexpr int64_t kDaySeconds = 86400;

    NoAdsTimer(Dispatcher& dispatcher, TimeUpdater& timeUpdater, const IClock& clock,
               std::string key = "NoAds_Timer")
        : TimerVariableBase<NoAdsTimerData>(dispatcher, timeUpdater, std::move(key)), _clock(clock) {}

    void Start() override;
    void Update() override;
    void CheckExpire();
    // A period of `days` from now.
    void StartTimer(int days);
    // Moves the end by whole days (negative days shorten it).
    void AddDays(int days);
    // Seconds left (negative once past the end).
    int64_t GetRemainingTime() const;
    bool IsExpired() const { return _isExpired; }

    bool BlockEvents = false;
    CallbackList<> OnExpired;
    CallbackList<> OnUpdate;

private:
    const IClock& _clock;
    bool _isExpired = true;
};

}  // namespace mahjong
