#pragma once
// A multicast callback list. Subscribers keep the token that Add returns and hand it to
// Remove when they leave. Raise calls the subscribers in the order they were added; a
// subscriber removed during a raise is not called afterwards, and one added during a
// raise is first called by the next raise. A callback may even destroy the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mahjong {

template <typename... Args>
class Notification {
public:
    using Callback = std::function<void(Args...)>;
    // 0 is never handed out, so a default token can stand for "not subscribed".
    using Token = uint64_t;

    Notification() = default;
    // Subscribers of a list that goes away are never called again, even by a raise that
    // is still running.
    ~Notification() { Clear(); }
    // Subscribers belong to one object; copying that object never copies them.
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    Notification(Notification&&) noexcept = default;
    Notification& operator=(Notification&& other) noexcept {
        if (this != &other) {
            Clear();
            _entries = std::move(other._entries);
            _lastToken = other._lastToken;
        }
        return *this;
    }

    Token Add(Callback callback) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++_lastToken;
        entry->callback = std::move(callback);
        _entries.push_back(std::move(entry));
        return _entries.back()->token;
    }

    // Returns false when the token is not (or no longer) subscribed.
    bool Remove(Token token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->active = false;
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& entry : _entries)
            entry->active = false;
        _entries.clear();
    }

    std::size_t Count() const { return _entries.size(); }

    void Raise(Args... args) const {
        if (_entries.empty()) return;
        // The snapshot keeps every callback alive while it runs, whatever the
        // callbacks do to this list.
        std::vector<std::shared_ptr<Entry>> snapshot(_entries);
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

    std::vector<std::shared_ptr<Entry>> _entries;
    Token _lastToken = 0;
};

}  // namespace mahjong
