// splitmix64: tiny state, passes BigCrush, and every seed (including 0) gives a full-period stream.
#include "eng/Random.h"

namespace eng {

Random& Random::getInstance() {
    static Random r;
    return r;
}

void Random::seed(uint64_t s) {
    seed_ = s;
    state_ = s;
}

uint32_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return uint32_t(z >> 32);
}

int Random::rangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;  // 2 .. 2^32
    if (span > 0xFFFFFFFFull) return int(int64_t(lo) + int64_t(next()));
    // Lemire's multiply-and-reject: unbiased without a division on the common path.
    uint64_t m = uint64_t(next()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        uint32_t threshold = uint32_t((0x100000000ull - span) % span);
        while (low < threshold) {
            m = uint64_t(next()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(lo) + int64_t(m >> 32));
}

float Random::random01() {
    // 24 random bits: every value is exact in a float and strictly below 1.
    return float(next() >> 8) * (1.0f / 16777216.0f);
}

float Random::rangeFloat(float lo, float hi) { return lo + (hi - lo) * random01(); }

}  // namespace eng
