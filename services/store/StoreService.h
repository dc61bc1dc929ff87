#pragma once
// Our stand-in for the store's purchase service. A purchase of a product of the catalogue
// (codes and local prices, a content file) opens the store's sheet (a presenter the game
// draws); the player buys or cancels there, and a switch decides how a confirmed purchase
// ends: bought, cancelled or failed (--store ok|cancel|fail). Without a sheet (unit tests)
// the switch alone decides, on the next dispatcher pass.
//
// Completed purchases are kept in the store's own record, apart from the game's saved
// state, as a real store keeps them; RestorePurchases at start reports what it holds.
// Views that sell something register as processors while shown; each outcome goes to the
// processors that can process the product. Every purchase and outcome goes to the event sink.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/config/ItemEntryArray.h"
#include "app/core/CallbackList.h"
#include "app/storage/IPreferencesStore.h"
#include "app/variables/JsonRecord.h"
#include "base/Clock.h"
#include "base/Dispatcher.h"

namespace mahjong {

// A pack of power-ups for sale.
struct PowerUpPackData {
    std::string code;  // the product id
    bool active = false;
    int min_level = 0;      // shown from player level + 1 >= min_level
    std::string title_key;  // localisation key, formatted with the first reward's amount
    std::string price;      // the price shown when the store does not know the product
    std::vector<ItemEntry> rewards;
};
MAHJONG_JSON_RECORD(PowerUpPackData, code, active, min_level, title_key, price, rewards)

// A product of the store's catalogue.
struct StoreProduct {
    std::string code;
    std::string title;  // the store's own name of the product
    std::string price;  // the local price text ("$0.99")
};
MAHJONG_JSON_RECORD(StoreProduct, code, title, price)

struct StoreCatalogue {
    std::vector<StoreProduct> products;
};
MAHJONG_JSON_RECORD(StoreCatalogue, products)

// A completed purchase in the store's record.
struct PurchaseData {
    std::string packCode;
    int64_t time = 0;  // Unix seconds
};
MAHJONG_JSON_RECORD(PurchaseData, packCode, time)

struct PurchasesData {
    std::vector<PurchaseData> purchases;
};
MAHJONG_JSON_RECORD(PurchasesData, purchases)

// How a purchase confirmed on the sheet ends.
enum class StoreMode { Ok, Cancel, Fail };
// "ok", "cancel", "fail"; none for anything else.
std::optional<StoreMode> ParseStoreMode(const std::string& text);
const char* ToString(StoreMode mode);

enum class PurchaseOutcome { Bought, Cancelled, Failed };
const char* ToString(PurchaseOutcome outcome);

class IPurchaseProcessor {
public:
    virtual ~IPurchaseProcessor() = default;
    virtual bool CanProcess(const std::string& productId) const = 0;
    virtual void ProcessSuccess(const std::string& productId) = 0;
    virtual void ProcessFailed(const std::string& productId) = 0;
};

// The store's sheet: shows the product and its price; onAnswer(confirmed) runs once, when
// the player buys (true) or cancels (false). ShowOutcome then tells how it ended.
class IStoreSheet {
public:
    virtual ~IStoreSheet() = default;
    virtual void Present(const StoreProduct& product, std::function<void(bool)> onAnswer) = 0;
    virtual void ShowOutcome(const StoreProduct& product, PurchaseOutcome outcome) = 0;
};

class StoreService {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using EventSink = std::function<void(const std::string&, const Params&)>;
    static constexpr const char* RecordKey = "Store_Purchases";

    // record: where the store keeps its purchases (null: in memory only).
    explicit StoreService(Dispatcher& dispatcher, IPreferencesStore* record = nullptr,
                          const IClock* clock = nullptr);
    StoreService(const StoreService&) = delete;
    StoreService& operator=(const StoreService&) = delete;

    // The catalogue, from its JSON text; false (logged) when unreadable.
    bool LoadCatalogue(const std::string& json);
    void SetCatalogue(std::vector<StoreProduct> products) { _catalogue = std::move(products); }
    const StoreProduct* Product(const std::string& code) const;
    // The store's price text of the product; empty when the catalogue does not have it.
    std::string LocalizedPriceString(const std::string& code) const;

    void SetMode(StoreMode mode);
    StoreMode Mode() const { return _mode; }
    void SetSheet(IStoreSheet* sheet) { _sheet = sheet; }
    void SetEventSink(EventSink sink) { _sink = std::move(sink); }

    void RegisterProcessor(IPurchaseProcessor& processor);
    void UnregisterProcessor(IPurchaseProcessor& processor);
    // Starts a purchase. A product the catalogue lacks (when it has any) or an empty id
    // fails; a purchase started while another is open is refused and fails at once.
    void Buy(const std::string& productId);
    bool PurchaseInFlight() const { return _inFlight.has_value(); }

    // Reads the store's record and reports what it holds (start-up).
    void RestorePurchases();
    const std::vector<PurchaseData>& Purchases() const { return _purchases.purchases; }
    bool IsPurchased(const std::string& code) const;
    // Raised after each bought purchase and after a restore.
    CallbackList<> onPurchasesChanged;

    // Tests: fail every purchase.
    bool failPurchases = false;

private:
    void Answer(const std::string& productId, bool confirmed);
    void Finish(const std::string& productId, PurchaseOutcome outcome);
    void SaveRecord();
    void Report(const std::string& name, Params params);

    Dispatcher& _dispatcher;
    IPreferencesStore* _record;
    const IClock* _clock;
    std::vector<StoreProduct> _catalogue;
    StoreMode _mode = StoreMode::Ok;
    IStoreSheet* _sheet = nullptr;
    EventSink _sink;
    std::vector<IPurchaseProcessor*> _processors;
    std::optional<std::string> _inFlight;
    PurchasesData _purchases;
};

}  // namespace mahjong
