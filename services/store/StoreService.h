#pragma once
// The purchase service as this build has it: no store is wired, so a purchase of a known
// product succeeds on the next dispatcher pass. Views that sell something register as
// processors while shown; the service hands each outcome to the processors that can
// process the product.
#include <functional>
#include <string>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/variables/JsonRecord.h"
#include "base/Dispatcher.h"

namespace mahjong {

// A pack of power-ups for sale.
struct PowerUpPackData {
    std::string code;  // the product id
    bool active = false;
    int min_level = 0;      // shown from player level + 1 >= min_level
    std::string title_key;  // localisation key, formatted with the first reward's amount
    std::string price;      // the localised price string
    std::vector<ItemEntry> rewards;
};
MAHJONG_JSON_RECORD(PowerUpPackData, code, active, min_level, title_key, price, rewards)

class IPurchaseProcessor {
public:
    virtual ~IPurchaseProcessor() = default;
    virtual bool CanProcess(const std::string& productId) const = 0;
    virtual void ProcessSuccess(const std::string& productId) = 0;
    virtual void ProcessFailed(const std::string& productId) = 0;
};

class StoreService {
public:
    explicit StoreService(Dispatcher& dispatcher) : _dispatcher(dispatcher) {}
    StoreService(const StoreService&) = delete;
    StoreService& operator=(const StoreService&) = delete;

    void RegisterProcessor(IPurchaseProcessor& processor);
    void UnregisterProcessor(IPurchaseProcessor& processor);
    // Buys the product: success on the next dispatcher pass, or failure when failPurchases
    // is set (tests) or the id is empty.
    void Buy(const std::string& productId);

    bool failPurchases = false;
    const std::vector<std::string>& Purchases() const { return _purchases; }

private:
    void Finish(const std::string& productId, bool success);

    Dispatcher& _dispatcher;
    std::vector<IPurchaseProcessor*> _processors;
    std::vector<std::string> _purchases;
};

}  // namespace mahjong
