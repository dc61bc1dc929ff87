/*
 * Checks named process counters, delayed calls and timers against a fake frame loop, so time moves
 * only when a test steps or advances it. Counter changes are announced through the loop's
 * dispatcher, while timed entries and delayed calls run from its frame updates. Timers share one
 * time updater that ticks them, and each reports through its update and expiry callbacks. Handles
 * are kept in the fixtures because dropping one ends its subscription.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/DelayedCalls.h"
#include "app/core/FrameStepper.h"
#include "app/variables/ProcessesVariable.h"
#include "app/variables/TimerWithOffsetVariable.h"

namespace mahjong {
namespace {

class ProcessesTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    // Built from the loop's clock and updaters and then handed to processes, so the declaration
    // order of these three members matters.
    DelayedCalls delays{loop.clock, loop.updaters};
    ProcessesVariable processes{loop.dispatcher, "input_blockers", &delays};
    int changes = 0;
    void SetUp() override {
        subscriptions.push_back(processes.SubscribeScoped([this] { ++changes; }));
    }
    // Declared last and so destroyed first: the callbacks go before the variable and the counter
    // they touch.
    std::vector<Subscription> subscriptions;
};

TEST_F(ProcessesTest, NamesAreCountedAndStayUntilEveryOwnerReleased) {
    processes.AddProcess("shuffle");
    processes.AddProcess("shuffle", 2);
    EXPECT_EQ(processes.Count("shuffle"), 3);
    processes.RemoveProcess("shuffle");
    EXPECT_TRUE(processes.HasProcess("shuffle"));
    EXPECT_EQ(processes.Count("shuffle"), 2);
    processes.RemoveProcess("shuffle", 2);
    EXPECT_FALSE(processes.HasProcess("shuffle"));
    EXPECT_TRUE(processes.IsEmpty());
    loop.Step();
    // Two adds and two removals give four calls after one Step, so changes made within a frame are
    // not merged into one.
    EXPECT_EQ(changes, 4);
}

TEST_F(ProcessesTest, RemovalConsumesOldestEntriesFirst) {
    processes.AddProcess("p", 2);
    processes.AddProcess("p", 5);
    processes.RemoveProcess("p", 3);  // the first entry whole, then one off the second
    ASSERT_EQ(processes.processes().at("p").size(), 1u);
    // 2 + 5 - 3 leaves 4, all in what was the second entry.
    EXPECT_EQ(processes.processes().at("p")[0].Amount, 4);
}

TEST_F(ProcessesTest, RemovingMoreThanHeldDropsTheName) {
    processes.AddProcess("p", 2);
    processes.RemoveProcess("p", 10);
    EXPECT_TRUE(processes.IsEmpty());
    processes.AddProcess("q", 3);
    processes.AddProcess("q", 4);
    // Drops both entries at once, 3 + 4, without the caller knowing the total.
    processes.RemoveProcess("q", ProcessesVariable::kRemoveAll);
    EXPECT_TRUE(processes.IsEmpty());
}

TEST_F(ProcessesTest, RemovingAnAbsentNameChangesNothingAndAnnouncesNothing) {
    processes.AddProcess("present");
    loop.Step();
    // The Step before this delivers the announcement of the add, so whatever is counted from here
    // on comes from the removals.
    changes = 0;
    processes.RemoveProcess("absent");
    // A zero amount is treated like an absent name: no entry changes and nobody is told.
    processes.RemoveProcess("present", 0);
    loop.Step();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(processes.HasProcess("present"));
}

TEST_F(ProcessesTest, HashIsTheOwnersOrAFreshCounterValue) {
    int ownerA = 0;
    processes.AddProcess("p", 1, 0.0, &ownerA);
    processes.AddProcess("p", 1, 0.0, &ownerA);
    processes.AddProcess("p");
    processes.AddProcess("p");
    const auto& entries = processes.processes().at("p");
    // Entries added with the same owner share a hash, while those without an owner get a different
    // one each time.
    EXPECT_EQ(entries[0].Hash, entries[1].Hash);
    EXPECT_NE(entries[2].Hash, entries[3].Hash);
}

TEST_F(ProcessesTest, ATimedEntryIsRemovedWhenItsDurationHasPassed) {
    processes.AddProcess("ShufflePowerUp", 1, 1.1);
    processes.AddProcess("ShufflePowerUp", 1);  // held by someone else, untimed
    // 1.0 is still short of the 1.1 duration. The next advance brings the total to 1.2, which
    // takes only the timed entry.
    loop.Advance(1.0);
    EXPECT_EQ(processes.Count("ShufflePowerUp"), 2);
    loop.Advance(0.2);
    EXPECT_EQ(processes.Count("ShufflePowerUp"), 1);

    // An entry already released by hand is not removed a second time.
    processes.AddProcess("firework", 1, 0.5);
    processes.RemoveProcess("firework");
    // Same name, new untimed entry. The 0.5 deadline of the released one passes during the advance
    // and must not take this one in its place.
    processes.AddProcess("firework", 1);
    loop.Advance(1.0);
    EXPECT_EQ(processes.Count("firework"), 1);
}

TEST(DelayedCalls, RunOnTheFirstFrameAfterTheirDelayInDueOrderAndCanBeCancelled) {
    FakeFrameLoop loop;
    DelayedCalls delays(loop.clock, loop.updaters);
    std::vector<std::string> ran;
    Subscription late = delays.After(0.5, [&] { ran.push_back("late"); });
    Subscription early = delays.After(0.1, [&] { ran.push_back("early"); });
    Subscription cancelled = delays.After(0.2, [&] { ran.push_back("cancelled"); });
    Subscription chained;
    Subscription now = delays.After(0.0, [&] {
        ran.push_back("now");
        // Scheduled from inside a running call with no delay, it still waits for the next frame,
        // so a call that reschedules itself cannot loop within one frame.
        chained = delays.After(0.0, [&] { ran.push_back("chained"); });
    });
    cancelled.Reset();
    // Four calls were scheduled and one handle was reset, which leaves three.
    EXPECT_EQ(delays.Pending(), 3u);
    EXPECT_TRUE(ran.empty());
    loop.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    loop.Advance(1.0);
    // Due order, not the order of scheduling: chained was due at once, early at 0.1 and late at
    // 0.5, although late was asked for first.
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "chained", "early", "late"}));
    EXPECT_EQ(delays.Pending(), 0u);
}

class TimerTest : public ::testing::Test {
protected:
    FakeFrameLoop loop;
    TimeUpdater timeUpdater{loop.clock, loop.updaters};
    TimerWithOffsetVariable timer{loop.dispatcher, timeUpdater, loop.clock, "event_timer"};
    std::vector<std::string> events;
    void SetUp() override {
        subscriptions.push_back(timer.OnUpdate.SubscribeScoped([this] { events.push_back("update"); }));
        subscriptions.push_back(timer.OnExpired.SubscribeScoped([this] { events.push_back("expired"); }));
    }
    int64_t Now() const { return loop.clock.UtcNow(); }
    std::vector<Subscription> subscriptions;
};

TEST_F(TimerTest, AnEndInThePastExpiresOnStart) {
    // Written straight into the value, which does not start the timer, so the expiry below comes
    // from Start alone.
    timer.ValueRef().endTimestamp = Now() - 10;
    timer.Start();
    EXPECT_EQ(events, (std::vector<std::string>{"update", "expired"}));
    EXPECT_TRUE(timer.Expired());
    // An expired timer does not stay registered for ticks.
    EXPECT_EQ(timeUpdater.Count(), 0u);
    // The remaining time is not cut off at zero: an end ten seconds ago reads as -10.
    EXPECT_EQ(timer.GetRemainingTime(), -10);
}

TEST_F(TimerTest, TicksOncePerSecondUntilItsEnd) {
    timer.SetStartAndEndTime(Now(), Now() + 3);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.isDirty());  // saved on set
    EXPECT_EQ(events.size(), 1u);
    loop.Advance(2.0);
    // One update from the start plus one for each of the two seconds.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(timer.GetRemainingTime(), 1);
    loop.Advance(1.0);
    // The last tick updates listeners before it announces the expiry.
    EXPECT_EQ(events, (std::vector<std::string>{"update", "update", "update", "update", "expired"}));
    loop.Advance(5.0);
    EXPECT_EQ(events.size(), 5u);  // stopped
}

TEST_F(TimerTest, OffsetShiftsNowAndIsSaved) {
    timer.SetStartAndEndTime(Now(), Now() + 3600);
    timer.SetTimeOffset(TimeOffset{0, 1, 0, 1});
    // One hour and one second make 3601, which already lies past the end at 3600.
    EXPECT_EQ(timer.Now(), Now() + 3601);
    EXPECT_NE(timer.Serialized_Save().find(R"("timeOffset":{"days":0,"hours":1,"minutes":0,"seconds":1})"),
              std::string::npos);
    // Setting the offset is not relied on to expire the timer; the next tick has noticed it.
    loop.Advance(1.0);
    EXPECT_EQ(events.back(), "expired");
}

TEST_F(TimerTest, TimersTickInTheOrderTheyStarted) {
    TimerWithOffsetVariable second(loop.dispatcher, timeUpdater, loop.clock, "second");
    std::vector<std::string> order;
    Subscription sub1 = second.OnUpdate.SubscribeScoped([&] { order.push_back("second"); });
    Subscription sub2 = timer.OnUpdate.SubscribeScoped([&] { order.push_back("first"); });
    timer.SetStartAndEndTime(Now(), Now() + 100);
    second.SetStartAndEndTime(Now(), Now() + 100);
    // Starting a timer also sends an update, so those are cleared and only ticks are compared.
    order.clear();
    loop.Advance(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    timer.Stop();
    // A stopped timer counts as expired even though its end is still 99 seconds away.
    EXPECT_TRUE(timer.Expired());
    loop.Advance(1.0);
    EXPECT_EQ(order.back(), "second");
    // Two entries from the first second and one from the next, when only the second timer still
    // ticks.
    EXPECT_EQ(order.size(), 3u);
}

}  // namespace
}  // namespace mahjong
