/*
 * Takes a purchase from the request to its recorded outcome. Buy marks it open in _inFlight and
 * presents the sheet, or answers itself when there is none; Answer combines the player's choice
 * with the mode; Finish, queued on the dispatcher, closes the purchase, records it and tells the
 * sheet and the processors. A refused request goes past those steps and only queues a failure.
 * RestorePurchases belongs before the first purchase, since a record it can read replaces the list
 * in memory.
 */
#include "services/store/StoreService.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

// The match is exact, so "OK" gives none. The words are the ones ToString(StoreMode) returns.
std::optional<StoreMode> ParseStoreMode(const std::string& text) {
    if (text == "ok") return StoreMode::Ok;
    if (text == "cancel") return StoreMode::Cancel;
    if (text == "fail") return StoreMode::Fail;
    return std::nullopt;
}

const char* ToString(StoreMode mode) {
    switch (mode) {
        case StoreMode::Ok:
            return "ok";
        case StoreMode::Cancel:
            return "cancel";
        case StoreMode::Fail:
            return "fail";
    }
    return "ok";
}

// These words also end the event names built in Finish, so changing one renames an event.
const char* ToString(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Bought:
            return "bought";
        case PurchaseOutcome::Cancelled:
            return "cancelled";
        case PurchaseOutcome::Failed:
            return "failed";
    }
    return "failed";
}

StoreService::StoreService(Dispatcher& dispatcher, IPreferencesStore* record, const IClock* clock)
    : _dispatcher(dispatcher), _record(record), _clock(clock) {}

bool StoreService::LoadCatalogue(const std::string& json) {
    try {
        // Parsing finishes before the assignment, so text that throws leaves the previous
        // catalogue in place.
        _catalogue = FromJsonText<StoreCatalogue>(json).products;
        return true;
    } catch (const std::exception& e) {
        Log::Error("Could not read the store's catalogue ({})", e.what());
        return false;
    }
}

// The pointer leads into _catalogue and holds only until LoadCatalogue or SetCatalogue replaces
// it. If a code appears twice, the first product wins.
const StoreProduct* StoreService::Product(const std::string& code) const {
    for (const StoreProduct& product : _catalogue)
        if (product.code == code) return &product;
    return nullptr;
}

std::string StoreService::LocalizedPriceString(const std::string& code) const {
    const StoreProduct* product = Product(code);
    return product ? product->price : std::string();
}

void StoreService::SetMode(StoreMode mode) {
    // Setting the same mode again reports nothing.
    if (mode == _mode) return;
    // Answer reads the mode when the player answers, so a change made while the sheet is open
    // decides that purchase too.
    _mode = mode;
    Report("store_mode", {{"mode", ToString(mode)}});
}

void StoreService::RegisterProcessor(IPurchaseProcessor& processor) {
    // A second registration is ignored; otherwise the processor would hear each outcome twice.
    if (std::find(_processors.begin(), _processors.end(), &processor) == _processors.end())
        _processors.push_back(&processor);
}

// The list holds plain pointers and owns nothing, so a processor has to unregister before it is
// destroyed. Removing one that is not registered changes nothing.
void StoreService::UnregisterProcessor(IPurchaseProcessor& processor) {
    _processors.erase(std::remove(_processors.begin(), _processors.end(), &processor), _processors.end());
}

void StoreService::Buy(const std::string& productId) {
    const StoreProduct* product = Product(productId);
    // Reported ahead of the checks, so refused requests appear in the events too.
    Report("purchase_request", {{"product", productId}, {"price", product ? product->price : std::string()}});
    // An empty catalogue accepts any id but the empty one. Once it holds a product "a", a request
    // for "b" is unknown.
    const bool known = !productId.empty() && (product != nullptr || _catalogue.empty());
    if (!known || _inFlight || failPurchases) {
        Log::Info(
            "Purchase of '{}' fails: {}", productId,
            !known ? "not in the catalogue" : (_inFlight ? "another purchase is open" : "purchases fail"));
        // Only the open purchase is tracked: a refused second one ends on its own.
        _dispatcher.Enqueue([this, productId] {
            Report("purchase_failed", {{"product", productId}});
            for (IPurchaseProcessor* processor : std::vector<IPurchaseProcessor*>(_processors))
                if (processor->CanProcess(productId)) processor->ProcessFailed(productId);
        });
        return;
    }
    // Set before Present, because a sheet may answer from inside that call and Answer drops an
    // answer that does not match _inFlight.
    _inFlight = productId;
    if (_sheet) {
        // A missing product gets here only when the catalogue is empty; its id then serves as the
        // title and the price stays blank.
        const StoreProduct shown = product ? *product : StoreProduct{productId, productId, {}};
        _sheet->Present(shown, [this, productId](bool confirmed) { Answer(productId, confirmed); });
        return;
    }
    // No sheet: as if the player bought at once.
    Answer(productId, true);
}

