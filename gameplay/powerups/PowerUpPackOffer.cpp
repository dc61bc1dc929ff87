/*
 * Sells one pack through the store: while shown it is registered as a purchase processor, and the
 * store's answer grants the rewards or just restores the button.
 */
#include "gameplay/powerups/PowerUpPackOffer.h"

namespace mahjong {

PowerUpPackOffer::PowerUpPackOffer(StoreService& store, Inventory& inventory, const PowerUpPackData& pack)
    : _store(store), _inventory(inventory), _pack(pack) {}

PowerUpPackOffer::~PowerUpPackOffer() {
    Hide();
}

void PowerUpPackOffer::Show() {
    // The flag pairs each registration with one removal, however often Show and Hide are called.
    if (_shown) return;
    _shown = true;
    _store.RegisterProcessor(*this);
}

void PowerUpPackOffer::Hide() {
    if (!_shown) return;
    _shown = false;
    _store.UnregisterProcessor(*this);
}

void PowerUpPackOffer::Buy() {
    if (!buttonEnabled) return;
    loadingShown = true;
    // Off until an answer arrives, so a second press cannot order again.
    buttonEnabled = false;
    _store.Buy(_pack.code);
}

void PowerUpPackOffer::ProcessSuccess(const std::string& productId) {
    if (!CanProcess(productId)) return;
    loadingShown = false;
    for (const ItemEntry& reward : _pack.rewards)
        if (!reward.item.empty()) _inventory.Resource(reward.item).Award(reward.amount, "purchase");
    // Listeners run after the rewards are granted but before the button is enabled again.
    OnPurchased.Invoke();
    buttonEnabled = true;
}

void PowerUpPackOffer::ProcessFailed(const std::string& productId) {
    if (!CanProcess(productId)) return;
    loadingShown = false;
    buttonEnabled = true;
}

}  // namespace mahjong
