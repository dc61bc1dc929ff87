#pragma once
// The unseeded random source of the game ("the engine's global generator").
// The board model receives it as a parameter; the engine supplies the real one and
// tests supply seeded or scripted ones.
#include <cstdint>
#include <random>

namespace mahjong {

class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform integer in [min, max); returns min when max <= min.
    virtual int Range(int min, int max) = 0;
    // Uniform float in [0, 1].
    virtual float Value() = 0;
};

// A plain Mersenne-Twister generator; seeded from the system unless a seed is given.
class DefaultRandom final : public IRandom {
public:
    DefaultRandom() : _engine(std::random_device{}()) {}
    explicit DefaultRandom(uint32_t seed) : _engine(seed) {}

    int Range(int min, int max) override {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(_engine);
    }
    float Value() override {
        // 24 random bits spread over [0, 1] inclusive of both ends.
        return static_cast<float>(_engine() >> 8) / static_cast<float>((1u << 24) - 1);
    }

private:
    std::mt19937 _engine;
};

}  // namespace mahjong
