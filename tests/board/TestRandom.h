/*
 * Gives tests a generator whose results they can dictate. A call is counted first, then answered
 * from the front of its queue or, when that queue is empty, by the seeded fallback, so runs stay
 * repeatable.
 */
#pragma once
// An engine generator for tests: queued draws come first, then a seeded generator.
#include <deque>
#include <utility>

#include <gtest/gtest.h>

#include "base/Random.h"

namespace mahjong {

class ScriptedRandom final : public IRandom {
public:
    explicit ScriptedRandom(uint32_t seed = 1) : _fallback(seed) {}

    int Range(int min, int max) override {
        ++rangeCalls;
        lastRange = {min, max};
        if (ranges.empty()) return _fallback.Range(min, max);
        int value = ranges.front();
        ranges.pop_front();
        // A scripted value outside the half-open range fails the test but is still returned.
        EXPECT_TRUE(value >= min && value < max) << value << " outside [" << min << ", " << max << ")";
        return value;
    }

    float Value() override {
        ++valueCalls;
        if (values.empty()) return _fallback.Value();
        float value = values.front();
        values.pop_front();
        return value;
    }

    std::deque<int> ranges;
    std::deque<float> values;
    int rangeCalls = 0;
    int valueCalls = 0;
    std::pair<int, int> lastRange{0, 0};

private:
    DefaultRandom _fallback;
};

}  // namespace mahjong
