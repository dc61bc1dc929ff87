#include "base/Log.h"

#include <gtest/gtest.h>

#include "base/Random.h"

namespace mahjong {

TEST(Log, CaptureSeesFormattedLinesAndRestoresPreviousSink) {
    std::vector<std::string> outer;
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
