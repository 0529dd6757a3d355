/*
 * Prints a run for reading in a terminal: a line of settings, a table with one row per level, and
 * a second table for the best shares. Figures are computed once in the first table and reused in
 * the second, matched to the levels by position. The column widths are repeated in the header and
 * row formats, so a change to one needs the same change in the other. Levels in run.failed are not
 * printed.
 */
#include "app/simulation/simulation_table.h"

#include "app/simulation/best_games.h"
#include "app/simulation/level_figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace Lumora::App::Simulation {

namespace {

std::string Percent(double share) {
    // Takes a fraction: 0.256 prints as 25.6%.
    return fmt::format("{:.1f}%", 100.0 * share);
}

// Gives the mean and then the three quartiles, such as 7.5 (5/7/10), or a dash when there is no
// value. The g format drops trailing zeros.
std::string Left(const Figures& figures) {
    if (!figures.left) {
        return "-";
    }
    const Quartiles& q = figures.left->quartiles;
    return fmt::format("{:.1f} ({:g}/{:g}/{:g})", figures.left->mean, q.q1, q.median, q.q3);
}

} // namespace

void PrintSimulationTable(const SimulationRun& run, std::ostream& out) {
    // Five is the length of the heading "level", so the column fits its heading even when all
    // names are shorter.
    std::size_t nameWidth = 5;
    for (const LevelResult& level : run.levels) {
        nameWidth = std::max(nameWidth, level.level.name.size());
    }
    const GamePlan& plan = run.settings.plan;
    out << fmt::format("{} player, seed {}, {:g} s to think, {} games a level{}\n", plan.player, plan.seed,
                       plan.thinkSeconds, run.settings.gamesPerLevel,
                       run.settings.shard ? fmt::format(", shard {}/{}", run.settings.shard->index,
                                                        run.settings.shard->count)
                                          : "");
    out << fmt::format("{:<{}}  {:>5} {:>5} {:>6}  {:<13}  {:<25} {:>8} {:>5} {:>7} {:>7} {:>6} {:>6}\n",
                       "level", nameWidth, "games", "wins", "pass", "95% interval",
                       "left at a win (q1/med/q3)", "score", "stars", "casc/mv", "specials/mv", "regen",
                       "stuck");
    std::vector<LevelFigures> figures;
    for (const LevelResult& level : run.levels) {
        figures.push_back(ComputeLevelFigures(level.records));
        // This reference points into the vector and is used only until the next push_back, which
        // may move the elements.
        const Figures& all = figures.back().all;
        // Limits of type "Time" count seconds; other limits are shown without a unit.
        const std::string unit = level.level.limitType == "Time" ? " s" : "";
        out << fmt::format(
            "{:<{}}  {:>5} {:>5} {:>6}  {:<13}  {:<25} {:>8.0f} {:>5.2f} {:>7.2f} {:>7.2f} {:>6} {:>6}\n",
            level.level.name, nameWidth, all.games, all.wins, Percent(all.passRate),
            Percent(all.passInterval.low) + ".." + Percent(all.passInterval.high), Left(all) + unit,
            all.score ? all.score->mean : 0.0, all.meanStars, all.cascadesPerMove, all.specialCandiesPerMove,
            Percent(all.regenerated), Percent(all.stuck));
    }
    // Without levels the output ends after the first header.
    if (run.levels.empty()) {
        return;
    }
    out << fmt::format("\nbest games (ranked by won, then left, then score): pass rate and mean left\n");
    out << fmt::format("{:<{}} ", "level", nameWidth);
    for (const int share : BestShares) {
        // Formatted in two steps so that the finished text, percent sign included, is padded as a
        // whole to 20 characters.
        out << fmt::format(" {:>20}", fmt::format("best {}%", share));
    }
    out << '\n';
    for (std::size_t i = 0; i < run.levels.size(); ++i) {
        out << fmt::format("{:<{}} ", run.levels[i].level.name, nameWidth);
        // The cells follow figures.best and the headings follow BestShares, so the two must share
        // one order.
        for (const Figures& best : figures[i].best) {
            out << fmt::format(" {:>20}",
                               fmt::format("{} {}", Percent(best.passRate),
                                           best.left ? fmt::format("{:.1f}", best.left->mean) : "-"));
        }
        out << '\n';
    }
}

} // namespace Lumora::App::Simulation
