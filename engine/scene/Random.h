#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seeded random source. Same seed, same sequence, on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed) {
        seed_ = seed;
        engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    }
    uint64_t seed() const { return seed_; }

    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max) {
        if (max <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>((Next() * span) >> 32));
    }
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Uniform float in [0, 1], both ends included.
    float Value() { return static_cast<float>(static_cast<double>(Next()) / 4294967295.0); }

private:
    uint64_t Next() { return static_cast<uint64_t>(engine_()); }

    std::mt19937 engine_;
    uint64_t seed_ = 0;
};

}  // namespace engine
