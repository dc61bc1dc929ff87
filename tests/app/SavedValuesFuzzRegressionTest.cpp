// Saved texts found by fuzzing that used to hit undefined behaviour once read back.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/core/FrameStepper.h"
#include "app/variables/TimeUpdater.h"
#include "app/variables/TimerWithOffsetVariable.h"

namespace mahjong {
namespace {

struct TimerCase {
    const char* name;
    const char* saved;
    int64_t remaining;
    bool runningAfterStart;
};

class SavedTimerTest : public ::testing::TestWithParam<TimerCase> {};

// The remaining time of a timer whose saved end lies beyond any real date saturates
// instead of overflowing.
TEST_P(SavedTimerTest, FarOffTimestampsSaturate) {
    FakeFrameLoop loop;
    TimeUpdater timeUpdater{loop.clock, loop.updaters};
    TimerWithOffsetVariable timer{loop.dispatcher, timeUpdater, loop.clock, "PlayerData_WisdomChallengeTimer"};
    timer.Serialized_Load(GetParam().saved);
    EXPECT_EQ(timer.GetRemainingTime(), GetParam().remaining);
    timer.Start();
    EXPECT_EQ(timer.IsRunning(), GetParam().runningAfterStart);
    loop.Advance(2.0);
    EXPECT_EQ(timer.GetRemainingTime(), GetParam().remaining);
}

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Fuzz, SavedTimerTest,
    ::testing::Values(
        TimerCase{"EndAtTheSmallestTimestamp",
                  R"({"startTimestamp":0,"endTimestamp":-9223372036854775808,"timeOffset":)"
                  R"({"days":2147483647,"hours":2147483647,"minutes":2147483647,"seconds":2147483647}})",
                  kMin, false},
        TimerCase{"EndAtTheLargestTimestampWithANegativeOffset",
                  R"({"endTimestamp":9223372036854775807,"timeOffset":{"days":-2147483647}})", kMax, true}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mahjong
