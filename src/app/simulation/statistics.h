#pragma once

#include <cstddef>
#include <vector>

namespace Lumora::App::Simulation {

struct Interval {
    double low = 0.0;
    double high = 1.0;
};

// The 95% Wilson score interval of a share of successes. It stays inside [0, 1] and is not empty at
// 0 or n successes, where the normal approximation collapses to a point. No trials: [0, 1].
Interval WilsonInterval(std::size_t successes, std::size_t trials);

struct Quartiles {
    double q1 = 0.0;
    double median = 0.0;
    double q3 = 0.0;
};

// Linear interpolation between order statistics (position (n - 1) p of the sorted values, the default
// of R and NumPy), so that results agree with a designer's spreadsheet or notebook. Expects values.
Quartiles QuartilesOf(std::vector<double> values);

double MeanOf(const std::vector<double>& values);

// Rounded to six decimals: the figures are read by people and compared byte for byte between runs,
// and the digits beyond say nothing about a level.
double Rounded(double value);

} // namespace Lumora::App::Simulation
