// The one seeded random source every random choice of the game and engine uses.
#pragma once
#include <cstdint>

namespace eng {

class Random {
public:
    static Random& getInstance();
    void seed(uint64_t s);
    uint64_t getSeed() const { return seed_; }
    uint32_t next();                 // uniform 32 bits
    int rangeInt(int lo, int hi);    // uniform in [lo, hi] (inclusive); lo when hi < lo
    float random01();                // uniform in [0, 1)
    float rangeFloat(float lo, float hi);
    float minus1to1() { return rangeFloat(-1.f, 1.f); }

private:
    uint64_t seed_ = 0x9E3779B97F4A7C15ull;
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

inline Random& random() { return Random::getInstance(); }

}  // namespace eng
