#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace Lumora::App {

struct PassRateCheckOptions {
    // Greedy games a level; 0 when not asked.
    int games = 0;
    // "LOW..HIGH" in percent.
    std::string expect;
};

// The band of pass rates a designer expects, in percent.
struct PassBand {
    double low = 0.0;
    double high = 100.0;
};

// "LOW..HIGH", 0 <= LOW <= HIGH <= 100; throws std::invalid_argument saying what is wrong.
PassBand ParsePassBand(std::string_view text);

// `--simulate N --expect LOW..HIGH` of `lumora check`; each needs the other.
void AddPassRateOptions(CLI::App& check, PassRateCheckOptions& options);

// For a level file that reads cleanly, when asked: plays the games with the greedy player as
// `lumora simulate` does (its defaults: seed 1, 1.5 s to think, the machine's cores) and prints the
// pass rate with its 95% interval. False when the interval lies wholly outside the band.
bool CheckPassRate(const std::string& file, const PassRateCheckOptions& options, std::ostream& out);

} // namespace Lumora::App
