#pragma once
// A multicast callback list. Subscribers keep the token that Add returns and hand it to
// Remove when they leave, or the handle of Subscribe, which may outlive the list. Raise calls the subscribers
// in the order they were added; a subscriber removed during a raise is not called afterwards, and one added
// during a raise is first called by the next raise. A callback may even destroy the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mahjong {

// What Notification::Subscribe hands back: the subscription ends when this goes, or on
// Reset. Unlike a token, it stays safe when the list goes first (a view that outlives the
// tile it watched), and it follows the list when its owner is moved.
class NotificationSubscription {
public:
    NotificationSubscription() = default;
    ~NotificationSubscription() { Reset(); }
    NotificationSubscription(const NotificationSubscription&) = delete;
    NotificationSubscription& operator=(const NotificationSubscription&) = delete;
    NotificationSubscription(NotificationSubscription&& other) noexcept
        : _state(std::exchange(other._state, nullptr)), _token(other._token), _drop(other._drop) {}
    NotificationSubscription& operator=(NotificationSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _state = std::exchange(other._state, nullptr);
            _token = other._token;
            _drop = other._drop;
        }
        return *this;
    }

    void Reset() {
        if (_state) std::exchange(_drop, nullptr)(std::exchange(_state, nullptr), _token);
    }
    bool Active() const { return _state != nullptr; }

private:
    template <typename...>
    friend class Notification;
    using Drop = void (*)(void* state, uint64_t token);
    NotificationSubscription(void* state, uint64_t token, Drop drop)
        : _state(state), _token(token), _drop(drop) {}

    void* _state = nullptr;
    uint64_t _token = 0;
    Drop _drop = nullptr;
};

template <typename... Args>
class Notification {
public:
    using Callback = std::function<void(Args...)>;
    // 0 is never handed out, so a default token can stand for "not subscribed".
    using Token = uint64_t;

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

    Token Add(Callback callback) {
        if (!_state) _state = new State;
        auto entry = std::make_shared<Entry>();
        entry->token = ++_state->lastToken;
        entry->callback = std::move(callback);
        _state->entries.push_back(std::move(entry));
        return _state->entries.back()->token;
    }

    // Add, with a handle that removes the callback when it goes (if the list is still there).
    [[nodiscard]] NotificationSubscription Subscribe(Callback callback) {
        const Token token = Add(std::move(callback));
        ++_state->handles;
        return NotificationSubscription(_state, token, &Drop);
    }

    // Returns false when the token is not (or no longer) subscribed.
    bool Remove(Token token) { return _state && _state->Remove(token); }

    // Keeps the token count, so a token handed out before never comes back.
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
        Token token = 0;
        bool active = true;
        Callback callback;
    };
    // Out of line and made on the first subscription: a tile carries sixteen lists, and the
    // rule fields beside them are what the hot paths read. It lives on, emptied, while
    // subscription handles still point at it.
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        Token lastToken = 0;
        uint32_t handles = 0;
        bool listGone = false;

        bool Remove(Token token) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->token == token) {
                    (*it)->active = false;
                    entries.erase(it);
                    return true;
                }
            }
            return false;
        }
        void Clear() {
            for (auto& entry : entries)
                entry->active = false;
            entries.clear();
        }
    };

    static void Drop(void* state, Token token) {
        State* s = static_cast<State*>(state);
        s->Remove(token);
        if (--s->handles == 0 && s->listGone) delete s;
    }

    void Release() {
        State* s = std::exchange(_state, nullptr);
        if (!s) return;
        s->Clear();
        if (s->handles == 0) {
            delete s;
        } else {
            s->listGone = true;
        }
    }

    State* _state = nullptr;
};

}  // namespace mahjong
