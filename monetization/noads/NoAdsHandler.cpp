#include "monetization/noads/NoAdsHandler.h"

namespace mahjong {

NoAdsHandler::NoAdsHandler(Dispatcher& dispatcher, TimeUpdater& timeUpdater, const IClock& clock)
    : BoughtNoAds(dispatcher, "NoAds_Bought", false),
      _noAdsTimer(dispatcher, timeUpdater, clock),
      _hadNoAdsActive(dispatcher, "NoAds_HadNoAdsActive", false) {
    _noAdsTimer.OnExpired.Subscribe([this] { onNoAdsStateChanged.Invoke(); });
}

void NoAdsHandler::Initialize() {
    _noAdsTimer.Start();
    if (_noAdsTimer.IsRunning() && !_hadNoAdsActive.Value()) _hadNoAdsActive.Value(true);
}

void NoAdsHandler::AddNoAdsDays(int days) {
    if (days == 0) return;
    const bool before = HasNoAdsActive();
    _noAdsTimer.AddDays(days);
    if (_noAdsTimer.IsRunning() && !_hadNoAdsActive.Value()) _hadNoAdsActive.Value(true);
    if (before != HasNoAdsActive() || days > 0) onNoAdsStateChanged.Invoke();
}

}  // namespace mahjong
