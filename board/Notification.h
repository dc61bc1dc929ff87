#pragma once
// A multicast callback list. Subscribers keep the handle that Subscribe returns, which may
// outlive the list; the subscription ends with it. Raise calls the subscribers
// in the order they were added; a subscriber removed during a raise is not called afterwards, and one added
// during a raise is first called by the next raise. A callback may even destroy the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Subscription.h"

namespace mahjong {

template <typename... Args>
class Notification {
public:
    using Callback = std::function<void(Args...)>;

    Notification() = default;
    // Subscribers of a list that goes away are never called again, even by a raise that
    // is still running.
    ~Notification() { Release(); }
    // Subscribers belong to one object; copying that object never copies them.
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    Notification(Notification&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    Notification& operator=(Notification&& other) noexcept {
        if (this != &other) {
            Release();
            _state = std::exchange(other._state, nullptr);
        }
        return *this;
    }

    // The handle removes the callback when it goes (if the list is still there). It stays
    // safe when the list goes first (a view that outlives the tile it watched), and it
    // follows the list when its owner is moved.
    [[nodiscard]] Subscription Subscribe(Callback callback) {
        if (!_state) _state = new State;
        auto entry = std::make_shared<Entry>();
        entry->token = ++_state->lastToken;
        entry->callback = std::move(callback);
        _state->entries.push_back(std::move(entry));
        return _state->Hand(_state->lastToken);
    }

    // Ends every subscription; handles handed out before stay inert.
    void Clear() {
        if (_state) _state->Clear();
    }

    std::size_t Count() const { return _state ? _state->entries.size() : 0; }

    void Raise(Args... args) const {
        if (!_state || _state->entries.empty()) return;
        // The snapshot keeps every callback alive while it runs, whatever the
        // callbacks do to this list.
        std::vector<std::shared_ptr<Entry>> snapshot(_state->entries);
        for (const auto& entry : snapshot) {
            if (entry->active && entry->callback) entry->callback(args...);
        }
    }

private:
    struct Entry {
        uint64_t token = 0;
        bool active = true;
        Callback callback;
    };
    // Out of line and made on the first subscription: a tile carries sixteen lists, and the
    // rule fields beside them are what the hot paths read. It lives on, emptied, while
    // subscription handles still point at it.
    struct State final : SubscriptionSource {
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t lastToken = 0;

        using SubscriptionSource::Hand;
        using SubscriptionSource::Retire;

        void Remove(uint64_t token) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->token == token) {
                    (*it)->active = false;
                    entries.erase(it);
                    return;
                }
            }
        }
        void Clear() {
            for (auto& entry : entries)
                entry->active = false;
            entries.clear();
        }
    };

    void Release() {
        State* s = std::exchange(_state, nullptr);
        if (!s) return;
        s->Clear();
        s->Retire();
    }

    State* _state = nullptr;
};

}  // namespace mahjong
