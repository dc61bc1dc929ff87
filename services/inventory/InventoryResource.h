#pragma once
// A saved counter of the player's inventory (power-up stocks, say). The value lives in an
// integer variable that belongs in the save group; every change is announced at once to
// the resource's listeners with the new value and the reason given.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/variables/ValueVariables.h"

namespace mahjong {

class InventoryResource {
public:
    InventoryResource(Dispatcher& dispatcher, std::string key, int defaultValue = 0);

    const std::string& Key() const { return _variable.Key(); }
    int Value() const { return _variable.Value(); }
    // Sets the counter outright (initial values, debug tools); negative values become 0.
    void SetValue(int value, const std::string& reason);
    // Takes amount when the counter holds at least that much; false (and no change) otherwise
    // or for a negative amount.
    bool TrySpend(int amount, const std::string& reason);
    // Adds amount (a negative amount adds nothing).
    void Award(int amount, const std::string& reason);

    IntVariable& Variable() { return _variable; }
    // New value, reason.
    CallbackList<int, const std::string&> OnChanged;

private:
    IntVariable _variable;
};

// The player's resources by name; created on first use and kept for the whole run.
class Inventory {
public:
    explicit Inventory(Dispatcher& dispatcher) : _dispatcher(dispatcher) {}
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // The resource of that item name, saved under "Inventory_<name>".
    InventoryResource& Resource(const std::string& name);
    InventoryResource* Find(const std::string& name);
    // The variables of every resource created so far, for the save group.
    std::vector<ReactiveVariableBase*> SavedVariables();

private:
    Dispatcher& _dispatcher;
    std::map<std::string, std::unique_ptr<InventoryResource>> _resources;
};

}  // namespace mahjong
