#pragma once
// The one connection type of the code: a move-only handle to something registered with a
// listener list (a callback, a timer, queued work). The registration ends when the handle
// is destroyed, reset or assigned over, and the handle stays safe when the list goes
// first. Lists, events, notifications and hooks all hand these out; an object keeps its
// handles as members, so its own destruction ends every callback that captured it.
//
// Single-threaded: handles are made, moved and dropped on the thread that owns the list.
#include <cstdint>
#include <utility>

namespace mahjong {

class Subscription;

// The part of a list that its subscriptions point at. It is counted: the list holds one
// reference and each live subscription one more, so the source outlives the list while
// handles remain (then it is freed by the last of them). Lists derive their shared state
// from it and call Retire() where they would delete it.
class SubscriptionSource {
public:
    SubscriptionSource(const SubscriptionSource&) = delete;
    SubscriptionSource& operator=(const SubscriptionSource&) = delete;

protected:
    SubscriptionSource() = default;
    virtual ~SubscriptionSource() = default;

    // Ends registration `id`. Only called while the list is still there.
    virtual void Remove(uint64_t id) = 0;

    // A handle for registration `id` (not 0).
    Subscription Hand(uint64_t id);
    // Keeps the source while the list runs callbacks that might destroy the list.
    void Pin() { ++_refs; }
    void Unpin() {
        if (--_refs == 0) delete this;
    }
    // The list is gone: handles still out stop calling Remove.
    void Retire() {
        _retired = true;
        Unpin();
    }
    bool Retired() const { return _retired; }

private:
    friend class Subscription;
    void Drop(uint64_t id) {
        if (!_retired) Remove(id);
        Unpin();
    }

    uint32_t _refs = 1;
    bool _retired = false;
};

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _source(std::exchange(other._source, nullptr)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::exchange(other._source, nullptr);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }

    // Ends the registration now; does nothing the second time.
    void Reset() {
        if (SubscriptionSource* source = std::exchange(_source, nullptr)) source->Drop(std::exchange(_id, 0));
    }
    // Holds a registration whose list is still there (it may have ended on its own, as a
    // one-shot call that ran: the list decides that, not the handle).
    bool Active() const { return _source != nullptr && !_source->Retired(); }
    explicit operator bool() const { return Active(); }
    // The registration's number within its list; 0 when empty.
    uint64_t Id() const { return _id; }

private:
    friend class SubscriptionSource;
    Subscription(SubscriptionSource* source, uint64_t id) : _source(source), _id(id) {}

    SubscriptionSource* _source = nullptr;
    uint64_t _id = 0;
};

inline Subscription SubscriptionSource::Hand(uint64_t id) {
    Pin();
    return Subscription(this, id);
}

}  // namespace mahjong
