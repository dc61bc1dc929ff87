#pragma once
// Independent random streams for simulated play. A simulation spread over several threads
// must give the same figures whatever the number of threads, so every deal and every
// playout draws from a generator of its own, derived from one root seed and from its
// place in the run (level, seed, playout index) rather than from the order in which the
// threads happen to reach it.
#include <cstdint>
#include <string_view>

#include "base/Random.h"

namespace mahjong {

// The splitmix64 finaliser: a bijection that spreads every input bit over the output.
constexpr uint64_t MixBits(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// FNV-1a of a text, to key streams by level id.
constexpr uint64_t TextKey(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// xoshiro256** seeded through splitmix64: small, fast and good enough for playouts.
class StreamRandom final : public IRandom {
public:
    explicit StreamRandom(uint64_t seed);

    int Range(int min, int max) override;
    float Value() override;
    uint64_t Next();

private:
    uint64_t _s[4];
};

// A tree of streams: Child(i) names a sub-family, Stream(i) the generator of one item.
class RandomStreams {
public:
    explicit RandomStreams(uint64_t rootSeed) : _key(MixBits(rootSeed ^ 0x6d61686a6f6e6767ull)) {}

    RandomStreams Child(uint64_t index) const { return RandomStreams(Key{MixBits(_key ^ MixBits(index))}); }
    RandomStreams Child(std::string_view name) const { return Child(TextKey(name)); }
    StreamRandom Stream(uint64_t index) const { return StreamRandom(MixBits(_key + MixBits(~index))); }
    uint64_t KeyValue() const { return _key; }

private:
    struct Key {
        uint64_t value;
    };
    explicit RandomStreams(Key key) : _key(key.value) {}

    uint64_t _key;
};

}  // namespace mahjong
