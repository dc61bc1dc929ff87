#pragma once
// The seeded generator of the board model: Knuth's subtractive generator (55 values,
// MSEED 161803398) in the exact variant that every device must reproduce bit for bit,
// so that a seed always gives the same deal. Arithmetic wraps at 32 bits like the
// original; it only matters for seeds whose magnitude exceeds MSEED.
//
// Reference values: seed 0 gives the first internal sample 1559595546 (Next(0, 100) =
// 72), seed 42 gives 1434747710 (Next(0, 100) = 66), seed 1 gives Next(0, 100) = 24.
#include <array>
#include <cstdint>

namespace mahjong {

class SubtractiveRandom {
public:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    explicit SubtractiveRandom(int32_t seed);

    // Next raw value in [0, MBIG).
    int32_t InternalSample();
    // InternalSample scaled to [0, 1).
    double Sample() { return InternalSample() * (1.0 / MBIG); }
    // Uniform in [minValue, maxValue): integer part of Sample() * (max - min), plus min.
    // Defined for max - min <= MBIG, which every caller has; max <= min gives min.
    int32_t Next(int32_t minValue, int32_t maxValue);

    // Index that Next(0, count) of a fresh generator seeded with seed returns, from that
    // generator's first internal sample. Lets a caller that picks many times with one
    // seed seed only once.
    static int32_t IndexFromFirstSample(int32_t firstSample, int32_t count) {
        return count <= 0 ? 0 : static_cast<int32_t>(firstSample * (1.0 / MBIG) * count);
    }

private:
    std::array<int32_t, 56> _seedArray{};  // indexes 1..55 are used
    int32_t _inext = 0;
    int32_t _inextp = 21;
};

}  // namespace mahjong
