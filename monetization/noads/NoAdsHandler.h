#pragma once
// The ad-free state: a bought removal of ads, or a running ad-free period. Expiry of the
// period and every change of days raise onNoAdsStateChanged, which the ads policy follows
// (the banner goes or comes back).
//
// With the offers connected (ConnectOffers) it also decides when the remove-ads popup opens
// on its own (every pop_up_frequency interstitials, and once when a period has run out) and
// which popup a remove-ads purchase or the remove-ads button opens.
#include <functional>
#include <string>

#include "app/config/RemoteRecords.h"
#include "app/core/CallbackList.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/flow/INoAdsHandler.h"
#include "monetization/noads/NoAdsTimer.h"

namespace mahjong {

class NoAdsHandler final : public INoAdsHandler {
public:
    // Days from which ads are removed for good.
    static constexpr int kForeverDays = 9999;

    struct OffersWiring {
        const NoAdsOffersConfigurable& config;
        const IntVariable& playerLevelVariable;
        const IntVariable& totalInterstitialsShownVariable;
        UIStateBase& removeAdsState;
        UIStateBase& adsRemovedState;
    };

    NoAdsHandler(Dispatcher& dispatcher, TimeUpdater& timeUpdater, const IClock& clock);
    NoAdsHandler(const NoAdsHandler&) = delete;
    NoAdsHandler& operator=(const NoAdsHandler&) = delete;

    std::vector<ReactiveVariableBase*> SavedVariables() {
        return {&_noAdsTimer, &BoughtNoAds, &_hadNoAdsActive, &_removeAdsPopupIndexVariable,
                &_removeAdsPopupValueVariable};
    }
    void ConnectOffers(const OffersWiring& wiring);

    // Systems initialised: the timer starts from its saved end.
    void Initialize();

    bool HasNoAdsActive() const { return HasTemporarilyNoAdsActive() || BoughtNoAds.Value(); }
    bool HasTemporarilyNoAdsActive() const {
        return _noAdsTimer.IsRunning() && _noAdsTimer.GetRemainingTime() > 0;
    }
    bool RemoveAdsEnabled() const;
    bool RemoveAdsUnlocked() const;
    bool RemoveAdsPopupUnlocked() const;
    bool HadNoAdsActive() const { return _hadNoAdsActive.Value(); }

    // Ad-free days granted: kForeverDays or more remove ads for good; otherwise a period
    // starts, or the running one moves by the days (negative days shorten it).
    void AddDaysWithNoAds(int days);
    // What a bought pack grants: ads removed for good (noAds), or its days, which also
    // extend a period that is already running.
    void AwardPackNoAds(bool noAds, int daysNoAds) {
        if (noAds)
            AddDaysWithNoAds(kForeverDays);
        else if (daysNoAds > 0)
            AddDaysWithNoAds(daysNoAds);
    }
    // The test tools' form: the same, nothing for 0 days.
    void AddNoAdsDays(int days) {
        if (days != 0) AddDaysWithNoAds(days);
    }
    // At a level's start: opens the remove-ads popup when the interstitials since the last
    // one reach the next entry of pop_up_frequency. True when it opened.
    bool TryToShowRemoveAdsPopup();
    // Once after an ad-free period has run out: the remove-ads popup. True when it opened.
    bool TryToShowAdsExpiredPopup() override;
    // After a remove-ads purchase, and from the remove-ads button while ads are off: the
    // ads-removed popup, or else the remove-ads popup.
    void TryToShowAdsStatePopup();
    // Re-enables the timer's callbacks and refreshes its views.
    void ReloadTimerView();
    int ExpiredPopupChecks() const { return _expiredPopupChecks; }
    int RemoveAdsPopupsShown() const { return _removeAdsPopupIndexVariable.Value(); }

    // "1 week", "2 months", "forever" ...: text(key) looks a localization key up.
    static std::string GetNoAdsDurationText(int days, bool noAds,
                                            const std::function<std::string(const std::string&)>& text);

    NoAdsTimer& Timer() { return _noAdsTimer; }
    const NoAdsTimer& Timer() const { return _noAdsTimer; }
    BoolVariable BoughtNoAds;
    CallbackList<> onNoAdsStateChanged;

private:
    void OpenRemoveAdsPopup();

    NoAdsTimer _noAdsTimer;
    BoolVariable _hadNoAdsActive;
    IntVariable _removeAdsPopupIndexVariable;
    IntVariable _removeAdsPopupValueVariable;
    const NoAdsOffersConfigurable* _config = nullptr;
    const IntVariable* _playerLevelVariable = nullptr;
    const IntVariable* _totalInterstitialsShownVariable = nullptr;
    UIStateBase* _removeAdsState = nullptr;
    UIStateBase* _adsRemovedState = nullptr;
    int _expiredPopupChecks = 0;
    Subscription _timerExpired;
};

// True while a temporary ad-free period runs (false when no handler is wired).
struct Condition_TemporarilyNoAdsActive {
    const NoAdsHandler* handler = nullptr;
    bool IsValid() const { return handler != nullptr && handler->HasTemporarilyNoAdsActive(); }
};

}  // namespace mahjong
