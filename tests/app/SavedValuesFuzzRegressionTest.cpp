// Saved and remote texts found by fuzzing that used to hit undefined behaviour once read.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/core/FrameStepper.h"
#include "app/variables/DictionaryVariable.h"
#include "app/variables/JsonRecord.h"
#include "app/variables/RecordVariable.h"
#include "app/variables/TimeUpdater.h"
#include "app/variables/TimerWithOffsetVariable.h"
#include "base/Dispatcher.h"
#include "base/Log.h"

namespace mahjong {

enum class FuzzShade : int32_t { Light = 0, Dark = 1 };

// Holds one member for each kind of number the reader converts: int, 64-bit, list element, enum
// and float. The default level of 7 differs from the fallback of 3 used further down, so the two
// cannot be confused.
struct FuzzRecord {
    int level = 7;
    int64_t stamp = 0;
    std::vector<int> weights;
    FuzzShade shade = FuzzShade::Light;
    float scale = 1.0f;
};
MAHJONG_JSON_RECORD(FuzzRecord, level, stamp, weights, shade, scale)

namespace {

// A fractional number too large for its integer member was converted anyway (undefined
// behaviour); it now makes the text unreadable, so the record falls back to its default.
TEST(JsonRecordFuzzTest, NumbersThatDoNotFitTheirIntegerMemberAreRefused) {
    // 1e11 is far above an int and -2147483649.0 is one below its minimum. In the list, 1 and 2
    // would fit, but the one bad element refuses the whole text, and 5e9 is too large for the
    // enum's 32-bit base.
    for (const char* text :
         {R"({"level":1e11})", R"({"level":-2147483649.0})", R"({"stamp":-9223372036856775808})",
          R"({"stamp":1e19})", R"({"weights":[1,2,1e300]})", R"({"shade":5e9})"}) {
        EXPECT_THROW(FromJsonText<FuzzRecord>(text), std::out_of_range) << text;
    }
}

// Whole numbers wrapped: 4294967297 read into an int as 1.
TEST(JsonRecordFuzzTest, WholeNumbersOutsideTheMemberRangeAreRefused) {
    // 2147483648 and -2147483649 lie one step outside an int on either side, and
    // 18446744073709551615 is the largest unsigned 64-bit number, about twice what stamp can hold.
    for (const char* text :
         {R"({"level":4294967297})", R"({"level":2147483648})", R"({"level":-2147483649})",
          R"({"stamp":18446744073709551615})", R"({"weights":[1,4294967296]})", R"({"shade":2147483648})"}) {
        EXPECT_THROW(FromJsonText<FuzzRecord>(text), std::out_of_range) << text;
    }
    // The limits themselves are valid: the check must refuse the first number outside the range,
    // not the last one inside.
    const FuzzRecord edge = FromJsonText<FuzzRecord>(
        R"({"level":-2147483648,"stamp":9223372036854775807,"weights":[2147483647]})");
    EXPECT_EQ(edge.level, std::numeric_limits<int>::min());
    EXPECT_EQ(edge.stamp, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(edge.weights, (std::vector<int>{2147483647}));
}

TEST(JsonRecordFuzzTest, FractionalNumbersThatFitStillRead) {
    // Fractions are cut toward zero before they are stored: 2147483647.5 becomes 2147483647, 2.9
    // becomes 2 and -3.5 becomes -3. The range therefore applies to the cut number. scale is a
    // float, so its 1e300 does not make the text unreadable.
    const FuzzRecord record = FromJsonText<FuzzRecord>(
        R"({"level":2147483647.5,"stamp":-1e18,"weights":[2.9,-3.5],"scale":1e300})");
    EXPECT_EQ(record.level, 2147483647);
    EXPECT_EQ(record.stamp, -1000000000000000000);
    EXPECT_EQ(record.weights, (std::vector<int>{2, -3}));
}

TEST(JsonRecordFuzzTest, SavedTextWithAFarOffNumberFallsBackToTheDefault) {
    Dispatcher dispatcher;
    ScopedLogCapture log;
    FuzzRecord fallback;
    fallback.level = 3;
    RecordVariable<FuzzRecord> record{dispatcher, "PlayerData_Fuzz", fallback};
    record.Serialized_Load(R"({"level":1e11})");
    // The exception does not leave Serialized_Load, and the value is the 3 given at construction,
    // not the member default of 7.
    EXPECT_EQ(record.Value().level, 3);
    DictionaryVariable_LongInt offers{dispatcher, "PlayerData_Offers"};
    offers.Serialized_Load(R"({"1":4,"2":1e10})");
    // The entry "1":4 is readable alone, but one bad entry drops the whole dictionary rather than
    // leaving part of it.
    EXPECT_TRUE(offers.Value().empty());
    EXPECT_TRUE(log.Contains("PlayerData_Offers"));
}

// One saved text with the remaining time it must give. That number is checked before the start and
// again two seconds later, so it has to be a saturated value that passing time no longer moves.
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
    TimerWithOffsetVariable timer{loop.dispatcher, timeUpdater, loop.clock,
                                  "PlayerData_WisdomChallengeTimer"};
    timer.Serialized_Load(GetParam().saved);
    // Read before Start, so the calculation must hold for a timer that was only loaded.
    EXPECT_EQ(timer.GetRemainingTime(), GetParam().remaining);
    timer.Start();
    EXPECT_EQ(timer.IsRunning(), GetParam().runningAfterStart);
    loop.Advance(2.0);
    EXPECT_EQ(timer.GetRemainingTime(), GetParam().remaining);
}

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The remaining time is the end minus the shifted now. In the first case the offset pushes now far
// ahead of the smallest end, so the result would fall below the range and stays at kMin, already
// expired. In the second, now is moved back by 2147483647 days, roughly 1.9e14 seconds, so the
// result would exceed the range and stays at kMax, still running.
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
