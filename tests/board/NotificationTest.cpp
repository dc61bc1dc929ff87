#include "board/Notification.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mahjong {
namespace {

TEST(Notification, RaisesInOrderWithArgumentsAndResetIsOneShot) {
    Notification<int, std::string> n;
    std::vector<std::string> calls;
    Subscription a = n.Subscribe([&](int i, std::string s) { calls.push_back("a" + std::to_string(i) + s); });
    Subscription b = n.Subscribe([&](int i, std::string s) { calls.push_back("b" + std::to_string(i) + s); });
    n.Raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
    a.Reset();
    a.Reset();
    n.Raise(2, "y");
    EXPECT_EQ(calls.back(), "b2y");
    EXPECT_EQ(n.Count(), 1u);
}

TEST(Notification, ChangesDuringRaiseAreSafe) {
    Notification<> n;
    std::vector<std::string> calls;
    Subscription self;
    Subscription later;
    Subscription added;
    self = n.Subscribe([&] {
        calls.push_back("self");
        self.Reset();   // leaves while running
        later.Reset();  // a later subscriber leaves before its turn
        added = n.Subscribe([&] { calls.push_back("added"); });
    });
    later = n.Subscribe([&] { calls.push_back("later"); });
    n.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}))
        << "removed are skipped, added wait for the next raise";
    n.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(Notification, ListenerMayDestroyTheList) {
    auto n = std::make_unique<Notification<int>>();
    int seen = 0;
    Subscription first = n->Subscribe([&](int v) {
        seen += v;
        n.reset();
    });
    Subscription second = n->Subscribe([&](int v) { seen += 10 * v; });
    n->Raise(1);
    EXPECT_EQ(n, nullptr);
    // The second listener was removed with the list, so it is not called.
    EXPECT_EQ(seen, 1);
}

TEST(Notification, SubscriptionEndsWithItsHandleAndOutlivesItsList) {
    auto n = std::make_unique<Notification<int>>();
    int seen = 0;
    Subscription kept = n->Subscribe([&](int v) { seen += v; });
    {
        Subscription scoped = n->Subscribe([&](int v) { seen += 100 * v; });
        n->Raise(1);
    }
    EXPECT_EQ(seen, 101);
    EXPECT_EQ(n->Count(), 1u) << "the scoped handle ended its subscription";

    // The handle follows the list when its owner moves it.
    Notification<int> moved = std::move(*n);
    n.reset();
    moved.Raise(2);
    EXPECT_EQ(seen, 103);

    // A handle that outlives its list ends quietly (the sanitizer build sees any stale read).
    auto gone = std::make_unique<Notification<int>>(std::move(moved));
    Subscription second = gone->Subscribe([&](int) { seen = -1; });
    gone.reset();
    EXPECT_FALSE(kept.Active()) << "its list is gone";
    kept.Reset();
    second = Subscription();
    EXPECT_FALSE(kept.Active());
    EXPECT_EQ(seen, 103);
}

}  // namespace
}  // namespace mahjong
