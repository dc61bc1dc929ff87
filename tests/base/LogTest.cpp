/*
 * Checks small base services: log sinks that can be swapped and captured, the default random
 * generator's ranges, the dispatcher's queue and a clock moved by hand. Each test builds its own
 * objects, but the log sink is global state, so whatever replaces it has to put the former one
 * back.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include "base/Random.h"

namespace mahjong {

TEST(Log, CaptureSeesFormattedLinesAndRestoresPreviousSink) {
    std::vector<std::string> outer;
    // SetSink hands back the sink it replaces. That one must be restored at the end, as this
    // lambda refers to the local vector.
    LogSink previous = Log::SetSink([&](LogLevel, std::string_view l) { outer.emplace_back(l); });
    {
        ScopedLogCapture capture;
        Log::Warning("level {} has {} tiles", "10003", 4);
        EXPECT_TRUE(capture.Contains("level 10003 has 4 tiles"));
        EXPECT_TRUE(outer.empty());
    }
    Log::Info("after");
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
    Log::SetSink(std::move(previous));
}

TEST(DefaultRandom, RangeStaysInHalfOpenIntervalAndValueInUnitInterval) {
    DefaultRandom random(7);
    for (int i = 0; i < 10000; ++i) {
        int r = random.Range(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6);
        float v = random.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(random.Range(5, 5), 5);
}

}  // namespace mahjong

#include "base/Clock.h"
#include "base/Dispatcher.h"

#include <thread>

namespace mahjong {

TEST(Dispatcher, RunsInOrderAndDefersWorkQueuedDuringDrain) {
    Dispatcher d;
    std::vector<int> order;
    d.Enqueue([&] {
        order.push_back(1);
        d.Enqueue([&] { order.push_back(3); });
    });
    d.Enqueue([&] { throw std::runtime_error("boom"); });
    d.Enqueue([&] { order.push_back(2); });
    ScopedLogCapture capture;
    // The throwing item counts as run and does not stop the one behind it; the nested item waits
    // for the next drain.
    EXPECT_EQ(d.Drain(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(d.Drain(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Dispatcher, AcceptsWorkFromOtherThreads) {
    Dispatcher d;
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) d.Enqueue([&] { ++count; });
        });
    for (auto& t : threads) t.join();
    d.Drain();
    // Only Drain on this thread changes the count, so a plain int is enough.
    EXPECT_EQ(count, 4000);
}

TEST(FakeClock, MovesOnlyWhenAdvanced) {
    FakeClock clock(1000.5, 3600);
    // Fractions are cut off: 1000.5 reads as 1000, and 1002.5 later as 1002.
    EXPECT_EQ(clock.UtcNow(), 1000);
    EXPECT_EQ(clock.LocalNow(), 4600);
    clock.Advance(2.0);
    EXPECT_DOUBLE_EQ(clock.RealtimeSeconds(), 2.0);
    EXPECT_EQ(clock.UtcNow(), 1002);
}

}  // namespace mahjong
