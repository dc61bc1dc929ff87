/*
 * Checks coroutine tasks and the frame loop that steps them, on a fake clock moved by hand, so no
 * test waits in real time. Starting a task runs it at once up to its first real wait; after that
 * it goes on when the runner steps, since moving the clock alone resumes nothing. Tasks and hooks
 * write strings to a shared log, and the tests compare that log to prove both what ran and in
 * which order. The loop tests then put input, dispatcher, updates, tasks, tweens and render
 * together and check their sequence and the number of updates per tick.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/FrameLoop.h"
#include "engine/Task.h"

namespace mahjong {
namespace {

// The clock is declared before the runner because members are built in that order and the runner
// is constructed from the clock.
class TaskTest : public ::testing::Test {
protected:
    // One frame: the clock moves 1/60 s, then the tasks step.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            runner.Step();
        }
    }
    FakeClock clock;
    TaskRunner runner{clock};
    std::vector<std::string> log;
};

// The name is taken by value so that the coroutine frame owns it: the caller's temporary string is
// gone long before the line after the delay uses it. The log is a reference and has to outlive the
// task.
Task<> Wait(std::vector<std::string>& log, std::string name, double seconds) {
    log.push_back(name + " start");
    co_await Delay(seconds);
    log.push_back(name + " end");
}

TEST_F(TaskTest, DelayEndsAtTheFirstStepAtOrAfterItsDeadline) {
    auto t = runner.Start(Wait(log, "a", 0.1));
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));  // ran at once up to the wait
    Frame(5);                                               // 0.083 s
    EXPECT_EQ(log.size(), 1u);
    Frame(1);  // 0.1 s
    EXPECT_EQ(log.back(), "a end");
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskTest, AShortDelayStillWaitsForTheNextFrame) {
    runner.Start(Wait(log, "a", 0.004));
    clock.Advance(1);  // long past the deadline, but the step that began the wait is over
    EXPECT_EQ(log.size(), 1u);
    runner.Step();
    EXPECT_EQ(log.back(), "a end");
    // A wait of zero does not suspend, so both lines are logged inside Start, without a step.
    runner.Start(Wait(log, "zero", 0));  // no delay at all: continues at once
    EXPECT_EQ(log.back(), "zero end");
}

TEST_F(TaskTest, TasksDueInTheSameFrameResumeInTheOrderTheyWaited) {
    runner.Start(Wait(log, "first", 0.04));  // all three fall due in the third frame
    // Frames end at about 0.017, 0.033 and 0.05 s, so 0.035 and 0.04 both fall due in the third.
    // The earlier deadline does not let this task overtake the first one.
    runner.Start(Wait(log, "second", 0.035));
    runner.Start(Wait(log, "third", 0.04));
    Frame(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first start", "second start", "third start", "first end",
                                             "second end", "third end"}));
}

Task<> CountFrames(std::vector<std::string>& log) {
    co_await NextFrame();
    log.push_back("one");
    // Resumes on the third step from here, the fourth overall. The test steps without moving the
    // clock, as these waits count steps and not time.
    co_await Frames(3);
    log.push_back("four");
    co_await Frames(0);
    log.push_back("still four");
}

TEST_F(TaskTest, WholeFrames) {
    runner.Start(CountFrames(log));
    EXPECT_TRUE(log.empty());
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"one"}));
    runner.Step();
    runner.Step();
    EXPECT_EQ(log.size(), 1u);
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "four", "still four"}));
}

Task<> UntilFlag(int& tests, bool& flag, bool& done) {
    // The lambda refers to the caller's variables, which must live until the wait ends. Raising
    // the flag wakes nothing by itself; it is noticed at the next step.
    co_await WaitUntil([&] {
        ++tests;
        return flag;
    });
    done = true;
}

TEST_F(TaskTest, ConditionTestedAtOnceThenOncePerFrame) {
    int tests = 0;
    bool flag = false, done = false;
    runner.Start(UntilFlag(tests, flag, done));
    EXPECT_EQ(tests, 1);
    Frame(3);
    EXPECT_EQ(tests, 4);
    flag = true;
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(tests, 5);
    // Already true: no frame is spent.
    bool done2 = false;
    runner.Start(UntilFlag(tests, flag, done2));
    EXPECT_TRUE(done2);
}

Task<int> Answer(double delay) {
    co_await Delay(delay);
    co_return 42;
}

Task<> AwaitAnswer(int& out, Task<int> inner) {
    out = co_await inner;
}

TEST_F(TaskTest, AwaitingAnotherTaskStartsItAndTakesItsResult) {
    int out = 0;
    // Copies of a Task handle refer to the same task, so this one can still report the status and
    // result after a copy has gone into the outer coroutine. The result stays available for a
    // second await.
    auto inner = Answer(0.1);  // not started: awaiting starts it
    auto outer = runner.Start(AwaitAnswer(out, inner));
    EXPECT_EQ(inner.Status(), TaskStatus::Running);
    Frame(6);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(inner.Result(), 42);
    EXPECT_TRUE(outer.IsCompleted());
    // A finished task is awaited without waiting.
    int again = 0;
    runner.Start(AwaitAnswer(again, inner));
    EXPECT_EQ(again, 42);
}

// Its destructor writes to the log, which makes the moment a coroutine's locals are destroyed
// visible to the tests.
struct Guard {
    std::vector<std::string>* log;
    ~Guard() { log->push_back("guard released"); }
};

Task<> Guarded(std::vector<std::string>& log) {
    Guard g{&log};
    co_await Delay(10);
    log.push_back("must not run");
}

Task<> Parent(std::vector<std::string>& log, Task<> child) {
    co_await child;
    // Awaiting a cancelled task returns normally, just as for one that ended, so the awaiting code
    // has to ask which of the two happened.
    log.push_back(child.IsCancelled() ? "parent saw cancel" : "parent saw end");
}

TEST_F(TaskTest, CancelDestroysTheFrameWithoutResumingIt) {
    auto t = runner.Start(Guarded(log));
    Frame();
    t.Cancel();
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_EQ(log, (std::vector<std::string>{"guard released"}));
    // Goes well past the 10 s delay, so a task that was still waiting would be resumed and add a
    // second entry.
    clock.Advance(20);
    Frame(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(runner.LiveCount(), 0u);
}

TEST_F(TaskTest, AScopedTaskIsCancelledWithItsOwnerOrWhenReplaced) {
    int calls = 0;
    Task<> first;
    {
        // The two calls add 1 and 10, so a wrong total would tell which of them ran. Assigning the
        // second cancels the first, and the closing brace cancels the second; a plain handle, by
        // contrast, can be dropped while its task runs on.
        ScopedTask<> held = runner.DelayedCall(0.05, [&] { ++calls; });
        first = held.Get();
        held = runner.DelayedCall(0.05, [&] { calls += 10; });
        EXPECT_TRUE(first.IsCancelled()) << "the replaced task";
        EXPECT_FALSE(held.IsDone());
    }
    Frame(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.LiveCount(), 0u);
}

TEST_F(TaskTest, CancellingAParentCancelsTheTaskItAwaits) {
    auto child = Guarded(log);
    auto parent = runner.Start(Parent(log, child));
    parent.Cancel();
    EXPECT_TRUE(child.IsCancelled());
    EXPECT_EQ(log, (std::vector<std::string>{"guard released"}));
}

TEST_F(TaskTest, AParentOfACancelledChildResumesNextFrame) {
    auto child = Guarded(log);
    auto parent = runner.Start(Parent(log, child));
    child.Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"guard released"}));
    // The child's guard is released inside Cancel itself, but the waiting parent is not resumed
    // from there; it takes a step to continue.
    Frame();
    EXPECT_EQ(log.back(), "parent saw cancel");
    EXPECT_TRUE(parent.IsCompleted());
}

Task<> CancelSelf(std::vector<std::string>& log, Task<>* self) {
    log.push_back("before");
    self->Cancel();  // from inside: takes effect at the next wait
    co_await NextFrame();
    log.push_back("after");
}

TEST_F(TaskTest, ATaskCanCancelItself) {
    // The address of t is passed before t is initialised. This works because the body does not run
    // until Start, and by then the handle is complete.
    Task<> t = CancelSelf(log, &t);
    runner.Start(t);
    Frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(t.IsCancelled());
}

TEST_F(TaskTest, CancellingATaskThatWasNeverStarted) {
    auto t = Guarded(log);
    t.Cancel();
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_TRUE(log.empty());  // the frame never ran, so the guard was never made
}

Task<int> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task<> AwaitThrows(std::vector<std::string>& log) {
    // The error does not travel to the awaiting task: the await yields 0 in place of the missing
    // result and this coroutine runs to its normal end.
    int v = co_await Throws();
    log.push_back("parent goes on with " + std::to_string(v));
}

TEST_F(TaskTest, AnErrorEndsOnlyThatTaskAndIsLogged) {
    ScopedLogCapture capture;
    auto parent = runner.Start(AwaitThrows(log));
    auto bystander = runner.Start(Wait(log, "bystander", 0.03));
    Frame(2);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(log, (std::vector<std::string>{"bystander start", "parent goes on with 0", "bystander end"}));
    EXPECT_TRUE(parent.IsCompleted());
}

TEST_F(TaskTest, DelayedAndPeriodicCalls) {
    int delayed = 0, periodic = 0;
    auto once = runner.DelayedCall(0.5, [&] { ++delayed; });
    auto every = runner.Periodic(1.0, [&] { ++periodic; });
    // 29 frames are 0.483 s, just short of the half second; the next frame reaches it.
    Frame(29);
    EXPECT_EQ(delayed, 0);
    Frame(1);
    EXPECT_EQ(delayed, 1);
    Frame(30 + 120);  // 3 s in all
    EXPECT_EQ(periodic, 3);
    every.Cancel();
    Frame(120);
    EXPECT_EQ(periodic, 3);
    // Calling off a delayed call.
    auto off = runner.DelayedCall(0.1, [&] { ++delayed; });
    off.Cancel();
    Frame(10);
    EXPECT_EQ(delayed, 1);
    // After a stall the periodic call runs once, not once per missed period.
    auto stalled = runner.Periodic(1.0, [&] { ++periodic; });
    // Ten periods pass in one jump. The first frame makes a single call and the second makes none,
    // so the count goes from 3 to 4.
    clock.Advance(10);
    Frame();
    Frame();
    EXPECT_EQ(periodic, 4);
    stalled.Cancel();
}

TEST(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
    FakeClock clock;
    Dispatcher dispatcher;
    TaskRunner tasks(clock);
    TweenManager tweens;
    FrameLoop loop(clock, dispatcher, tasks, tweens);
    std::vector<std::string> order;
    loop.SetInputPhase([&] { order.push_back("input"); });
    Subscription second = loop.AddSecondTick([&] { order.push_back("second"); });
    loop.SetRender([&] { order.push_back("render"); });
    Subscription update = loop.AddUpdate([&] { order.push_back("update"); });
    Subscription late = loop.AddLateUpdate([&] { order.push_back("late"); });
    dispatcher.Enqueue([&] { order.push_back("dispatcher"); });
    tasks.DelayedCall(0.001, [&] { order.push_back("task"); });
    tweens.Value(0, 1, 10, [&](float) { order.push_back("tween"); });
    clock.Advance(1.0 / 60);
    EXPECT_EQ(loop.Tick(), 1);
    clock.Advance(1.0);  // the second tick is due now, and the clock has run ahead
    order.clear();
    // A full second would be worth 60 updates, but one tick runs at most 4. The dispatcher and
    // task entries belong to the first tick and were cleared with it, so just the recurring phases
    // remain to compare.
    EXPECT_EQ(loop.Tick(), 4);  // catch-up is capped
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"input", "second", "update", "tween", "late", "input"}));
    EXPECT_EQ(order.back(), "render");
    // The second tick and render each run once per Tick, however many updates it catches up on.
    EXPECT_EQ(std::count(order.begin(), order.end(), "second"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "render"), 1);
}

TEST(FrameLoopTest, FirstFrameOrderAndOneUpdatePerFrameOfClockTime) {
    FakeClock clock;
    Dispatcher dispatcher;
    TaskRunner tasks(clock);
    TweenManager tweens;
    FrameLoop loop(clock, dispatcher, tasks, tweens);
    std::vector<std::string> order;
    loop.SetInputPhase([&] { order.push_back("input"); });
    Subscription update = loop.AddUpdate([&] { order.push_back("update"); });
    dispatcher.Enqueue([&] { order.push_back("dispatcher"); });
    // The log goes in as a parameter and not as a capture: captures live in the lambda object,
    // which is destroyed at the end of this statement, while the coroutine still needs the log
    // after its wait.
    tasks.Start([](std::vector<std::string>& o) -> Task<> {
        co_await NextFrame();
        o.push_back("task");
    }(order));
    loop.Tick();  // the first callback runs a frame at once
    EXPECT_EQ(order, (std::vector<std::string>{"input", "dispatcher", "update", "task"}));
    EXPECT_EQ(loop.Tick(), 0);  // no time has passed
    int total = 0;
    for (int i = 0; i < 600; ++i) {
        clock.Advance(1.0 / 60);
        total += loop.Tick();
    }
    EXPECT_EQ(total, 600);
    // The 600 timed updates plus the one that ran at once in the first Tick.
    EXPECT_EQ(loop.FrameCount(), 601);
    EXPECT_NEAR(loop.SecondsUntilNextUpdate(), 1.0 / 60, 1e-6);
}

TEST(FrameLoopTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    FakeClock clock;
    Dispatcher dispatcher;
    TaskRunner tasks(clock);
    TweenManager tweens;
    FrameLoop loop(clock, dispatcher, tasks, tweens);
    ScopedLogCapture capture;
    bool late = false;
    Subscription broken = loop.AddUpdate([] { throw std::runtime_error("hook broke"); });
    Subscription lateHook = loop.AddLateUpdate([&] { late = true; });
    // Runs one update directly, without Tick or the clock. The exception is caught around the
    // hook, so the late phase must still be reached.
    loop.RunUpdate();
    EXPECT_TRUE(late);
    EXPECT_TRUE(capture.Contains("hook broke"));
    broken.Reset();
    loop.RunUpdate();
}

}  // namespace
}  // namespace mahjong
