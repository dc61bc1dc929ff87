/*
 * Keeps named integer counters for the save group and tells listeners when one changes. A change
 * runs in one order: check, store, log, announce, so a listener that reads the counter already
 * sees the new value. Calls that change nothing return before the announcement. The inventory
 * creates a counter on first request and owns it from then on.
 */
#include "services/inventory/InventoryResource.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

InventoryResource::InventoryResource(Dispatcher& dispatcher, std::string key, int defaultValue)
    : _variable(dispatcher, std::move(key), defaultValue) {}

void InventoryResource::SetValue(int value, const std::string& reason) {
    value = std::max(0, value);
    if (value == _variable.Value()) return;
    _variable.Value(value);
    Log::Debug("{} set to {} ({})", Key(), value, reason);
    OnChanged.Invoke(value, reason);
}

bool InventoryResource::TrySpend(int amount, const std::string& reason) {
    // Without the negative check, spending -5 from 3 would pass the balance test and leave 8.
    if (amount < 0 || _variable.Value() < amount) return false;
    if (amount == 0) return true;
    _variable.Value(_variable.Value() - amount);
    Log::Debug("{} spent {} ({})", Key(), amount, reason);
    OnChanged.Invoke(_variable.Value(), reason);
    return true;
}

void InventoryResource::Award(int amount, const std::string& reason) {
    if (amount <= 0) return;
    _variable.Value(_variable.Value() + amount);
    Log::Debug("{} awarded {} ({})", Key(), amount, reason);
    OnChanged.Invoke(_variable.Value(), reason);
}

InventoryResource& Inventory::Resource(const std::string& name) {
    auto& slot = _resources[name];
    // operator[] leaves an empty pointer under a new name, filled here. Counters live on the heap
    // and are not erased, so returned references stay valid as the map grows.
    if (!slot) slot = std::make_unique<InventoryResource>(_dispatcher, "Inventory_" + name);
    return *slot;
}

InventoryResource* Inventory::Find(const std::string& name) {
    auto it = _resources.find(name);
    return it == _resources.end() ? nullptr : it->second.get();
}

std::vector<ReactiveVariableBase*> Inventory::SavedVariables() {
    std::vector<ReactiveVariableBase*> variables;
    for (auto& [name, resource] : _resources)
        variables.push_back(&resource->Variable());
    return variables;
}

}  // namespace mahjong
