/*
 * Pins down Random from the outside: the numbers a seed gives, ranges that include the low bound
 * and leave out the high one, an even spread, and the game-wide source behind Random::Game. Most
 * tests draw from local sources with fixed seeds, so a statistical bound cannot fail by chance
 * from one run to the next. The last two tests use the shared source, each with a Runtime alive.
 */
#include "engine/random.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace Lumora::Engine {
namespace {

// The first numbers of fixed seeds: a change here changes every recorded game.
TEST(RandomTest, FixedSeedsGiveTheRecordedSequences) {
    Random words(1);
    for (const uint32_t expected :
         {1412771199u, 1791099446u, 124312908u, 1968572995u, 1080415314u, 2578637408u}) {
        EXPECT_EQ(words.NextU32(), expected);
    }
    Random dice(42);
    for (const int expected : {4, 2, 2, 1, 5, 2, 4, 5, 2, 5, 4, 2}) {
        EXPECT_EQ(dice.Range(0, 6), expected);
    }
    Random wide(7);
    for (const int expected : {-406997, 956383, -180189, 774726}) {
        EXPECT_EQ(wide.Range(-1000000, 1000000), expected);
    }
    // Seed 7 again, so these draws mirror the ones above: 0.296501637 of the span 2000000 is
    // 593003 after truncation, and 593003 - 1000000 is the -406997 expected there.
    Random fractions(7);
    for (const float expected : {0.296501637f, 0.978191912f, 0.409905493f, 0.887363374f}) {
        EXPECT_FLOAT_EQ(fractions.Value(), expected);
    }
}

TEST(RandomTest, TwoSourcesWithOneSeedAgreeAndOtherSeedsDiffer) {
    Random first(123456789);
    Random second(123456789);
    Random other(123456790);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t value = first.NextU32();
        EXPECT_EQ(value, second.NextU32());
        differences += value != other.NextU32() ? 1 : 0;
    }
    EXPECT_GT(differences, 990);
}

TEST(RandomTest, EmptyOrReversedRangesGiveTheLowBound) {
    Random random(3);
    // For INT_MAX and INT_MIN the difference high - low does not fit an int, so the order has to
    // be checked before any int subtraction.
    const std::array<std::pair<int, int>, 4> cases{{{5, 5}, {5, 4}, {INT_MAX, INT_MIN}, {-7, -7}}};
    for (const auto& [low, high] : cases) {
        EXPECT_EQ(random.Range(low, high), low) << low << ", " << high;
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, -1.0f), 2.5f);
    // Comparisons with NaN are false, so a guard written as high <= low would let it pass; one
    // written as !(high > low) gives the low bound.
    EXPECT_EQ(random.Range(0.0f, NAN), 0.0f);
}

struct RangeCase {
    int low;
    int high;
};

class RandomRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, StaysWithinTheBoundsAndReachesBothEnds) {
    const auto [low, high] = GetParam();
    Random random(99);
    const int64_t span = static_cast<int64_t>(high) - low;
    bool sawLow = false;
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        const int value = random.Range(low, high);
        ASSERT_GE(value, low);
        ASSERT_LT(value, high);
        sawLow = sawLow || value == low;
        sawTop = sawTop || value == high - 1;
    }
    // The widest span held to this is 99, where 20000 draws hit a given value about 200 times;
    // spans near 2^31 or 2^32 cannot be expected to show their ends.
    if (span <= 100) {
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, RandomRangeTest,
                         testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{0, 6}, RangeCase{-3, 3},
                                         RangeCase{-100, -1}, RangeCase{INT_MIN, INT_MAX},
                                         RangeCase{INT_MAX - 1, INT_MAX}, RangeCase{INT_MIN, INT_MIN + 2},
                                         RangeCase{0, INT_MAX}));

