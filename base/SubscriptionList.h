#pragma once
// The shared state most lists keep behind their subscriptions: the entries in the order they
// were added, each with its number, and the next number to give. The list allocates it with
// `new` and ends it with Close(); it frees itself once the last handle is gone.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Subscription.h"

namespace mahjong {

template <class T>
class SubscriptionList : public SubscriptionSource {
public:
    struct Entry {
        uint64_t id;
        T value;
    };

    SubscriptionList() = default;

    // Appends `value` and hands out its registration.
    Subscription Add(T value) {
        const uint64_t id = nextId++;
        entries.push_back(Entry{id, std::move(value)});
        return Hand(id);
    }
    // The entry numbered `id`, or nullptr once it has gone.
    T* Find(uint64_t id) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        return it == entries.end() ? nullptr : &it->value;
    }
    // The list is going: the entries are destroyed after the handles stop reaching the
    // list, so an entry that holds a handle of this same list may safely go with them.
    void Close() {
        std::vector<Entry> gone = std::move(entries);
        entries.clear();
        Retire();
    }

    std::vector<Entry> entries;
    uint64_t nextId = 1;

    // Ends entry `id` (its handle, if still held, then finds nothing). It is erased at once;
    // a list that iterates while callbacks may remove entries overrides this to mark them.
    void Remove(uint64_t id) override {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it != entries.end()) entries.erase(it);
    }

    using SubscriptionSource::Hand;
    using SubscriptionSource::Pin;
    using SubscriptionSource::Unpin;

protected:
    ~SubscriptionList() override = default;
};

}  // namespace mahjong