void StoreService::Answer(const std::string& productId, bool confirmed) {
    // Drops an answer that comes too late: once "a" has finished and "b" is open, a callback still
    // held for "a" must not end "b".
    if (!_inFlight || *_inFlight != productId) return;
    PurchaseOutcome outcome = PurchaseOutcome::Cancelled;
    if (confirmed) {
        // The mode counts only after a confirmation. In Fail mode a confirmed purchase gives
        // Failed, but one the player declines is still Cancelled.
        outcome = _mode == StoreMode::Ok       ? PurchaseOutcome::Bought
                  : _mode == StoreMode::Cancel ? PurchaseOutcome::Cancelled
                                               : PurchaseOutcome::Failed;
    }
    // The store answers a pass later, as a real one answers from its own thread.
    _dispatcher.Enqueue([this, productId, outcome] { Finish(productId, outcome); });
}

void StoreService::Finish(const std::string& productId, PurchaseOutcome outcome) {
    // Cleared first, so a processor or listener called below may start a new purchase without
    // being refused. productId stays valid because it refers to the queued callback's own copy,
    // not to _inFlight.
    _inFlight.reset();
    Log::Info("Purchase of '{}': {}", productId, ToString(outcome));
    if (outcome == PurchaseOutcome::Bought) {
        // Each purchase adds an entry, even for a product bought before. Without a clock the time
        // is 0.
        _purchases.purchases.push_back({productId, _clock ? _clock->UtcNow() : 0});
        // Written before anyone is told, so the processors run with the purchase already in the
        // record. A failed save is only logged, and the purchase still counts in memory.
        SaveRecord();
    }
    Report(std::string("purchase_") + ToString(outcome), {{"product", productId}});
    if (_sheet) {
        const StoreProduct* product = Product(productId);
        _sheet->ShowOutcome(product ? *product : StoreProduct{productId, productId, {}}, outcome);
    }
    // A processor may unregister itself while it processes.
    const std::vector<IPurchaseProcessor*> processors = _processors;
    for (IPurchaseProcessor* processor : processors) {
        // The loop walks a copy so that changes to _processors cannot upset it. Looking each
        // pointer up in the live list skips a processor that an earlier one unregistered, whose
        // object may be gone by now.
        if (std::find(_processors.begin(), _processors.end(), processor) == _processors.end()) continue;
        if (!processor->CanProcess(productId)) continue;
        if (outcome == PurchaseOutcome::Bought)
            processor->ProcessSuccess(productId);
        else
            processor->ProcessFailed(productId);
    }
    // Raised last, when the list already holds the purchase and the processors have done their
    // part.
    if (outcome == PurchaseOutcome::Bought) onPurchasesChanged.Invoke();
}

void StoreService::RestorePurchases() {
    // With no record or no key the list stays as it was, and the change is still raised below, so
    // listeners get their call either way.
    if (_record && _record->HasKey(RecordKey)) {
        try {
            _purchases = FromJsonText<PurchasesData>(_record->GetString(RecordKey));
        } catch (const std::exception& e) {
            // Kept as it is: a real store's record is not ours to overwrite.
            Log::Error("Could not read the store's record of purchases ({})", e.what());
        }
    }
    // Goes by entry, not by product: a pack bought twice is reported twice.
    for (const PurchaseData& purchase : _purchases.purchases)
        Report("purchase_restored", {{"product", purchase.packCode}});
    onPurchasesChanged.Invoke();
}

bool StoreService::IsPurchased(const std::string& code) const {
    return std::any_of(_purchases.purchases.begin(), _purchases.purchases.end(),
                       [&code](const PurchaseData& p) { return p.packCode == code; });
}

void StoreService::SaveRecord() {
    if (!_record) return;
    // The whole list is rewritten each time, not just the newest entry.
    _record->SetString(RecordKey, ToJsonText(_purchases));
    if (!_record->Save()) Log::Error("Could not save the store's record of purchases");
}

void StoreService::Report(const std::string& name, Params params) {
    if (_sink) _sink(name, params);
}

}  // namespace mahjong
