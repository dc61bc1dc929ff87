#pragma once
// The ad-free state: a bought removal of ads, or a running ad-free period. Expiry of the
// period and every change of days raise onNoAdsStateChanged, which the ads policy follows
// (the banner goes or comes back). Selling the offers is the store's side.
#include <functional>

#include "app/core/CallbackList.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/flow/INoAdsHandler.h"
#include "monetization/noads/NoAdsTimer.h"

namespace mahjong {

class NoAdsHandler final : public INoAdsHandler {
public:
    NoAdsHandler(Dispatcher& dispatcher, TimeUpdater& timeUpdater, const IClock& clock);
    NoAdsHandler(const NoAdsHandler&) = delete;
    NoAdsHandler& operator=(const NoAdsHandler&) = delete;

    std::vector<ReactiveVariableBase*> SavedVariables() {
        return {&_noAdsTimer, &BoughtNoAds, &_hadNoAdsActive};
    }

    // Systems initialised: the timer starts from its saved end.
    void Initialize();

    bool TryToShowAdsExpiredPopup() override {
        ++_expiredPopupChecks;
        return false;
    }
    bool HasNoAdsActive() const { return HasTemporarilyNoAdsActive() || BoughtNoAds.Value(); }
    bool HasTemporarilyNoAdsActive() const {
        return _noAdsTimer.IsRunning() && _noAdsTimer.GetRemainingTime() > 0;
    }
    // Adds ad-free days (negative days shorten the period), starting a period when none runs.
    void AddNoAdsDays(int days);
    int ExpiredPopupChecks() const { return _expiredPopupChecks; }

    NoAdsTimer& Timer() { return _noAdsTimer; }
    BoolVariable BoughtNoAds;
    CallbackList<> onNoAdsStateChanged;

private:
    NoAdsTimer _noAdsTimer;
    BoolVariable _hadNoAdsActive;
    int _expiredPopupChecks = 0;
};

// True while a temporary ad-free period runs (false when no handler is wired).
struct Condition_TemporarilyNoAdsActive {
    const NoAdsHandler* handler = nullptr;
    bool IsValid() const { return handler != nullptr && handler->HasTemporarilyNoAdsActive(); }
};

}  // namespace mahjong
