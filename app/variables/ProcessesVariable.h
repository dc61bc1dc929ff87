#pragma once
// A named set of reasons that hold something back (the game blocks input with it). Each
// name carries sub-entries {Amount, Hash}; the name is present while it has entries, so two
// owners can hold the same name and it stays until both released it. Every change is
// announced like a value change (next dispatcher pass).
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/core/DelayedCalls.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/ReactiveVariable.h"
#include "app/variables/Serializers.h"

namespace mahjong {

struct ProcessEntry {
    int Amount = 0;
    int Hash = 0;
    // Identifies the entry for its timed removal within this run; not saved.
    uint64_t serial = 0;
};
MAHJONG_JSON_RECORD(ProcessEntry, Amount, Hash)

using ProcessMap = std::map<std::string, std::vector<ProcessEntry>>;

class ProcessesVariable : public _reactiveVariable_CustomSerialized<ProcessMap, JsonSerializer<ProcessMap>> {
public:
    // Removes a name completely.
    static constexpr int kRemoveAll = INT_MAX;

    // `delays` serves AddProcess with a duration; without it durations are ignored (logged).
    ProcessesVariable(Dispatcher& dispatcher, std::string key, DelayedCalls* delays = nullptr,
                      std::string name = {});

    const ProcessMap& processes() const { return _value; }

    // Appends a sub-entry of `amount` (ignored when not positive). Its hash is the owner's,
    // else the next value of a global counter. With a duration (seconds) the sub-entry is
    // removed again once the duration has passed, if it is still there.
    void AddProcess(const std::string& name, int amount = 1, double durationSeconds = 0.0,
                    const void* owner = nullptr);
    // Consumes `amount` from the name's sub-entries, oldest first; a name left without
    // entries disappears. kRemoveAll removes the name. An absent name changes nothing and
    // announces nothing.
    void RemoveProcess(const std::string& name, int amount = 1);
    // Removes every name (announced once when anything was present).
    void Clear();

    bool IsEmpty() const { return _value.empty(); }
    bool HasProcess(const std::string& name) const { return _value.count(name) != 0; }
    // The open amount of a name: the sum of its entries.
    int Count(const std::string& name) const;

private:
    void RemoveEntry(const std::string& name, uint64_t serial);

    DelayedCalls* _delays;
    uint64_t _nextSerial = 1;
    // The pending timed removals by entry serial; they end with the variable.
    std::map<uint64_t, Subscription> _expiries;
};

}  // namespace mahjong