TEST(RandomTest, EveryDieFaceComesUpAboutEquallyOften) {
    Random random(2024);
    std::array<int, 6> counts{};
    constexpr int Draws = 60000;
    for (int i = 0; i < Draws; ++i) {
        ++counts[static_cast<size_t>(random.Range(0, 6))];
    }
    double chiSquare = 0;
    for (const int count : counts) {
        EXPECT_GT(count, 0);
        const double expected = Draws / 6.0;
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    // 5 degrees of freedom: above 20.5 happens by chance once in a thousand seeds.
    EXPECT_LT(chiSquare, 20.5);
}

// With a span of 3 * 2^30 a mapping that skips the rejection step gives every third result
// twice the weight of the others; a modulo mapping favours the first third.
TEST(RandomTest, WideSpansAreNotBiased) {
    Random random(5);
    std::array<int, 3> byResidue{};
    std::array<int, 3> byThird{};
    constexpr int Draws = 30000;
    const int64_t span = int64_t{3} << 30;
    for (int i = 0; i < Draws; ++i) {
        // The offset runs up to 3221225471, past INT_MAX, so the value is widened before INT_MIN
        // is taken away.
        const int64_t offset = static_cast<int64_t>(random.Range(INT_MIN, 1 << 30)) - INT_MIN;
        ASSERT_LT(offset, span);
        ++byResidue[static_cast<size_t>(offset % 3)];
        ++byThird[static_cast<size_t>(offset / (span / 3))];
    }
    for (size_t k = 0; k < 3; ++k) {
        // Allows 9000 to 11000 around 10000. A doubled weight would put about 15000 in one bucket
        // and 7500 in the other two.
        EXPECT_NEAR(byResidue[k], Draws / 3, Draws / 30) << "residue " << k;
        EXPECT_NEAR(byThird[k], Draws / 3, Draws / 30) << "third " << k;
    }
}

TEST(RandomTest, ValueIsTheTop24BitsOfADrawAndStaysBelowOne) {
    Random values(11);
    Random words(11);
    for (int i = 0; i < 10000; ++i) {
        const float value = values.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        // Both sources advance one word per step. A float holds 24 bits exactly, so the largest
        // result is 16777215 / 16777216; dividing a full 32-bit word could round up to 1.
        EXPECT_EQ(value, static_cast<float>(words.NextU32() >> 8) / 16777216.0f);
    }
}

TEST(RandomTest, FloatRangeStaysBelowTheUpperBoundEvenWhenRoundingWouldReachIt) {
    Random random(17);
    // Near 1e7 floats lie 1 apart, so low + 2 * 0.9 rounds to the excluded bound. From -3e38 to
    // 3e38 the width 6e38 is itself beyond the largest float.
    const std::array<std::pair<float, float>, 4> cases{
        {{-1.0f, 1.0f}, {10.0f, 10.5f}, {1e7f, 1e7f + 2.0f}, {-3e38f, 3e38f}}};
    for (const auto& [low, high] : cases) {
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(low, high);
            ASSERT_GE(value, low);
            ASSERT_LT(value, high);
        }
    }
}

TEST(RandomTest, SeedingTheGameSourceRestartsItsSequence) {
    Runtime runtime;
    Random::SeedGame(77);
    const uint32_t first = Random::Game().NextU32();
    const uint32_t second = Random::Game().NextU32();
    Random reference(77);
    EXPECT_EQ(first, reference.NextU32());
    EXPECT_EQ(second, reference.NextU32());
    Random::SeedGame(77);
    EXPECT_EQ(Random::Game().NextU32(), first);
    Random::SeedGame(Random::DefaultGameSeed);
    // Ties DefaultGameSeed to the numbers of seed 1; comparing with Random(DefaultGameSeed) would
    // let the constant change unnoticed.
    EXPECT_EQ(Random::Game().NextU32(), Random(1).NextU32());
}

TEST(RandomTest, EachRunStartsFromTheDefaultSeed) {
    {
        // Leaves the shared source on seed 77 and one draw in, so the check below needs the end of
        // this run or the start of the next to reseed it.
        Runtime first;
        Random::SeedGame(77);
        (void)Random::Game().NextU32();
    }
    Runtime second;
    EXPECT_EQ(Random::Game().NextU32(), Random(Random::DefaultGameSeed).NextU32());
}

} // namespace
} // namespace Lumora::Engine
