// The firework flight's timeline, which the scene's animator and the headless one share:
// frames from launch until the rockets are cleared, then the pause; a cancel stops it where
// it is.
#include <gtest/gtest.h>

#include <vector>

#include "base/Clock.h"
#include "engine/Task.h"
#include "gameplay/doubles/HeadlessFireworksAnimator.h"
#include "gameplay/powerups/IFireworksAnimator.h"

namespace mahjong::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Frames {
    FakeClock clock;
    TaskRunner tasks{clock};
    // Frames until the task ends (at most 5 s); the time it ended.
    double RunUntilDone(const Task<>& task) {
        for (int i = 0; i < 300 && !task.IsDone(); ++i) {
            clock.Advance(kFrame);
            tasks.Step();
        }
        return clock.RealtimeSeconds();
    }
};

TEST(FireworkTimelineTest, FramesRunUntilTheRocketsAreClearedThenThePause) {
    Frames f;
    std::vector<double> seen;
    double clearedAt = -1;
    const Task<> flight = f.tasks.Start(FireworkTimeline([&](double elapsed) { seen.push_back(elapsed); },
                                                         [&] { clearedAt = f.clock.RealtimeSeconds(); }));
    const double endedAt = f.RunUntilDone(flight);
    ASSERT_TRUE(flight.IsCompleted());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0.0);
    EXPECT_GE(seen.back(), FireworkTimes::ClearSeconds);
    EXPECT_LT(seen[seen.size() - 2], FireworkTimes::ClearSeconds) << "no frame after the clearing time";
    EXPECT_NEAR(clearedAt, seen.back(), 1e-9);
    EXPECT_GE(endedAt - clearedAt, FireworkTimes::EndPause - 1e-9);
    EXPECT_LT(endedAt - clearedAt, FireworkTimes::EndPause + kFrame);
}

TEST(FireworkTimelineTest, TheHeadlessFlightEndsOnTheSameFrameAndACancelSkipsTheClearing) {
    Frames timeline, headless;
    const Task<> a = timeline.tasks.Start(FireworkTimeline({}, {}));
    HeadlessFireworksAnimator animator;
    const Task<> b = headless.tasks.Start(animator.Fly({}, {}));
    EXPECT_EQ(timeline.RunUntilDone(a), headless.RunUntilDone(b));
    EXPECT_EQ(animator.flights, 1);

    Frames cancelled;
    bool cleared = false;
    const Task<> c = cancelled.tasks.Start(FireworkTimeline({}, [&] { cleared = true; }));
    for (int i = 0; i < 30; ++i) {
        cancelled.clock.Advance(kFrame);
        cancelled.tasks.Step();
    }
    c.Cancel();
    cancelled.RunUntilDone(c);
    EXPECT_TRUE(c.IsCancelled());
    EXPECT_FALSE(cleared);
}

}  // namespace
}  // namespace mahjong::testing
