#include "base/Subscription.h"
#include "base/SubscriptionList.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Dispatcher.h"

namespace mahjong {
namespace {

// A list reduced to its registrations; it frees itself the way real lists do.
class Registry final : public SubscriptionSource {
public:
    static Registry* Make() { return new Registry; }
    Subscription Add() {
        _ids.insert(_next);
        return Hand(_next++);
    }
    bool Has(uint64_t id) const { return _ids.count(id) > 0; }
    size_t Size() const { return _ids.size(); }
    void Destroy() { Retire(); }

private:
    void Remove(uint64_t id) override { _ids.erase(id); }
    std::set<uint64_t> _ids;
    uint64_t _next = 1;
};

TEST(Subscription, EndsWithItsOwnerAndMovesWithoutEndingEarly) {
    Registry* list = Registry::Make();
    {
        Subscription first = list->Add();
        Subscription second = list->Add();
        EXPECT_EQ(list->Size(), 2u);

        Subscription moved = std::move(first);
        EXPECT_FALSE(first.Active());
        EXPECT_TRUE(moved.Active());
        EXPECT_EQ(list->Size(), 2u) << "moving hands the registration on";

        // Assigning over a handle ends what it held, and only that.
        moved = std::move(second);
        EXPECT_FALSE(list->Has(1));
        EXPECT_TRUE(list->Has(2));
    }
    EXPECT_EQ(list->Size(), 0u);
    list->Destroy();
}

TEST(Subscription, ResetTwiceAndOutliveTheSource) {
    Registry* list = Registry::Make();
    Subscription a = list->Add();
    Subscription b = list->Add();
    a.Reset();
    a.Reset();
    EXPECT_EQ(a.Id(), 0u);
    EXPECT_EQ(list->Size(), 1u);

    // The source goes first; the handle ends quietly (the sanitizer build sees a stale read).
    list->Destroy();
    EXPECT_FALSE(b.Active());
    b.Reset();
    b.Reset();
    Subscription empty;
    empty.Reset();
    EXPECT_FALSE(empty);
}

TEST(DispatcherLane, WorkOfAClosedLaneIsDroppedEvenMidDrain) {
    Dispatcher dispatcher;
    std::vector<std::string> ran;
    Subscription lane = dispatcher.OpenLane();
    Subscription other = dispatcher.OpenLane();
    dispatcher.Enqueue(lane, [&] { ran.push_back("lane"); });
    dispatcher.Enqueue([&] {
        ran.push_back("plain");
        other.Reset();  // its work later in this same drain must not run
    });
    dispatcher.Enqueue(other, [&] { ran.push_back("other"); });
    dispatcher.Enqueue(lane, [&] { ran.push_back("lane again"); });
    EXPECT_EQ(dispatcher.Drain(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"lane", "plain", "lane again"}));

    dispatcher.Enqueue(lane, [&] { ran.push_back("late"); });
    lane.Reset();
    dispatcher.Enqueue(lane, [&] { ran.push_back("closed"); });
    EXPECT_EQ(dispatcher.Drain(), 0);
    EXPECT_TRUE(dispatcher.Empty());
}

TEST(DispatcherLane, ALaneMayOutliveItsDispatcher) {
    Subscription lane;
    {
        auto dispatcher = std::make_unique<Dispatcher>();
        lane = dispatcher->OpenLane();
        dispatcher->Enqueue(lane, [] {});
    }
    EXPECT_FALSE(lane.Active());
    lane.Reset();
}

// The shared list state: entries in order, handles that erase them, and a close that lets
// an entry holding a handle of the same list go safely.
TEST(SubscriptionList, AddsFindsRemovesAndClosesOverItsOwnHandles) {
    auto* list = new SubscriptionList<Subscription>;
    Subscription first = list->Add(Subscription());
    Subscription second = list->Add(Subscription());
    EXPECT_EQ(second.Id(), first.Id() + 1);
    second.Reset();
    EXPECT_EQ(list->Find(second.Id()), nullptr);
    ASSERT_NE(list->Find(first.Id()), nullptr);
    *list->Find(first.Id()) = list->Add(Subscription());  // an entry that holds the list's own handle
    ASSERT_EQ(list->entries.size(), 2u);
    list->Close();
    EXPECT_FALSE(first.Active());
}

}  // namespace
}  // namespace mahjong
