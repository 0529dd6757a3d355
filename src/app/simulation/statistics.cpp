/*
 * Turns counts and samples into summary figures, keeping no state between calls. QuartilesOf sorts
 * its own copy and reads it through Quantile, and nothing here calls Rounded, so the other results
 * leave at full precision.
 */
#include "app/simulation/statistics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::App::Simulation {

namespace {

// The two-sided 95% quantile of the standard normal distribution.
constexpr double Z95 = 1.959963984540054;

// Needs sorted, non-empty input, since size() - 1 would wrap around on an empty one. With four
// values and p = 0.25 the position is 0.75: three quarters of the way from the first value to the
// second.
double Quantile(const std::vector<double>& sorted, double p) {
    const double position = static_cast<double>(sorted.size() - 1) * p;
    const auto below = static_cast<std::size_t>(std::floor(position));
    // With a single value, below + 1 would run past the end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

} // namespace

Interval WilsonInterval(std::size_t successes, std::size_t trials) {
    if (trials == 0) {
        return {0.0, 1.0};
    }
    const auto n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = Z95 * Z95;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = Z95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / denominator;
    // Floating-point error can carry a bound slightly outside [0, 1].
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Quartiles QuartilesOf(std::vector<double> values) {
    if (values.empty()) {
        throw std::invalid_argument("quartiles of no values");
    }
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75)};
}

double MeanOf(const std::vector<double>& values) {
    if (values.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

double Rounded(double value) {
    return std::round(value * 1e6) / 1e6;
}

} // namespace Lumora::App::Simulation
