#include "platform/base/random.h"

#include <algorithm>
#include <chrono>

namespace bs {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Any odd increment selects a stream; this is the reference one.
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    NextBits();
    state_ += seed;
    NextBits();
}

void Random::SeedFromClock() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    Seed(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

uint32_t Random::NextBits() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, and usually without a division.
    uint64_t product = uint64_t{NextBits()} * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t{NextBits()} * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32u));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, so both 0 and 1 are reachable and steps are even.
    return static_cast<float>(NextBits() >> 8u) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    float t = Value();
    if (t == 1.0f) return max;
    // Rounding may step a hair past either end; the promise is to stay between them.
    float value = min + (max - min) * t;
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the cube: a little over half the draws are kept, and the result is uniform.
    while (true) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace bs
