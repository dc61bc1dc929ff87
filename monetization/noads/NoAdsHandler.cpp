/*
 * Tracks whether ads are off, through a lasting purchase or a timed period, and decides when the
 * popups about it open. Grants go through AddDaysWithNoAds, which changes the saved state and then
 * tells the listeners once. ConnectOffers supplies the settings, counters and popups; until then
 * the popup checks refuse. A saved flag remembers that a period was active, so its end can be
 * answered once.
 */
#include "monetization/noads/NoAdsHandler.h"

#include <algorithm>

namespace mahjong {

NoAdsHandler::NoAdsHandler(Dispatcher& dispatcher, TimeUpdater& timeUpdater, const IClock& clock)
    : BoughtNoAds(dispatcher, "NoAds_Bought", false),
      _noAdsTimer(dispatcher, timeUpdater, clock),
      _hadNoAdsActive(dispatcher, "NoAds_HadNoAdsActive", false),
      _removeAdsPopupIndexVariable(dispatcher, "NoAds_RemoveAdsPopupIndex", 0),
      _removeAdsPopupValueVariable(dispatcher, "NoAds_RemoveAdsPopupValue", 0) {
    _timerExpired = _noAdsTimer.OnExpired.SubscribeScoped([this] { onNoAdsStateChanged.Invoke(); });
}

// Only addresses are kept, so the wired objects must outlive the handler.
void NoAdsHandler::ConnectOffers(const OffersWiring& w) {
    _config = &w.config;
    _playerLevelVariable = &w.playerLevelVariable;
    _totalInterstitialsShownVariable = &w.totalInterstitialsShownVariable;
    _removeAdsState = &w.removeAdsState;
    _adsRemovedState = &w.adsRemovedState;
}

void NoAdsHandler::Initialize() {
    _noAdsTimer.Start();
    // Checked after Start, so that a period restored from the save also sets the flag.
    if (_noAdsTimer.IsRunning() && !_hadNoAdsActive.Value()) _hadNoAdsActive.Value(true);
}

bool NoAdsHandler::RemoveAdsEnabled() const {
    return _config && _config->Value().enabled;
}

// This level gates the offer; the popup that opens by itself has its own, popup_min_level.
bool NoAdsHandler::RemoveAdsUnlocked() const {
    return _config && _playerLevelVariable && _playerLevelVariable->Value() >= _config->Value().min_level;
}

bool NoAdsHandler::RemoveAdsPopupUnlocked() const {
    return _config && _playerLevelVariable &&
           _playerLevelVariable->Value() >= _config->Value().popup_min_level;
}

void NoAdsHandler::AddDaysWithNoAds(int days) {
    // Holds back the timer's own callbacks during the change, so listeners hear of it through the
    // single call below.
    _noAdsTimer.BlockEvents = true;
    if (days >= kForeverDays) {
        BoughtNoAds.Value(true);
    } else if (days > 0 && !HasTemporarilyNoAdsActive()) {
        _noAdsTimer.StartTimer(days);
        _hadNoAdsActive.Value(true);
    } else {
        _noAdsTimer.AddDays(days);
    }
    onNoAdsStateChanged.Invoke();
    // Released at once: left blocked, the timer's views would stop ticking and a later
    // expiry would go unannounced for the rest of the run.
    ReloadTimerView();
}

void NoAdsHandler::ReloadTimerView() {
    // Unblocked before the update, or the refresh would be held back too.
    _noAdsTimer.BlockEvents = false;
    if (_noAdsTimer.IsRunning()) _noAdsTimer.Update();
}

void NoAdsHandler::OpenRemoveAdsPopup() {
    if (_removeAdsState) _removeAdsState->Activate();
}

// With frequencies 3 and 5, the popup opens at 3 interstitials, then at 8, then at 13, as the last
// entry repeats.
bool NoAdsHandler::TryToShowRemoveAdsPopup() {
    if (!_config || !_totalInterstitialsShownVariable) return false;
    const NoAdsOffersData& config = _config->Value();
    if (!config.enabled || !RemoveAdsPopupUnlocked() || HasNoAdsActive() || config.pop_up_frequency.empty())
        return false;
    const int shown = _totalInterstitialsShownVariable->Value();
    const int index = _removeAdsPopupIndexVariable.Value();
    const int last = static_cast<int>(config.pop_up_frequency.size()) - 1;
    const int frequency = config.pop_up_frequency[static_cast<size_t>(std::clamp(index, 0, last))];
    if (shown < _removeAdsPopupValueVariable.Value() + frequency) return false;
    OpenRemoveAdsPopup();
    // Counting restarts from the real total: opening late at 4 instead of 3 moves the next one to
    // 9.
    _removeAdsPopupValueVariable.Value(shown);
    _removeAdsPopupIndexVariable.Value(index + 1);
    return true;
}

bool NoAdsHandler::TryToShowAdsExpiredPopup() {
    ++_expiredPopupChecks;
    // Below the required level the flag stays set, so the popup can still come later.
    if (HasNoAdsActive() || !_hadNoAdsActive.Value() || !RemoveAdsUnlocked()) return false;
    if (RemoveAdsEnabled()) OpenRemoveAdsPopup();
    _hadNoAdsActive.Value(false);
    return RemoveAdsEnabled();
}

void NoAdsHandler::TryToShowAdsStatePopup() {
    if (HasNoAdsActive()) {
        if (_adsRemovedState) _adsRemovedState->Activate();
        return;
    }
    if (!RemoveAdsUnlocked()) return;
    if (RemoveAdsEnabled()) OpenRemoveAdsPopup();
    // Clearing the flag keeps the expiry popup from following this one.
    _hadNoAdsActive.Value(false);
}

std::string NoAdsHandler::GetNoAdsDurationText(int days, bool noAds,
                                               const std::function<std::string(const std::string&)>& text) {
    if (noAds || days >= kForeverDays) return text("forever");
    int count = days;
    const char* singular = "day";
    const char* plural = "days";
    // 0 and negative days stay days: 0 is a multiple of everything and would read "0 years".
    if (days > 0 && days % 365 == 0) {
        count = days / 365, singular = "year", plural = "years";
    } else if (days > 0 && days % 30 == 0) {
        // Larger units are tried first: 210 days reads "7 months", not "30 weeks".
        count = days / 30, singular = "month", plural = "months";
    } else if (days > 0 && days % 7 == 0) {
        count = days / 7, singular = "week", plural = "weeks";
    }
    return std::to_string(count) + " " + text(count == 1 ? singular : plural);
}

}  // namespace mahjong
