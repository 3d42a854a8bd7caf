/*
 * Pins down the exact arithmetic of PuxRand, on which any result replayed from a seed depends.
 * Seeded builds a generator for a case, and the cases compare its draws, the 64-bit state read by
 * RandNum and the draw counter read by RandCount.
 */
#include "rules/PuxRand.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace tavor {
namespace {

PuxRand Seeded(std::int32_t seed) {
    PuxRand r;
    r.Seed(seed);
    return r;
}

TEST(PuxRandTest, FirstDrawOfKnownSeeds) {
    struct Case {
        std::int32_t seed;
        std::int32_t first;
    };
    // A draw steps the state to state * 1103515245 + 12345 and returns it shifted right by 16, cut
    // to 32 bits. Seed 0 gives 12345 >> 16 = 0, and seed 1 gives 1103527590 >> 16 = 16838.
    for (const Case c : {Case{1, 16838}, Case{0, 0}, Case{-1, -16839}}) {
        PuxRand r = Seeded(c.seed);
        EXPECT_EQ(r.Rand(), c.first) << "seed " << c.seed;
        EXPECT_EQ(r.RandCount(), 1);
    }
    PuxRand unseeded;
    EXPECT_EQ(unseeded.Rand(), 0);
}

TEST(PuxRandTest, NegativeSeedSignExtendsTheState) {
    PuxRand r = Seeded(-1);
    EXPECT_EQ(r.Seed(), -1);
    EXPECT_EQ(r.RandNum(), std::numeric_limits<std::uint64_t>::max());
    PuxRand m = Seeded(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(m.RandNum(), 0xFFFFFFFF80000000ull);
}

TEST(PuxRandTest, StateKeepsAllSixtyFourBits) {
    // Hand-computed: state1 = 1*1103515245 + 12345, state2 = state1*1103515245 + 12345.
    PuxRand r = Seeded(1);
    r.Rand();
    EXPECT_EQ(r.RandNum(), 1103527590ull);
    r.Rand();
    const std::uint64_t s2 = 1103527590ull * 1103515245ull + 12345ull;
    EXPECT_EQ(r.RandNum(), s2);
    // Upper bits feed back: a 32-bit state would differ after a few draws.
    std::uint64_t s = s2;
    for (int i = 0; i < 5; ++i) {
        s = s * 1103515245ull + 12345ull;
        EXPECT_EQ(r.Rand(), static_cast<std::int32_t>(static_cast<std::uint32_t>(s >> 16)));
    }
}

TEST(PuxRandTest, RangeCases) {
    struct Case {
        std::int32_t seed, min, max, expected;
    };
    // Range returns min + |draw rem (max - min)|, so max is excluded when it is above min. With 5
    // and 3 the divisor is -2: -16839 rem -2 = -1, which gives 5 + 1 = 6.
    const Case cases[] = {
        {1, 0, 10, 8},   // 16838 rem 10
        {1, 1, 7, 3},    // 1 + 16838 rem 6
        {-1, 0, 10, 9},  // |-16839 rem 10| = 9, not the floored 1
        {-1, 5, 3, 6},   // min > max: at or above min
        {1, 0, 1, 0},
        {1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        PuxRand r = Seeded(c.seed);
        EXPECT_EQ(r.Range(c.min, c.max), c.expected) << c.seed << " " << c.min << " " << c.max;
        EXPECT_EQ(r.RandCount(), 1);
    }
}

TEST(PuxRandTest, EqualBoundsDrawNothing) {
    PuxRand r = Seeded(7);
    r.Rand();
    const auto state = r.RandNum();
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(-3, -3), -3);
    EXPECT_EQ(r.RandCount(), 1);
    EXPECT_EQ(r.RandNum(), state);
}

TEST(PuxRandTest, RangeAtTheIntegerEndsStaysInBounds) {
    // max - min wraps in 32 bits; the result must stay defined and in range.
    PuxRand r = Seeded(12345);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t v = r.Range(std::numeric_limits<std::int32_t>::min(), 0);
        EXPECT_LE(v, -1);
        const std::int32_t w = r.Range(0, std::numeric_limits<std::int32_t>::max());
        EXPECT_GE(w, 0);
        EXPECT_LT(w, std::numeric_limits<std::int32_t>::max());
        // Here max - min wraps to -1, and INT32_MIN rem -1 overflows in 32-bit arithmetic. The
        // call only has to complete and count as a draw.
        r.Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    }
    EXPECT_EQ(r.RandCount(), 3000);
}

TEST(PuxRandTest, ReseedingRestartsTheSequence) {
    PuxRand r = Seeded(42);
    const std::int32_t a = r.Rand();
    const std::int32_t b = r.Rand();
    r.Seed(42);
    EXPECT_EQ(r.RandCount(), 0);
    EXPECT_EQ(r.Rand(), a);
    EXPECT_EQ(r.Rand(), b);
}

}  // namespace
}  // namespace tavor
