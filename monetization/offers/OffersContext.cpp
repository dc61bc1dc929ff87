/*
 * Connects the offers to the store, from the click on a pack to the granted rewards. A
 * PackPurchase registers with the store, starts a purchase and accepts a result only for its own
 * product while it is waiting for one. StoreSheet is the state behind the store's sheet: it moves
 * through its phases, raises a version for the view and hands the player's answer back through a
 * callback. OffersContext owns the configs, states and purchases, and on success grants the pack
 * before it closes the popups.
 */
#include "monetization/offers/OffersContext.h"

#include "levels/LevelsRecords.h"
#include "monetization/noads/NoAdsHandler.h"

namespace mahjong {

// The store is given this object itself, so it must stay at its address and the store must outlive
// it. The code is a function because a config can change the product later.
PackPurchase::PackPurchase(StoreService& store, std::function<std::string()> code)
    : _store(store), _code(std::move(code)) {
    _store.RegisterProcessor(*this);
}

PackPurchase::~PackPurchase() {
    _store.UnregisterProcessor(*this);
}

void PackPurchase::Buy() {
    if (_buying) return;
    // Set before the store is called, so a result that arrives within that call is already
    // accepted.
    _buying = true;
    _store.Buy(_code());
}

// A result that comes while nothing was started here, such as a restored purchase, is refused even
// if the product matches.
bool PackPurchase::CanProcess(const std::string& productId) const {
    return _buying && !productId.empty() && productId == _code();
}

void PackPurchase::ProcessSuccess(const std::string& productId) {
    if (!CanProcess(productId)) return;
    // Cleared before the callback runs, so the callback sees the purchase as finished and could
    // start a new one.
    _buying = false;
    if (onBought) onBought();
}

void PackPurchase::ProcessFailed(const std::string& productId) {
    if (!CanProcess(productId)) return;
    _buying = false;
    if (onFailed) onFailed();
}

StoreSheet::~StoreSheet() {
    _uiSystem.HideOverlay(_state);
}

// Asks the player about a product. The phase and the version are set before the overlay is shown,
// so the view finds the new question when it opens.
void StoreSheet::Present(const StoreProduct& product, std::function<void(bool)> onAnswer) {
    _product = product;
    _onAnswer = std::move(onAnswer);
    _playerCancelled = false;
    _phase = Phase::Asking;
    ++_version;
    _uiSystem.ShowOverlay(_state);
}

void StoreSheet::ShowOutcome(const StoreProduct& product, PurchaseOutcome outcome) {
    _product = product;
    _outcome = outcome;
    // Bought, or cancelled by the player here: nothing more to say.
    if (outcome == PurchaseOutcome::Bought || _playerCancelled) {
        Hide();
        return;
    }
    _phase = Phase::Outcome;
    ++_version;
    // The sheet may have been covered or not shown at all when the result comes, and is then
    // brought up for the message.
    if (!_uiSystem.IsCurrent(_state)) _uiSystem.ShowOverlay(_state);
}

void StoreSheet::Buy() {
    if (_phase != Phase::Asking) return;
    _phase = Phase::Waiting;
    ++_version;
    // The callback is moved out before it is called, so it answers once at most, and a new Present
    // made from within it keeps its own callback.
    if (auto answer = std::exchange(_onAnswer, nullptr)) answer(true);
}

void StoreSheet::Cancel() {
    if (_phase != Phase::Asking) return;
    _phase = Phase::Waiting;
    // Remembered so that ShowOutcome closes the sheet silently: the player needs no message about
    // their own choice.
    _playerCancelled = true;
    ++_version;
    if (auto answer = std::exchange(_onAnswer, nullptr)) answer(false);
}

void StoreSheet::Close() {
    if (_phase == Phase::Outcome) Hide();
}

// Back does nothing while the store is working, since the sheet has to stay until the outcome is
// known.
void StoreSheet::OnBack() {
    if (_phase == Phase::Asking)
        Cancel();
    else if (_phase == Phase::Outcome)
        Close();
}

void StoreSheet::Hide() {
    _phase = Phase::Closed;
    ++_version;
    _uiSystem.HideOverlay(_state);
}

OffersContext::OffersContext(const GameplayPlatform& p, GameplayCore& core, AdsContext& ads,
                             StoreService& store, Inventory& inventory,
                             std::function<void(const std::string&, const std::string&)> sendStarterPackEvent)
    : removeAdsState(core.uiSystem, "remove_ads"),
      adsRemovedState(core.uiSystem, "ads_removed"),
      starterPackState(core.uiSystem, "starter_pack"),
      storeState(core.uiSystem, "store"),
      noAdsOffersConfig(p.dispatcher, core.remoteConfigSystem, ConfigKeys::NoAdsOffers,
                        ReadContentDefault<NoAdsOffersData>(core.content, ConfigKeys::NoAdsOffers)),
      removeAdsPack(p.dispatcher, core.remoteConfigSystem, ConfigKeys::RemoveAdsPack,
                    ReadContentDefault<PackDataWithNoAds>(core.content, ConfigKeys::RemoveAdsPack)),
      removeAdsWeekPack(p.dispatcher, core.remoteConfigSystem, ConfigKeys::RemoveAdsWeekPack,
                        ReadContentDefault<PackDataWithNoAds>(core.content, ConfigKeys::RemoveAdsWeekPack)),
      starterPackConfig(p.dispatcher, core.remoteConfigSystem, ConfigKeys::StarterPack,
                        ReadContentDefault<StarterPackData>(core.content, ConfigKeys::StarterPack)),
      starterPack(p.dispatcher, ads.timeUpdater,
                  {starterPackConfig, store, core.playerLevelVariable, p.clock, starterPackState,
                   std::move(sendStarterPackEvent)}),
      sheet(core.uiSystem, storeState),
      removeAdsPurchase(store, [this] { return removeAdsPack.Value().code; }),
      removeAdsWeekPurchase(store, [this] { return removeAdsWeekPack.Value().code; }),
      starterPackPurchase(store, [this] { return starterPackConfig.Value().code; }),
      _core(core),
      _ads(ads),
      _store(store),
      _inventory(inventory) {
    ads.noAds.ConnectOffers({noAdsOffersConfig, core.playerLevelVariable,
                             ads.variables.totalInterstitialsShownVariable, removeAdsState, adsRemovedState});
    // The store borrows this pointer until the destructor takes it back.
    store.SetSheet(&sheet);
    removeAdsPurchase.onBought = [this] { OnRemoveAdsBought(removeAdsPack.Value()); };
    removeAdsWeekPurchase.onBought = [this] { OnRemoveAdsBought(removeAdsWeekPack.Value()); };
    starterPackPurchase.onBought = [this] {
        const StarterPackData& pack = starterPackConfig.Value();
        // The rewards are granted first; the change is announced last, so listeners such as the
        // home buttons see the finished state.
        Grant(pack.rewards, pack.noAds, pack.daysNoAds);
        _core.uiSystem.CloseAllPopups();
        starterPack.onChanged.Invoke();
    };
    _purchasesChanged = store.onPurchasesChanged.SubscribeScoped([this] { starterPack.onChanged.Invoke(); });
}

OffersContext::~OffersContext() {
    // Runs before the members are destroyed, so the store lets go of the sheet while it still
    // exists.
    _store.SetSheet(nullptr);
}

void OffersContext::Enable() {
    noAdsOffersConfig.Enable();
    removeAdsPack.Enable();
    removeAdsWeekPack.Enable();
    starterPackConfig.Enable();
    starterPack.Enable();
}

// The ad removal is added only for a pack marked noAds that the store reports as purchased, and
// only while BoughtNoAds is unset, so a normal start adds nothing.
void OffersContext::OnSystemsInitialized() {
    _store.RestorePurchases();
    // The store remembers a removal of ads even when the game's own save lost it.
    for (const PackDataWithNoAds* pack : {&removeAdsPack.Value(), &removeAdsWeekPack.Value()})
        if (pack->noAds && _store.IsPurchased(pack->code) && !_ads.noAds.BoughtNoAds.Value())
            _ads.noAds.AddDaysWithNoAds(NoAdsHandler::kForeverDays);
    starterPack.Initialize();
}

// Returns both packs in a fixed order, inactive ones included, because the popup matches rows and
// purchases by index. The pointers lead into the config variables and are meant for immediate use.
std::vector<const PackDataWithNoAds*> OffersContext::RemoveAdsPacks() const {
    std::vector<const PackDataWithNoAds*> packs;
    for (const PackDataWithNoAds* pack : {&removeAdsPack.Value(), &removeAdsWeekPack.Value()})
        packs.push_back(pack);
    return packs;
}

std::string OffersContext::DurationText(int days, bool noAds) const {
    // Until a text lookup has been set, the keys themselves are returned.
    return NoAdsHandler::GetNoAdsDurationText(
        days, noAds, [this](const std::string& key) { return text ? text(key) : key; });
}

// Rewards without a name or with an amount of zero or less are skipped, and the rest of the pack
// is still granted.
void OffersContext::Grant(const std::vector<PackResource>& rewards, bool noAds, int daysNoAds) {
    for (const PackResource& reward : rewards)
        if (!reward.itemName.empty() && reward.amount > 0)
            _inventory.Resource(reward.itemName).Award(reward.amount, "purchase");
    // Also during a running ad-free period: the days extend it rather than being dropped.
    _ads.noAds.AwardPackNoAds(noAds, daysNoAds);
}

void OffersContext::OnRemoveAdsBought(const PackDataWithNoAds& pack) {
    Grant(pack.rewards, pack.noAds, pack.daysNoAds);
    // The order matters: closing the popups after the state popup was opened would close that one
    // too.
    _core.uiSystem.CloseAllPopups();
    _ads.noAds.TryToShowAdsStatePopup();
}

}  // namespace mahjong
