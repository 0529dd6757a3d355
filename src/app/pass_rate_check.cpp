/*
 * Checks a level's difficulty by play: the greedy player's games give a pass rate with a
 * confidence interval, which is held against an expected band. The band is parsed twice, once as
 * the option is read, so that a bad one is a usage error, and again in CheckPassRate for its
 * numbers. The band is in percent, while the computed figures are shares from 0 to 1.
 */
#include "app/pass_rate_check.h"

#include "app/simulation/game_runner.h"
#include "app/simulation/level_figures.h"
#include "engine/json_limits.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <variant>

namespace Lumora::App {

namespace Sim = Simulation;

namespace {

// The whole text must be one plain number: "40%" fails because from_chars stops before the percent
// sign, and "inf" is parsed but is not finite. On false, `value` may already have been
// overwritten.
bool ReadPercent(std::string_view text, double& value) {
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string Percent(double share) {
    return fmt::format("{:.1f}%", 100.0 * share);
}

} // namespace

PassBand ParsePassBand(std::string_view text) {
    const auto dots = text.find("..");
    PassBand band;
    if (dots == std::string_view::npos || !ReadPercent(text.substr(0, dots), band.low) ||
        !ReadPercent(text.substr(dots + 2), band.high)) {
        throw std::invalid_argument("expected pass rate " + Engine::QuoteForMessage(text) +
                                    " is not LOW..HIGH in percent, such as 40..80");
    }
    // ReadPercent refuses signs, so LOW cannot be negative and needs no test of its own.
    if (band.low > band.high || band.high > 100.0) {
        throw std::invalid_argument("expected pass rate " + Engine::QuoteForMessage(text) +
                                    ": LOW and HIGH must be 0 to 100 and LOW at most HIGH");
    }
    return band;
}

void AddPassRateOptions(CLI::App& check, PassRateCheckOptions& options) {
    CLI::Option* simulate =
        check
            .add_option("--simulate", options.games, "Also play N games of each level with the greedy player")
            ->check(CLI::Range(1, 1000000));
    CLI::Option* expect = check.add_option(
        "--expect", options.expect,
        "The pass rate expected, LOW..HIGH percent: the check fails when its interval lies wholly outside");
    simulate->needs(expect);
    expect->needs(simulate);
    // CLI11 takes an empty string as acceptance and other text as the error to show.
    expect->check([](const std::string& text) {
        try {
            (void)ParsePassBand(text);
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string();
    });
}

bool CheckPassRate(const std::string& file, const PassRateCheckOptions& options, std::ostream& out) {
    if (options.games <= 0) {
        return true;
    }
    const PassBand band = ParsePassBand(options.expect);
    auto read = Sim::ReadSimulatedLevel(file);
    const auto* level = std::get_if<Sim::SimulatedLevel>(&read);
    if (level == nullptr) {
        // The reader's messages are printed by the check itself.
        return false;
    }
    const Sim::GamePlan plan;
    // One level goes in, so front() is its result below.
    const auto games =
        Sim::PlayLevelGames({*level}, plan, options.games, Sim::Shard{}, Sim::MachineThreads());
    if (!games.front().errors.empty()) {
        for (const std::string& error : games.front().errors) {
            out << file << ": " << error << '\n';
        }
        return false;
    }
    const Sim::Figures figures = Sim::ComputeFigures(games.front().records);
    // With a band of 40..80, an interval of 0.30..0.38 is outside because 38 < 40, while
    // 0.35..0.42 overlaps and passes. An interval that just touches an edge passes as well.
    const bool outside =
        100.0 * figures.passInterval.high < band.low || 100.0 * figures.passInterval.low > band.high;
    out << fmt::format(
        "{}: {}greedy pass rate {} (95% interval {}..{}) over {} games, expected {:g}..{:g}%{}\n", file,
        outside ? "error: " : "", Percent(figures.passRate), Percent(figures.passInterval.low),
        Percent(figures.passInterval.high), figures.games, band.low, band.high,
        outside ? ": the interval lies wholly outside" : "");
    return !outside;
}

} // namespace Lumora::App
