// The composition root's wiring of the offers, the ads and the store.
#include "apps/game/Game.h"

namespace mahjong {

// The catalogue is loaded before the rest of the wiring; when the asset cannot be read,
// LoadCatalogue is not called and the wiring goes on.
void Game::WireOffersAndAds() {
    if (std::optional<std::string> catalogue = _engine.GetAssets().ReadText("services/store_products.json"))
        _storeService.LoadCatalogue(*catalogue);
    // The simulated store and ad network report to the event log.
    const auto toParameters = [](const std::vector<std::pair<std::string, std::string>>& params) {
        EventParameters parameters;
        for (const auto& [name, value] : params)
            parameters.emplace_back(name, value);
        return parameters;
    };
    // toParameters is captured by copy because the sink outlives this method; a reference to the
    // local lambda would dangle once wiring returns.
    _storeService.SetEventSink(
        [this, toParameters](const std::string& name, const StoreService::Params& params) {
            _eventLog.Write(EventKinds::Purchase, name, toParameters(params));
        });
    _adsContext.network.SetEventSink(
        [this, toParameters](const std::string& name, const AdNetworkSimulator::Params& params) {
            _eventLog.Write(EventKinds::Ad, name, toParameters(params));
        });
    _hud.readyQueue.popups.starterPackPopup = [this] {
        return _offers.starterPack.TryShowPopup(false, "level_start");
    };
    _hud.readyQueue.popups.removeAdsPopup = [this] { return _adsContext.noAds.TryToShowRemoveAdsPopup(); };
    _adsContext.network.SetReachability(&_reachability);
    _wiring.push_back(_initializer.mainInitHandled.SubscribeScoped([this] {
        _adsContext.OnSystemsInitialized();
        _offers.OnSystemsInitialized();
        _rewards.OnSystemsInitialized();
    }));
    // While an ad shows, back closes it when it may be closed and is swallowed otherwise; back
    // on the special offer turns it down.
    _shell.backHandlers.push_back([this] {
        // Compares the current state by address with the four screens that treat back specially.
        // True means the press was dealt with; any other screen yields false.
        UIStateBase* current = _core.uiSystem.currentState();
        if (current == &_offers.storeState) {
            _offers.sheet.OnBack();
            return true;
        }
        // True is returned whether or not the placeholder agreed to close, so back cannot act on
        // the screen behind a running ad.
        if (current == &_adsContext.adState) {
            _adsContext.placeholder.Close();
            return true;
        }
        if (current == &_specialOffers.offerState) {
            _specialOffers.handler.RejectedButtonClicked();
            return true;
        }
        return current == &_rewards.rewardsState;  // a reward is claimed, not dismissed
    });
    UIBehaviour_TestTools& tools = _shell.testToolsScreen;
    // Both buttons share AddNoAdsDays, with +1 and -1 as the step.
    tools.AddFeatureAction("add_no_ads_day", "+1 ad-free day", [this] { _adsContext.noAds.AddNoAdsDays(1); });
    tools.AddFeatureAction("remove_no_ads_day", "-1 ad-free day",
                           [this] { _adsContext.noAds.AddNoAdsDays(-1); });
    tools.AddFeatureAction("load_special_offer", "Special offer",
                           [this] { _specialOffers.handler.ShowForTesting(); });
    _hud.readyQueue.popups.trySpecialAdOffers = [this] { _specialOffers.handler.TryToShowPopup(); };
    // Worked out at each call from the present UI height, so a resized screen gets a fitting
    // value. The board's safe area below uses the same formula; change both together, or the HUD
    // and the board will disagree about the space the banner takes.
    _hud.bannerHeight = [this] { return _adsContext.ads.GetBannerHeight(_engine.GetScene().UiSize().y); };
    _hud.bannerVisible = [this] { return _adsContext.network.BannerVisible(); };
    _boardView.safeArea.bannerHeight = [this] {
        return _adsContext.ads.GetBannerHeight(_engine.GetScene().UiSize().y);
    };
}

}  // namespace mahjong
