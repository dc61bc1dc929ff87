/*
 * Checks that event lists stay correct while listeners come and go. The tests log calls in vectors
 * or counters and compare them after each raise. They cover the order of calls, changes made from
 * inside a raise, a listener that throws, and an event and its Subscription handles ending in
 * either order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/events/GenericEvent.h"
#include "app/events/SimpleEvent.h"

namespace mahjong {
namespace {

TEST(Events, ListenersRunSynchronouslyInSubscriptionOrderUntilTheirHandleGoes) {
    IntEvent event;
    std::vector<std::string> calls;
    Subscription a = event.SubscribeScoped([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Subscription b = event.SubscribeScoped([&](int v) { calls.push_back("b" + std::to_string(v)); });
    Subscription c = event.SubscribeScoped([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));

    a.Reset();
    a.Reset();         // a second reset does nothing
    c = std::move(b);  // c's listener ends, b's lives on in c
    event.Invoke(2);
    // Only "b2" is added: a was reset, and c's old listener ended when c took over b's handle. The
    // three listeners are down to one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "b2"}));
    EXPECT_EQ(event.Count(), 1u);
    c.Reset();
    EXPECT_FALSE(event.HasListeners());
    EXPECT_FALSE(event.SubscribeScoped(nullptr)) << "an empty callback subscribes nothing";
}

TEST(Events, ListenerMayUnsubscribeItselfOrOthersDuringRaise) {
    SimpleEvent event;
    std::vector<int> calls;
    // Both handles are declared ahead of the callbacks because the first listener captures them by
    // reference, and second is assigned only after that listener exists.
    Subscription second;
    Subscription first;
    first = event.SubscribeScoped([&] {
        calls.push_back(1);
        first.Reset();   // itself: its closure must survive the rest of this call
        second.Reset();  // a later listener: skipped in this raise
        calls.push_back(11);
    });
    second = event.SubscribeScoped([&] { calls.push_back(2); });
    Subscription third = event.SubscribeScoped([&] { calls.push_back(3); });

    event.Invoke();
    event.Invoke();
    // The first raise gives 1, 11 and 3: the listener runs to its end after resetting itself, and
    // 2 is skipped. The second raise adds only the last 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 3, 3}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Events, ListenerSubscribedDuringRaiseRunsFromTheNextRaise) {
    SimpleEvent event;
    int added = 0;
    // Keeps the new handles alive; a handle dropped at the end of the callback would end its
    // listener at once.
    std::vector<Subscription> late;
    Subscription adder =
        event.SubscribeScoped([&] { late.push_back(event.SubscribeScoped([&] { ++added; })); });
    event.Invoke();
    EXPECT_EQ(added, 0);
    event.Invoke();
    // The second raise runs the listener added in the first and adds another, which has to wait in
    // turn, so the count is 1 and not 2.
    EXPECT_EQ(added, 1);
}

TEST(Events, NestedRaiseAndThrowingListenerLeaveTheListConsistent) {
    SimpleEvent event;
    int depth = 0;
    int calls = 0;
    Subscription nested = event.SubscribeScoped([&] {
        ++calls;
        // The outer call sees depth 0 and raises again; the inner one sees 1 and stops, which
        // makes two calls.
        if (depth++ == 0) event.Invoke();
    });
    event.Invoke();
    EXPECT_EQ(calls, 2);

    nested.Reset();
    Subscription thrower = event.SubscribeScoped([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // After the throw the list is not stuck "mid-raise": removals are immediate again.
    event.Clear();
    EXPECT_FALSE(event.HasListeners());
    thrower.Reset();  // already cleared: nothing left to remove
}

TEST(Events, AListDestroyedMidRaiseFinishesTheRaise) {
    // Held by pointer so that a listener can destroy the event while it is being raised.
    auto event = std::make_unique<SimpleEvent>();
    std::vector<int> calls;
    Subscription first = event->SubscribeScoped([&] {
        calls.push_back(1);
        event.reset();
    });
    Subscription second = event->SubscribeScoped([&] { calls.push_back(2); });
    event->Invoke();
    // The 2 shows that the raise goes on to the second listener although the first has already
    // destroyed the event.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first);
    first.Reset();
    second.Reset();
}

TEST(Events, ScopedSubscriptionEndsWithItsObjectAndMayOutliveTheEvent) {
    int calls = 0;
    Subscription outliving;
    {
        BoolEvent event;
        {
            // This handle ends with the inner block, so the raise after it leaves calls at 1.
            Subscription s = event.SubscribeScoped([&](bool) { ++calls; });
            event.Invoke(true);
        }
        event.Invoke(true);
        EXPECT_EQ(calls, 1);
        outliving = event.SubscribeScoped([&](bool) { ++calls; });
        EXPECT_TRUE(static_cast<bool>(outliving));
    }
    EXPECT_FALSE(static_cast<bool>(outliving));
    outliving.Reset();  // the event is gone: nothing to do, nothing to crash
}

}  // namespace
}  // namespace mahjong
