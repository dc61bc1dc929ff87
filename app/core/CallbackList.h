#pragma once
// An ordered list of callbacks, the building block of events and change notifications.
// Listeners are called synchronously in subscription order. A listener may subscribe or
// unsubscribe anyone (itself included) while the list is being raised: a removed listener
// that has not run yet is skipped, an added one first runs on the next raise.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace mahjong {

using ListenerId = uint64_t;
inline constexpr ListenerId kNoListener = 0;

// Lets a listener given as (object, member function) be removed by naming it again,
// the way a handler unsubscribes "the same method on the same object".
class ListenerIdentity {
public:
    virtual ~ListenerIdentity() = default;
    virtual bool Equals(const ListenerIdentity& other) const = 0;
};

template <class C, class M>
class MethodIdentity final : public ListenerIdentity {
public:
    MethodIdentity(const C* object, M method) : _object(object), _method(method) {}
    bool Equals(const ListenerIdentity& other) const override {
        auto* o = dynamic_cast<const MethodIdentity*>(&other);
        return o != nullptr && o->_object == _object && o->_method == _method;
    }

private:
    const C* _object;
    M _method;
};

namespace detail {
class CallbackListCore {
public:
    virtual ~CallbackListCore() = default;
    virtual bool Remove(ListenerId id) = 0;
};
}  // namespace detail

// Unsubscribes its listener when destroyed or reset. Safe to outlive the list.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::CallbackListCore> list, ListenerId id)
        : _list(std::move(list)), _id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _list(std::move(other._list)), _id(std::exchange(other._id, kNoListener)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _list = std::move(other._list);
            _id = std::exchange(other._id, kNoListener);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto list = _list.lock()) list->Remove(_id);
        _list.reset();
        _id = kNoListener;
    }
    ListenerId Id() const { return _id; }
    explicit operator bool() const { return _id != kNoListener && !_list.expired(); }

private:
    std::weak_ptr<detail::CallbackListCore> _list;
    ListenerId _id = kNoListener;
};

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() : _state(std::make_shared<State>()) {}
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    ListenerId Subscribe(Callback callback) { return _state->Add(std::move(callback), nullptr); }

    // Subscribes object->method; Unsubscribe(object, method) removes it again.
    template <class C, class M>
    ListenerId Subscribe(C* object, M method) {
        return _state->Add([object, method](Args... args) { (object->*method)(args...); },
                           std::make_unique<MethodIdentity<C, M>>(object, method));
    }

    ListenerId Subscribe(Callback callback, std::unique_ptr<ListenerIdentity> identity) {
        return _state->Add(std::move(callback), std::move(identity));
    }

    bool Unsubscribe(ListenerId id) { return _state->Remove(id); }

    // Removes the most recently added listener with this identity.
    bool Unsubscribe(const ListenerIdentity& identity) { return _state->RemoveIdentity(identity); }

    template <class C, class M>
    bool Unsubscribe(C* object, M method) {
        return Unsubscribe(MethodIdentity<C, M>(object, method));
    }

    [[nodiscard]] Subscription SubscribeScoped(Callback callback) {
        return Track(Subscribe(std::move(callback)));
    }

    // Wraps an existing listener id so that it ends with the returned object.
    [[nodiscard]] Subscription Track(ListenerId id) const {
        return Subscription(std::weak_ptr<detail::CallbackListCore>(_state), id);
    }

    void Invoke(Args... args) const {
        // Holding the state keeps the entries alive even if the owner dies mid-raise.
        std::shared_ptr<State> state = _state;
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
        ListenerId id;
        Callback callback;
        std::unique_ptr<ListenerIdentity> identity;
        bool alive;
    };

    struct State final : detail::CallbackListCore {
        // A deque keeps references to entries valid while listeners are appended mid-raise.
        std::deque<Entry> entries;
        ListenerId nextId = 1;
        size_t live = 0;
        int raising = 0;
        bool needsCompaction = false;

        ListenerId Add(Callback callback, std::unique_ptr<ListenerIdentity> identity) {
            if (!callback) return kNoListener;
            ListenerId id = nextId++;
            entries.push_back(Entry{id, std::move(callback), std::move(identity), true});
            ++live;
            return id;
        }

        bool Remove(ListenerId id) override {
            if (id == kNoListener) return false;
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id && it->alive) {
                    Kill(it);
                    return true;
                }
            }
            return false;
        }

        bool RemoveIdentity(const ListenerIdentity& identity) {
            for (auto it = entries.end(); it != entries.begin();) {
                --it;
                if (it->alive && it->identity && it->identity->Equals(identity)) {
                    Kill(it);
                    return true;
                }
            }
            return false;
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
        explicit RaiseGuard(State& s) : state(s) { ++state.raising; }
        ~RaiseGuard() {
            if (--state.raising == 0 && state.needsCompaction) state.Compact();
        }
        State& state;
    };

    std::shared_ptr<State> _state;
};

}  // namespace mahjong
