#include "board/Notification.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mahjong {
namespace {

TEST(Notification, RaisesInOrderWithArgumentsAndRemoveIsOneShot) {
    Notification<int, std::string> n;
    std::vector<std::string> calls;
    auto a = n.Add([&](int i, std::string s) { calls.push_back("a" + std::to_string(i) + s); });
    n.Add([&](int i, std::string s) { calls.push_back("b" + std::to_string(i) + s); });
    n.Raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
    EXPECT_TRUE(n.Remove(a));
    EXPECT_FALSE(n.Remove(a));
    EXPECT_FALSE(n.Remove(0));
    n.Raise(2, "y");
    EXPECT_EQ(calls.back(), "b2y");
    EXPECT_EQ(n.Count(), 1u);
}

TEST(Notification, ChangesDuringRaiseAreSafe) {
    Notification<> n;
    std::vector<std::string> calls;
    Notification<>::Token self = 0;
    Notification<>::Token later = 0;
    self = n.Add([&] {
        calls.push_back("self");
        n.Remove(self);   // leaves while running
        n.Remove(later);  // a later subscriber leaves before its turn
        n.Add([&] { calls.push_back("added"); });
    });
    later = n.Add([&] { calls.push_back("later"); });
    n.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}))
        << "removed are skipped, added wait for the next raise";
    n.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(Notification, ListenerMayDestroyTheList) {
    auto n = std::make_unique<Notification<int>>();
    int seen = 0;
    n->Add([&](int v) {
        seen += v;
        n.reset();
    });
    n->Add([&](int v) { seen += 10 * v; });
    n->Raise(1);
    EXPECT_EQ(n, nullptr);
    // The second listener was removed with the list, so it is not called.
    EXPECT_EQ(seen, 1);
}

TEST(Notification, SubscriptionEndsWithItsHandleAndOutlivesItsList) {
    auto n = std::make_unique<Notification<int>>();
    int seen = 0;
    NotificationSubscription kept = n->Subscribe([&](int v) { seen += v; });
    {
        NotificationSubscription scoped = n->Subscribe([&](int v) { seen += 100 * v; });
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
    NotificationSubscription second = gone->Subscribe([&](int) { seen = -1; });
    gone.reset();
    EXPECT_TRUE(kept.Active());
    kept.Reset();
    second = NotificationSubscription();
    EXPECT_FALSE(kept.Active());
    EXPECT_EQ(seen, 103);
}

}  // namespace
}  // namespace mahjong
