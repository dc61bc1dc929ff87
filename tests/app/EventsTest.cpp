#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/events/GenericEvent.h"
#include "app/events/SimpleEvent.h"

namespace mahjong {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent() { log->push_back(name); }
    void OnInt(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(Events, ListenersRunSynchronouslyInSubscriptionOrder) {
    SimpleEvent event;
    std::vector<int> calls;
    event.Subscribe([&] { calls.push_back(1); });
    event.Subscribe([&] { calls.push_back(2); });
    event.Subscribe([&] { calls.push_back(3); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Events, UnsubscribeByIdOrBySameMethodOnSameObject) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    IntEvent event;
    event.Subscribe(&a, &Listener::OnInt);
    event.Subscribe(&b, &Listener::OnInt);
    ListenerId lambda = event.Subscribe([&](int v) { log.push_back("l" + std::to_string(v)); });

    EXPECT_TRUE(event.Unsubscribe(&a, &Listener::OnInt));
    EXPECT_FALSE(event.Unsubscribe(&a, &Listener::OnInt));  // already gone
    EXPECT_TRUE(event.Unsubscribe(lambda));
    event.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b7"}));
    EXPECT_TRUE(event.HasListeners());
    EXPECT_TRUE(event.Unsubscribe(&b, &Listener::OnInt));
    EXPECT_FALSE(event.HasListeners());
}

TEST(Events, ListenerMayUnsubscribeItselfOrOthersDuringRaise) {
    SimpleEvent event;
    std::vector<int> calls;
    ListenerId second = kNoListener;
    ListenerId first = kNoListener;
    first = event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(first);   // itself: its closure must survive the rest of this call
        event.Unsubscribe(second);  // a later listener: skipped in this raise
        calls.push_back(11);
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Subscribe([&] { calls.push_back(3); });

    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 3, 3}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Events, ListenerSubscribedDuringRaiseRunsFromTheNextRaise) {
    SimpleEvent event;
    int added = 0;
    event.Subscribe([&] { event.Subscribe([&] { ++added; }); });
    event.Invoke();
    EXPECT_EQ(added, 0);
    event.Invoke();
    EXPECT_EQ(added, 1);
}

TEST(Events, NestedRaiseAndThrowingListenerLeaveTheListConsistent) {
    SimpleEvent event;
    int depth = 0;
    int calls = 0;
    ListenerId id = event.Subscribe([&] {
        ++calls;
        if (depth++ == 0) event.Invoke();
    });
    event.Invoke();
    EXPECT_EQ(calls, 2);

    event.Unsubscribe(id);
    event.Subscribe([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // After the throw the list is not stuck "mid-raise": removals are immediate again.
    event.Clear();
    EXPECT_FALSE(event.HasListeners());
}

TEST(Events, ScopedSubscriptionEndsWithItsObjectAndMayOutliveTheEvent) {
    int calls = 0;
    Subscription outliving;
    {
        BoolEvent event;
        {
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
