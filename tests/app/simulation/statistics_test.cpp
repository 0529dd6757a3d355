// The interval and quartiles every figure of a simulation rests on, against published values.

#include "app/simulation/statistics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Lumora::App::Simulation {
namespace {

struct WilsonCase {
    std::size_t successes;
    std::size_t trials;
    double low;
    double high;
};

// Newcombe (1998), "Two-sided confidence intervals for the single proportion", the score method
// without continuity correction, given to four decimals; 5/10 from the same formula's textbook example.
TEST(WilsonIntervalTest, MatchesThePublishedIntervals) {
    const std::vector<WilsonCase> cases = {
        {81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0, 0.1611},
        {1, 29, 0.0061, 0.1718},   {5, 10, 0.2366, 0.7634},
    };
    for (const WilsonCase& c : cases) {
        const Interval interval = WilsonInterval(c.successes, c.trials);
        EXPECT_NEAR(interval.low, c.low, 5e-5) << c.successes << "/" << c.trials;
        EXPECT_NEAR(interval.high, c.high, 5e-5) << c.successes << "/" << c.trials;
    }
}

TEST(WilsonIntervalTest, StaysOpenAtAllOrNothingAndIsWholeWithoutTrials) {
    // Where the normal approximation collapses to a point, a level won 10 times in 10 is not proven
    // certain.
    const Interval all = WilsonInterval(10, 10);
    EXPECT_DOUBLE_EQ(all.high, 1.0);
    EXPECT_NEAR(all.low, 0.7225, 5e-5);
    const Interval none = WilsonInterval(0, 0);
    EXPECT_DOUBLE_EQ(none.low, 0.0);
    EXPECT_DOUBLE_EQ(none.high, 1.0);
}

TEST(QuartilesTest, InterpolateBetweenOrderStatisticsAsRAndNumPyDo) {
    struct Case {
        std::vector<double> values;
        double q1, median, q3;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 4}, 1.75, 2.5, 3.25},
        {{1, 2, 3, 4, 5}, 2, 3, 4},
        // Unsorted input is sorted first.
        {{9, 1, 5}, 3, 5, 7},
        {{7}, 7, 7, 7},
        {{0, 0, 0, 10}, 0, 0, 2.5},
    };
    for (const Case& c : cases) {
        const Quartiles q = QuartilesOf(c.values);
        EXPECT_DOUBLE_EQ(q.q1, c.q1);
        EXPECT_DOUBLE_EQ(q.median, c.median);
        EXPECT_DOUBLE_EQ(q.q3, c.q3);
    }
    EXPECT_THROW(QuartilesOf({}), std::invalid_argument);
}

} // namespace
} // namespace Lumora::App::Simulation
