/*
 * Keeps lists of amounts under names and drops a name once removal has emptied its list. Adding
 * appends an entry; removal either consumes amounts from the front or, when a timer fires, picks
 * out one entry by its serial. Changes made here end in MarkChanged, which defers the
 * announcement, while calls that change nothing return before reaching it.
 */
#include "app/variables/ProcessesVariable.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "base/Log.h"

namespace mahjong {
namespace {

int NextGlobalHash() {
    static std::atomic<int> counter{0};
    return ++counter;
}

}  // namespace

ProcessesVariable::ProcessesVariable(Dispatcher& dispatcher, std::string key, DelayedCalls* delays,
                                     std::string name)
    : _reactiveVariable_CustomSerialized(dispatcher, std::move(key), ProcessMap{}, std::move(name)),
      _delays(delays) {}

void ProcessesVariable::AddProcess(const std::string& name, int amount, double durationSeconds,
                                   const void* owner) {
    if (amount <= 0) return;
    const int hash = owner != nullptr ? static_cast<int>(std::hash<const void*>{}(owner)) : NextGlobalHash();
    // Ties a timer to this one entry. Serials are not saved, so entries read from text carry 0,
    // which no timer uses because counting starts at 1.
    const uint64_t serial = _nextSerial++;
    _value[name].push_back(ProcessEntry{amount, hash, serial});
    MarkChanged();

    if (durationSeconds > 0.0) {
        if (_delays == nullptr) {
            Log::Warning("Process '{}' asked for a {} s duration but no delay service is wired", name,
                         durationSeconds);
            return;
        }
        // The timer remembers the serial rather than a position, since removals from the front
        // shift the list.
        _expiries[serial] = _delays->After(durationSeconds, [this, name, serial] {
            _expiries.erase(serial);
            RemoveEntry(name, serial);
        });
    }
}

void ProcessesVariable::RemoveProcess(const std::string& name, int amount) {
    auto it = _value.find(name);
    if (it == _value.end() || amount <= 0) return;
    if (amount == kRemoveAll) {
        _value.erase(it);
        MarkChanged();
        return;
    }
    auto& entries = it->second;
    // With entries of 2 and 3, removing 4 drops the first and leaves 1 in the second. Any amount
    // beyond the open total is discarded.
    while (amount > 0 && !entries.empty()) {
        ProcessEntry& oldest = entries.front();
        if (oldest.Amount <= amount) {
            amount -= oldest.Amount;
            entries.erase(entries.begin());
        } else {
            oldest.Amount -= amount;
            amount = 0;
        }
    }
    if (entries.empty()) _value.erase(it);
    MarkChanged();
}

void ProcessesVariable::Clear() {
    if (_value.empty()) return;
    _value.clear();
    MarkChanged();
}

int ProcessesVariable::Count(const std::string& name) const {
    auto it = _value.find(name);
    if (it == _value.end()) return 0;
    int total = 0;
    for (const auto& e : it->second)
        total += e.Amount;
    return total;
}

void ProcessesVariable::RemoveEntry(const std::string& name, uint64_t serial) {
    auto it = _value.find(name);
    if (it == _value.end()) return;
    auto& entries = it->second;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [serial](const ProcessEntry& e) { return e.serial == serial; });
    // The entry may have been consumed or cleared before its timer fired; then nothing is
    // announced.
    if (entry == entries.end()) return;
    entries.erase(entry);
    if (entries.empty()) _value.erase(it);
    MarkChanged();
}

}  // namespace mahjong
