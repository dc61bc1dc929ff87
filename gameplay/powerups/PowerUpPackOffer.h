#pragma once
// A view that sells one power-up pack: registered with the store while shown; a purchase
// awards the pack's items to the inventory.
#include <functional>
#include <string>

#include "app/core/CallbackList.h"
#include "services/inventory/InventoryResource.h"
#include "services/store/StoreService.h"

namespace mahjong {

class PowerUpPackOffer final : public IPurchaseProcessor {
public:
    PowerUpPackOffer(StoreService& store, Inventory& inventory, const PowerUpPackData& pack);
    PowerUpPackOffer(const PowerUpPackOffer&) = delete;
    PowerUpPackOffer& operator=(const PowerUpPackOffer&) = delete;
    ~PowerUpPackOffer() override;

    void Show();
    void Hide();
    bool Shown() const { return _shown; }
    // Active and unlocked at this player level.
    static bool Available(const PowerUpPackData& pack, int playerLevel) {
        return pack.active && playerLevel + 1 >= pack.min_level;
    }
    // The amount of the first reward, for the title's "{0}".
    int TitleAmount() const { return _pack.rewards.empty() ? 0 : _pack.rewards.front().amount; }
    const PowerUpPackData& Pack() const { return _pack; }
    // The store's price text, else the record's.
    std::string Price() const {
        std::string price = _store.LocalizedPriceString(_pack.code);
        return price.empty() ? _pack.price : price;
    }

    void Buy();
    bool buttonEnabled = true;
    bool loadingShown = false;
    CallbackList<> OnPurchased;

    bool CanProcess(const std::string& productId) const override { return productId == _pack.code; }
    void ProcessSuccess(const std::string& productId) override;
    void ProcessFailed(const std::string& productId) override;

private:
    StoreService& _store;
    Inventory& _inventory;
    const PowerUpPackData& _pack;
    bool _shown = false;
};

}  // namespace mahjong
