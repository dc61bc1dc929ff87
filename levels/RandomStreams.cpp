/*
 * Produces the numbers for simulated play: the seed is expanded into four state words, Next
 * advances them, and Range and Value use its high bits. Drawing changes the state without a lock,
 * so threads must not share a generator.
 */
#include "levels/RandomStreams.h"

namespace mahjong {

namespace {

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

StreamRandom::StreamRandom(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& s : _s) {
        x += 0x9e3779b97f4a7c15ull;
        s = MixBits(x);
    }
}

uint64_t StreamRandom::Next() {
    const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int StreamRandom::Range(int min, int max) {
    // An empty range returns min without drawing, so the stream does not advance.
    if (max <= min) return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Lemire's multiply-and-reject: uniform without a division in the common case.
    uint64_t x = Next() >> 32;
    uint64_t m = x * span;
    auto low = static_cast<uint32_t>(m);
    // Only a low half below span can need a redraw. For span 6 the threshold is 2^32 mod 6 = 4, so
    // low halves under 4 are rejected.
    if (low < span) {
        const auto threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
        while (low < threshold) {
            x = Next() >> 32;
            m = x * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float StreamRandom::Value() {
    // 24 random bits over [0, 1], both ends included, as the engine generator gives.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace mahjong
