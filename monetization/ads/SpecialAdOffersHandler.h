#pragma once
// The special ad offer: at most once per level, on level numbers that are a multiple of the
// record's frequency, the first offer whose rewarded-ad count over its window is still low
// enough invites the player to watch a rewarded ad for its rewards. Accepting watches the
// ad and grants the rewards without the rewards popup; rejecting closes it.
#include <functional>
#include <optional>
#include <string>

#include "app/config/RemoteRecords.h"
#include "app/ui/UISystem.h"
#include "app/variables/ValueVariables.h"
#include "features/rewards/RewardsHandler.h"
#include "monetization/ads/AdsDisplayHandler.h"

namespace mahjong {

class SpecialAdOffersHandler {
public:
    struct Wiring {
        const SpecialAdOffersDataVariable_Configurable& config;
        const IntVariable& playerLevelVariable;
        AdsDisplayHandler& ads;
        RewardsHandler& rewardsHandler;
        UISystem& uiSystem;
        UIStateBase& offerState;
        // status ("watched", "rejected"), offer id.
        std::function<void(const std::string&, const std::string&)> sendSpecialOfferEvent;
    };

    SpecialAdOffersHandler(Dispatcher& dispatcher, Wiring wiring);

    std::vector<ReactiveVariableBase*> SavedVariables() { return {&_lastSpecialAdOfferLevelVariable}; }

    // The first offer that qualifies now (ignoring the level rules).
    std::optional<SpecialAdOffer> QualifyingOffer() const;
    // At a board's start: opens the popup when an offer is due.
    void TryToShowPopup();
    // Opens the popup with the first qualifying offer now, whatever the level (test tools).
    bool ShowForTesting();

    const std::optional<SpecialAdOffer>& Current() const { return _current; }
    void AcceptedButtonClicked();
    void RejectedButtonClicked();
    // Set when the ad paid; the view plays its claim animation, then calls Close.
    bool claimed = false;
    void Close();

private:
    void Open(const SpecialAdOffer& offer);

    Wiring _w;
    IntVariable _lastSpecialAdOfferLevelVariable;
    std::optional<SpecialAdOffer> _current;
    bool _adRunning = false;
};

}  // namespace mahjong

namespace mahjong {

// The offer's record, popup state and handler, for the composition root.
struct SpecialAdOffersContext {
    SpecialAdOffersContext(Dispatcher& dispatcher, RemoteConfigSystem& remoteConfig,
                           SpecialAdOffersData contentDefault, const IntVariable& playerLevelVariable,
                           AdsDisplayHandler& ads, RewardsHandler& rewards, UISystem& uiSystem,
                           std::function<void(const std::string&, const std::string&)> sendSpecialOfferEvent)
        : offerState(uiSystem, "special_offer"),
          config(dispatcher, remoteConfig, ConfigKeys::SpecialAdOffers, std::move(contentDefault)),
          handler(dispatcher, {config, playerLevelVariable, ads, rewards, uiSystem, offerState,
                               std::move(sendSpecialOfferEvent)}) {}
    void Enable() { config.Enable(); }

    UIStatePopup offerState;
    SpecialAdOffersDataVariable_Configurable config;
    SpecialAdOffersHandler handler;
};

}  // namespace mahjong
