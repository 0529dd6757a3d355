/*
 * Writes a simulation as CSV, recomputing each level's figures from its records. The header and
 * the rows are built apart, so their columns must be kept in step by hand: the fixed columns
 * first, then four for each entry of BestShares.
 */
#include "app/simulation/simulation_csv.h"

#include "app/simulation/best_games.h"
#include "app/simulation/level_figures.h"

#include <fmt/format.h>

namespace Lumora::App::Simulation {

namespace {

// A field with a comma, quote or line break is quoted, its quotes doubled.
std::string Field(const std::string& text) {
    // Text without these characters passes unchanged; a"b becomes "a""b" with its outer quotes.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string Number(double value) {
    // The default format gives the shortest text that reads back as the same double, so no
    // precision is lost.
    return fmt::format("{}", value);
}

std::string SpreadFields(const std::optional<Spread>& spread) {
    if (!spread) {
        // Three commas make four empty fields, as many as a present spread fills, so the later
        // columns stay in place.
        return ",,,";
    }
    return fmt::format("{},{},{},{}", Number(spread->mean), Number(spread->quartiles.q1),
                       Number(spread->quartiles.median), Number(spread->quartiles.q3));
}

} // namespace

std::string WriteSimulationCsv(const SimulationRun& run) {
    std::string csv = "level,id,limit_type,limit,games,wins,pass_rate,pass_ci_low,pass_ci_high,"
                      "left_mean,left_q1,left_median,left_q3,score_mean,score_q1,score_median,score_q3,"
                      "stars_mean,stars_0,stars_1,stars_2,stars_3,moves_mean,cascades_per_move,"
                      "special_candies_per_move,regenerated,stuck";
    // The share is part of the column name, so a share of 10 gives best10_games and its three
    // companions.
    for (const int share : BestShares) {
        csv += fmt::format(",best{0}_games,best{0}_pass_rate,best{0}_left_mean,best{0}_score_mean", share);
    }
    csv += '\n';
    for (const LevelResult& level : run.levels) {
        const LevelFigures figures = ComputeLevelFigures(level.records);
        const Figures& all = figures.all;
        // These 21 placeholders fill the 27 fixed columns, because each of the two spreads expands
        // to four fields.
        csv += fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}",
                           Field(level.level.name), level.level.id, level.level.limitType, level.level.limit,
                           all.games, all.wins, Number(all.passRate), Number(all.passInterval.low),
                           Number(all.passInterval.high), SpreadFields(all.left), SpreadFields(all.score),
                           Number(all.meanStars), all.stars[0], all.stars[1], all.stars[2], all.stars[3],
                           Number(all.meanMoves), Number(all.cascadesPerMove),
                           Number(all.specialCandiesPerMove), Number(all.regenerated), Number(all.stuck));
        for (const Figures& best : figures.best) {
            // The leading comma continues the row. The groups follow the order of figures.best,
            // which has to match that of BestShares in the header. A missing mean leaves its field
            // empty but keeps the comma.
            csv += fmt::format(",{},{},{},{}", best.games, Number(best.passRate),
                               best.left ? Number(best.left->mean) : "",
                               best.score ? Number(best.score->mean) : "");
        }
        csv += '\n';
    }
    return csv;
}

} // namespace Lumora::App::Simulation
