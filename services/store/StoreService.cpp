#include "services/store/StoreService.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

void StoreService::RegisterProcessor(IPurchaseProcessor& processor) {
    if (std::find(_processors.begin(), _processors.end(), &processor) == _processors.end())
        _processors.push_back(&processor);
}

void StoreService::UnregisterProcessor(IPurchaseProcessor& processor) {
    _processors.erase(std::remove(_processors.begin(), _processors.end(), &processor), _processors.end());
}

void StoreService::Buy(const std::string& productId) {
    const bool success = !failPurchases && !productId.empty();
    Log::Info("Purchase of '{}' {}", productId, success ? "succeeds" : "fails");
    _dispatcher.Enqueue([this, productId, success] { Finish(productId, success); });
}

void StoreService::Finish(const std::string& productId, bool success) {
    if (success) _purchases.push_back(productId);
    // A processor may unregister itself while it processes.
    const std::vector<IPurchaseProcessor*> processors = _processors;
    for (IPurchaseProcessor* processor : processors) {
        if (std::find(_processors.begin(), _processors.end(), processor) == _processors.end()) continue;
        if (!processor->CanProcess(productId)) continue;
        if (success)
            processor->ProcessSuccess(productId);
        else
            processor->ProcessFailed(productId);
    }
}

}  // namespace mahjong
