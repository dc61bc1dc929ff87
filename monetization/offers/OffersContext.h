#pragma once
// The offers of the game on the simulated store: the remove-ads packs with their popups, the
// starter pack, the store's sheet, and what a bought pack grants. Built after the ads
// context (whose ad-free state it sells) and the store.
//
//   OffersContext offers(platform, core, ads, store, inventory, sendStarterPackEvent);
//   save group: ... + offers.SavedVariables()
//   offers.Enable();                  // with the others
//   offers.OnSystemsInitialized();    // main systems ready: restore, starter pack window
//   OffersViews views(host, offers);  // the screens
#include <functional>
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "app/ui/UIStateBase.h"
#include "gameplay/flow/GameplayContext.h"
#include "monetization/ads/AdsContext.h"
#include "monetization/offers/PackData.h"
#include "monetization/offers/StarterPackHandler.h"
#include "services/inventory/InventoryResource.h"
#include "services/store/StoreService.h"

namespace mahjong {

namespace ConfigKeys {
inline constexpr const char* RemoveAdsPack = "iap_no_ads";
inline constexpr const char* RemoveAdsWeekPack = "iap_no_ads_week";
inline constexpr const char* StarterPack = "starter_pack";
}  // namespace ConfigKeys

using NoAdsPackVariable_Configurable = RecordVariable_Configurable<PackDataWithNoAds>;

// One product's purchase from a view: registered with the store for good, so an outcome
// that arrives while the view is covered by the store's sheet still lands.
class PackPurchase final : public IPurchaseProcessor {
public:
    PackPurchase(StoreService& store, std::function<std::string()> code);
    ~PackPurchase() override;
    PackPurchase(const PackPurchase&) = delete;
    PackPurchase& operator=(const PackPurchase&) = delete;

    void Buy();
    bool Buying() const { return _buying; }
    std::string Code() const { return _code(); }

    bool CanProcess(const std::string& productId) const override;
    void ProcessSuccess(const std::string& productId) override;
    void ProcessFailed(const std::string& productId) override;

    std::function<void()> onBought;
    std::function<void()> onFailed;

private:
    StoreService& _store;
    std::function<std::string()> _code;
    bool _buying = false;
};

// The store's sheet as the game draws it: an overlay over whatever is on screen.
class StoreSheet final : public IStoreSheet {
public:
    enum class Phase { Closed, Asking, Waiting, Outcome };

    StoreSheet(UISystem& uiSystem, UIStateBase& state) : _uiSystem(uiSystem), _state(state) {}
    ~StoreSheet() override;

    void Present(const StoreProduct& product, std::function<void(bool)> onAnswer) override;
    void ShowOutcome(const StoreProduct& product, PurchaseOutcome outcome) override;

    // The sheet's buttons.
    void Buy();
    void Cancel();
    // Closes the outcome message.
    void Close();
    // Back: cancels while asking, closes a message, waits while the store answers.
    void OnBack();

    Phase CurrentPhase() const { return _phase; }
    const StoreProduct& Product() const { return _product; }
    PurchaseOutcome Outcome() const { return _outcome; }
    // Bumped on every change, for the view.
    int Version() const { return _version; }

private:
    void Hide();

    UISystem& _uiSystem;
    UIStateBase& _state;
    Phase _phase = Phase::Closed;
    StoreProduct _product;
    PurchaseOutcome _outcome = PurchaseOutcome::Bought;
    std::function<void(bool)> _onAnswer;
    bool _playerCancelled = false;
    int _version = 0;
};

class OffersContext {
public:
    OffersContext(const GameplayPlatform& platform, GameplayCore& core, AdsContext& ads, StoreService& store,
                  Inventory& inventory,
                  std::function<void(const std::string&, const std::string&)> sendStarterPackEvent);
    ~OffersContext();
    OffersContext(const OffersContext&) = delete;
    OffersContext& operator=(const OffersContext&) = delete;

    void Enable();
    // The store's record is restored (a remove-ads pack found there removes ads), then the
    // starter pack's window is set up.
    void OnSystemsInitialized();
    std::vector<ReactiveVariableBase*> SavedVariables() { return starterPack.SavedVariables(); }

    // The remove-ads packs the popup offers, in order (the first one's button is "buy").
    std::vector<const PackDataWithNoAds*> RemoveAdsPacks() const;
    PackPurchase& RemoveAdsPurchase(size_t index) {
        return index == 0 ? removeAdsPurchase : removeAdsWeekPurchase;
    }
    // The store's price text of a product; empty when the store does not know it.
    std::string Price(const std::string& code) const { return _store.LocalizedPriceString(code); }
    // "1 week", "forever": the duration a pack takes ads away for.
    std::string DurationText(int days, bool noAds) const;
    // Credits a bought pack: its items (source "purchase") and its ad-free time.
    void Grant(const std::vector<PackResource>& rewards, bool noAds, int daysNoAds);

    UIStatePopup removeAdsState;
    UIStatePopup adsRemovedState;
    UIStatePopup starterPackState;
    UIStatePopup storeState;
    NoAdsOffersConfigurable noAdsOffersConfig;
    NoAdsPackVariable_Configurable removeAdsPack;
    NoAdsPackVariable_Configurable removeAdsWeekPack;
    StarterPackVariable_Configurable starterPackConfig;
    StarterPackHandler starterPack;
    StoreSheet sheet;
    PackPurchase removeAdsPurchase;
    PackPurchase removeAdsWeekPurchase;
    PackPurchase starterPackPurchase;
    // Looks a localization key up (set by the views' host); the key itself until then.
    std::function<std::string(const std::string&)> text;

private:
    void OnRemoveAdsBought(const PackDataWithNoAds& pack);

    GameplayCore& _core;
    AdsContext& _ads;
    StoreService& _store;
    Inventory& _inventory;
    Subscription _purchasesChanged;
};

}  // namespace mahjong
