#pragma once
// The screens of the offers: the store's sheet ("store": product, price, `buy`, `cancel`,
// then a message when the purchase did not go through), the remove-ads popup
// ("remove_ads": one `buy` button per pack), the ads-removed popup ("ads_removed": how
// long ads stay off), the starter pack popup ("starter_pack"), and the home screen's
// `remove_ads` and `starter_pack` buttons.
#include <memory>

#include "app/core/DelayedCalls.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/screens/UIBehaviour_Home.h"
#include "monetization/offers/OffersContext.h"

namespace mahjong {

class UIBehaviour_StoreSheet final : public ShellScreen {
public:
    UIBehaviour_StoreSheet(ScreenHost& host, UIStateBase& state, StoreSheet& sheet);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;
    void Update() override;

private:
    StoreSheet& _sheet;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _product;
    UILabel::Ptr _price;
    UILabel::Ptr _message;
    UIButton::Ptr _buy;
    UIButton::Ptr _cancel;
    UIButton::Ptr _close;
    int _shownVersion = -1;
};

class UIBehaviour_AdsRemove final : public ShellScreen {
public:
    UIBehaviour_AdsRemove(ScreenHost& host, UIStateBase& state, OffersContext& offers, NoAdsHandler& noAds);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;

private:
    OffersContext& _offers;
    NoAdsHandler& _noAds;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _description;
    Node::Ptr _flare;
    struct PackRow {
        Node::Ptr root;
        UILabel::Ptr title;
        UIButton::Ptr buy;
    };
    std::vector<PackRow> _rows;
    UIButton::Ptr _close;
};

class UIBehaviour_AdsRemoved final : public ShellScreen {
public:
    UIBehaviour_AdsRemoved(ScreenHost& host, UIStateBase& state, NoAdsHandler& noAds);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;
    void Update() override;

private:
    NoAdsHandler& _noAds;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _timer;
    UIButton::Ptr _close;
};

class UIBehaviour_StarterPack final : public ShellScreen {
public:
    UIBehaviour_StarterPack(ScreenHost& host, UIStateBase& state, OffersContext& offers, NoAdsHandler& noAds,
                            StoreService& store);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;
    void Update() override;

private:
    OffersContext& _offers;
    NoAdsHandler& _noAds;
    StoreService& _store;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    Node::Ptr _items;
    UILabel::Ptr _noAdsText;
    UILabel::Ptr _timeLeft;
    UIButton::Ptr _buy;
    UIButton::Ptr _close;
};

// The home screen's offer buttons, either side of its play button, and the popups the
// home screen opens on its own (the expired remove-ads popup after 0.5 s, the starter pack
// after 0.6 s, each only while home is still current).
class HomeOfferButtons {
public:
    HomeOfferButtons(ScreenHost& host, UIBehaviour_Home& home, UIStateBase& homeState, OffersContext& offers,
                     NoAdsHandler& noAds, IntVariable& playerLevelVariable, DelayedCalls& delayedCalls);
    ~HomeOfferButtons();
    HomeOfferButtons(const HomeOfferButtons&) = delete;
    HomeOfferButtons& operator=(const HomeOfferButtons&) = delete;

    // After the home screen is built (the shell's screens are added).
    void Build();
    void Reload();

private:
    ScreenHost& _host;
    UIBehaviour_Home& _home;
    UIStateBase& _homeState;
    OffersContext& _offers;
    NoAdsHandler& _noAds;
    IntVariable& _playerLevelVariable;
    DelayedCalls& _delayedCalls;
    UIButton::Ptr _removeAds;
    UIButton::Ptr _starterPack;
    std::vector<Subscription> _subscriptions;
    Subscription _expiredCall;
    Subscription _starterCall;
};

struct OffersViews {
    OffersViews(ScreenHost& host, OffersContext& offers, NoAdsHandler& noAds, StoreService& store)
        : sheet(host, offers.storeState, offers.sheet),
          removeAds(host, offers.removeAdsState, offers, noAds),
          adsRemoved(host, offers.adsRemovedState, noAds),
          starterPack(host, offers.starterPackState, offers, noAds, store) {
        offers.text = [&host](const std::string& key) { return host.Text(key); };
        host.Add(sheet);
        host.Add(removeAds);
        host.Add(adsRemoved);
        host.Add(starterPack);
    }
    UIBehaviour_StoreSheet sheet;
    UIBehaviour_AdsRemove removeAds;
    UIBehaviour_AdsRemoved adsRemoved;
    UIBehaviour_StarterPack starterPack;
};

}  // namespace mahjong
