/*
 * Decides when to offer rewards for watching an ad and carries the offer through to its claim. A
 * qualifying offer is copied into the current slot and its popup opened; the buttons then either
 * request the ad or close the popup. When the ad pays, the rewards are granted and the claimed
 * flag is raised for the view, which closes the popup itself.
 */
#include "monetization/ads/SpecialAdOffersHandler.h"

namespace mahjong {

SpecialAdOffersHandler::SpecialAdOffersHandler(Dispatcher& dispatcher, Wiring wiring)
    : _w(std::move(wiring)), _lastSpecialAdOfferLevelVariable(dispatcher, "Ads_LastSpecialAdOfferLevel", -1) {}

std::optional<SpecialAdOffer> SpecialAdOffersHandler::QualifyingOffer() const {
    for (const SpecialAdOffer& offer : _w.config.Value().offers) {
        const int watched = _w.ads.RewardedWatchedInLastDays(offer.ads_watched_days);
        // With ads_watched at 3, a count of 2 qualifies and 3 does not. A value of 0 qualifies
        // only when nothing was watched in the window.
        if (watched < offer.ads_watched || (offer.ads_watched == 0 && watched == 0)) return offer;
    }
    return std::nullopt;
}

void SpecialAdOffersHandler::TryToShowPopup() {
    const SpecialAdOffersData& config = _w.config.Value();
    const int level = _w.playerLevelVariable.Value();
    if (level == _lastSpecialAdOfferLevelVariable.Value()) return;
    // Levels are stored from 0, so level 4 is number 5 and passes a frequency of 5. The 64-bit
    // type keeps the addition from overflowing.
    const int64_t number = static_cast<int64_t>(level) + 1;
    if (number < config.unlock_level) return;
    // The test for zero must come first, since the remainder would otherwise divide by zero.
    if (config.frequency <= 0 || number % config.frequency != 0) return;
    if (!_w.ads.IsRewardedAdReady()) return;
    std::optional<SpecialAdOffer> offer = QualifyingOffer();
    if (!offer) return;
    // The level is marked only once every check has passed, so a try that failed for lack of a
    // ready ad can be repeated on the same level.
    _lastSpecialAdOfferLevelVariable.Value(level);
    Open(*offer);
}

bool SpecialAdOffersHandler::ShowForTesting() {
    std::optional<SpecialAdOffer> offer = QualifyingOffer();
    // When no offer qualifies, the first configured one is used, so only an empty list returns
    // false.
    if (!offer && !_w.config.Value().offers.empty()) offer = _w.config.Value().offers.front();
    if (!offer) return false;
    Open(*offer);
    return true;
}

void SpecialAdOffersHandler::Open(const SpecialAdOffer& offer) {
    _current = offer;
    claimed = false;
    _adRunning = false;
    _w.uiSystem.Activate(_w.offerState);
}

void SpecialAdOffersHandler::AcceptedButtonClicked() {
    if (!_current || _adRunning || claimed) return;
    // This is set before the request because the callbacks can run inside it and clear the flag;
    // setting it afterwards would leave the buttons dead.
    _adRunning = true;
    const SpecialAdOffer offer = *_current;
    _w.ads.ShowRewarded(
        "special_ad_offer_" + offer.id,
        [this, offer] {
            _adRunning = false;
            if (_w.sendSpecialOfferEvent) _w.sendSpecialOfferEvent("watched", offer.id);
            _w.rewardsHandler.ClaimRewards(RewardViewType::GiftBox, offer.rewards, "special_offer_" + offer.id);
            // Raised after the rewards are granted, because the view starts its closing animation
            // on seeing it.
            claimed = true;
        },
        [this] { _adRunning = false; }, [this] { _adRunning = false; });
}

void SpecialAdOffersHandler::RejectedButtonClicked() {
    if (!_current || _adRunning || claimed) return;
    if (_w.sendSpecialOfferEvent) _w.sendSpecialOfferEvent("rejected", _current->id);
    Close();
}

void SpecialAdOffersHandler::Close() {
    if (_w.uiSystem.IsShown(_w.offerState)) _w.uiSystem.Close(_w.offerState);
}

}  // namespace mahjong
