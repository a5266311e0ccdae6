#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace bs {
namespace {

// A mixed draw, so every kind of call takes part in the sequence.
std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(random.Range(-1000, 1000)));
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(random.Value());
        Vector3 p = random.InsideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(1234), b(1234), other(1235);
    auto expected = Draws(a);
    EXPECT_EQ(Draws(b), expected);
    EXPECT_NE(Draws(other), expected);

    // Reseeding restarts the sequence, also on the shared generator.
    Random::Shared().Seed(1234);
    EXPECT_EQ(Draws(Random::Shared()), expected);
    EXPECT_EQ(Random::Shared().CurrentSeed(), 1234u);
}

TEST(Random, SequenceForASeedNeverChanges) {
    // Recorded runs replay from their seed, so the generator's output is fixed for good.
    Random random(42);
    std::vector<uint32_t> bits;
    for (int i = 0; i < 4; ++i) bits.push_back(random.NextBits());
    EXPECT_EQ(bits, (std::vector<uint32_t>{0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu, 0x44215383u}));
}

struct IntRange {
    int min, max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, StaysInsideAndReachesEveryValue) {
    auto [min, max] = GetParam();
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
        seen.insert(value);
    }
    if (static_cast<long long>(max) - min <= 16) {
        EXPECT_EQ(seen.size(), static_cast<size_t>(max - min));
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-5, 5}, IntRange{10, 13},
                                           IntRange{INT_MAX - 3, INT_MAX}, IntRange{INT_MIN, INT_MIN + 2},
                                           IntRange{INT_MIN, INT_MAX}, IntRange{-1000000, 1000000}));

TEST(Random, EmptyIntRangeGivesItsMinimum) {
    Random random(7);
    for (auto [min, max] : {IntRange{5, 5}, IntRange{7, 3}, IntRange{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(random.Range(min, max), min) << min << ".." << max;
    }
}

TEST(Random, WideIntRangeIsUnbiased) {
    // 3 * 2^30 values. Raw bits modulo the span would put half the draws in the lowest third;
    // scaling without rejection would make every third value twice as likely.
    constexpr int kMin = INT_MIN, kMax = 1 << 30;
    constexpr int kDraws = 30000;
    Random random(99);
    int lowThird = 0, multipleOfThree = 0;
    for (int i = 0; i < kDraws; ++i) {
        long long offset = static_cast<long long>(random.Range(kMin, kMax)) - kMin;
        if (offset < (1LL << 30)) ++lowThird;
        if (offset % 3 == 0) ++multipleOfThree;
    }
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
    EXPECT_NEAR(static_cast<double>(multipleOfThree) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatRangeStaysBetweenItsEnds) {
    Random random(3);
    for (auto [a, b] : {std::pair{0.0f, 1.0f}, {-2.0f, 3.0f}, {5.0f, 5.0f}, {3.0f, -1.0f}, {1e-3f, 2e-3f},
                        {-1e6f, 1e6f}}) {
        float low = std::min(a, b), high = std::max(a, b);
        float smallest = high, largest = low;
        for (int i = 0; i < 4000; ++i) {
            float value = random.Range(a, b);
            ASSERT_GE(value, low) << a << ".." << b;
            ASSERT_LE(value, high) << a << ".." << b;
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Spread over the whole range, not stuck near one end.
        EXPECT_LE(smallest, low + (high - low) * 0.01f) << a << ".." << b;
        EXPECT_GE(largest, high - (high - low) * 0.01f) << a << ".." << b;
    }
}

TEST(Random, ValueCoversZeroToOne) {
    Random random(11);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random random(5);
    int innerHalf = 0, negativeZ = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 p = random.InsideUnitSphere();
        ASSERT_LE(p.magnitude(), 1.0f + 1e-6f);
        if (p.magnitude() < 0.5f) ++innerHalf;
        if (p.z < 0) ++negativeZ;
    }
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.125, 0.01);
    EXPECT_NEAR(static_cast<double>(negativeZ) / kDraws, 0.5, 0.02);
}

}  // namespace
}  // namespace bs
