/*
 * Turns a seed into a table of 55 values and draws numbers by subtracting one entry from another.
 * The constructor fills and mixes the table, InternalSample replaces one entry per draw, and Next
 * scales a draw to the requested range. Each draw changes the table and both cursors, so a result
 * depends on how many draws came before it.
 */
#include "board/SubtractiveRandom.h"

#include <limits>

namespace mahjong {

namespace {

int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // Negating the smallest int32_t would overflow, so it maps to MBIG. Seeds 5 and -5 give the
    // same sequence.
    const int32_t subtraction =
        seed == std::numeric_limits<int32_t>::min() ? MBIG : (seed < 0 ? -seed : seed);
    int32_t mj = MSEED - subtraction;
    _seedArray[55] = mj;
    int32_t mk = 1;
    // ii runs through (21 * i) % 55 and the mixing partner of i is 1 + (i + 30) % 55,
    // written without the divisions: seeding is most of what a seeded choice costs.
    int32_t ii = 0;
    for (int32_t i = 1; i < 55; ++i) {
        ii += 21;
        if (ii >= 55) ii -= 55;
        // 21 and 55 share no factor, so slots 1 to 54 are each filled once, starting 21, 42, 8.
        _seedArray[ii] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk = WrappingSub(mk, -MBIG);
        mj = _seedArray[ii];
    }
    auto mix = [this](int32_t i, int32_t partner) {
        _seedArray[i] = WrappingSub(_seedArray[i], _seedArray[partner]);
        if (_seedArray[i] < 0) _seedArray[i] = WrappingSub(_seedArray[i], -MBIG);
    };
    for (int32_t k = 1; k < 5; ++k) {
        for (int32_t i = 1; i < 25; ++i)
            mix(i, i + 31);
        for (int32_t i = 25; i < 56; ++i)
            mix(i, i - 24);
    }
    _inext = 0;
    _inextp = 21;
}

int32_t SubtractiveRandom::InternalSample() {
    if (++_inext >= 56) _inext = 1;
    if (++_inextp >= 56) _inextp = 1;
    int32_t result = WrappingSub(_seedArray[_inext], _seedArray[_inextp]);
    if (result == MBIG) --result;
    if (result < 0) result = WrappingSub(result, -MBIG);
    _seedArray[_inext] = result;
    return result;
}

int32_t SubtractiveRandom::Next(int32_t minValue, int32_t maxValue) {
    // An empty range consumes no draw, so the sequence does not advance.
    if (maxValue <= minValue) return minValue;
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    return static_cast<int32_t>(static_cast<int64_t>(Sample() * static_cast<double>(range)) + minValue);
}

}  // namespace mahjong
