#pragma once
// An ordered list of callbacks, the building block of events and change notifications.
// Listeners are called synchronously in subscription order. A listener may subscribe or
// unsubscribe anyone (itself included) while the list is being raised: a removed listener
// that has not run yet is skipped, an added one first runs on the next raise.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "base/Subscription.h"

namespace mahjong {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() : _state(new State) {}
    ~CallbackList() { _state->Release(); }
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // The listener stays subscribed while the returned handle lives.
    Subscription SubscribeScoped(Callback callback) {
        if (!callback) return {};
        return _state->Hand(_state->Add(std::move(callback)));
    }

    void Invoke(Args... args) const {
        // Pinning the state keeps the entries alive even if the owner dies mid-raise.
        State* state = _state;
        RaiseGuard guard(*state);
        const size_t count = state->entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = state->entries[i];
            if (entry.alive) entry.callback(args...);
        }
    }

    bool HasListeners() const { return Count() > 0; }
    size_t Count() const { return _state->live; }
    void Clear() { _state->Clear(); }

private:
    struct Entry {
        uint64_t id;
        Callback callback;
        bool alive;
    };

    struct State final : SubscriptionSource {
        // A deque keeps references to entries valid while listeners are appended mid-raise.
        std::deque<Entry> entries;
        uint64_t nextId = 1;
        size_t live = 0;
        int raising = 0;
        bool needsCompaction = false;

        using SubscriptionSource::Hand;
        using SubscriptionSource::Pin;
        using SubscriptionSource::Unpin;

        uint64_t Add(Callback callback) {
            uint64_t id = nextId++;
            entries.push_back(Entry{id, std::move(callback), true});
            ++live;
            return id;
        }

        void Remove(uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id && it->alive) {
                    Kill(it);
                    return;
                }
            }
        }

        // The list is gone. A raise still running keeps its entries and finishes; otherwise
        // the callbacks go now, and the state itself with the last handle.
        void Release() {
            if (raising == 0) entries.clear();
            live = 0;
            Retire();
        }

        void Clear() {
            if (raising > 0) {
                for (auto& e : entries)
                    e.alive = false;
                needsCompaction = true;
            } else {
                entries.clear();
            }
            live = 0;
        }

        void Kill(typename std::deque<Entry>::iterator it) {
            --live;
            if (raising > 0) {
                // The callback may be running right now; destroy it after the raise.
                it->alive = false;
                needsCompaction = true;
            } else {
                entries.erase(it);
            }
        }

        void Compact() {
            for (auto it = entries.begin(); it != entries.end();) {
                it = it->alive ? std::next(it) : entries.erase(it);
            }
            needsCompaction = false;
        }
    };

    struct RaiseGuard {
        explicit RaiseGuard(State& s) : state(s) {
            state.Pin();
            ++state.raising;
        }
        ~RaiseGuard() {
            if (--state.raising == 0 && state.needsCompaction) state.Compact();
            state.Unpin();
        }
        State& state;
    };

    State* _state;
};

}  // namespace mahjong
