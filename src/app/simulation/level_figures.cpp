/*
 * Turns the records of a level's games into its figures. ComputeLevelFigures runs ComputeFigures
 * once over all games and once for each share of best games. ComputeFigures gathers sums and lists
 * in one pass, then derives means, quartiles and shares, rounding each as it is stored.
 */
#include "app/simulation/level_figures.h"

#include "app/simulation/best_games.h"

#include <algorithm>

namespace Lumora::App::Simulation {

namespace {

Spread SpreadOf(const std::vector<double>& values) {
    const Quartiles quartiles = QuartilesOf(values);
    return {Rounded(MeanOf(values)),
            {Rounded(quartiles.q1), Rounded(quartiles.median), Rounded(quartiles.q3)}};
}

// Without any games or moves the share is 0 rather than a division by zero.
double Share(long part, long whole) {
    return whole == 0 ? 0.0 : Rounded(static_cast<double>(part) / static_cast<double>(whole));
}

} // namespace

Figures ComputeFigures(std::vector<GameRecord> records) {
    // Floating-point sums can depend on the order of their terms, so the records are put in index
    // order first. The parameter is a copy, and the caller's order stays as it was.
    std::sort(records.begin(), records.end(),
              [](const GameRecord& a, const GameRecord& b) { return a.index < b.index; });
    Figures figures;
    figures.games = static_cast<int>(records.size());
    std::vector<double> left;
    std::vector<double> scores;
    std::vector<double> stars;
    std::vector<double> moves;
    long allMoves = 0;
    long cascades = 0;
    long specialCandies = 0;
    long regenerated = 0;
    long stuck = 0;
    for (const GameRecord& record : records) {
        // Only wins enter `left`, so its spread can be absent while the score has one.
        if (record.won) {
            ++figures.wins;
            left.push_back(record.left);
        }
        scores.push_back(record.score);
        stars.push_back(record.stars);
        moves.push_back(record.moves);
        // The clamp keeps the index inside the array whatever number the record holds.
        ++figures.stars[static_cast<std::size_t>(std::clamp(record.stars, 0, 3))];
        allMoves += record.moves;
        cascades += record.cascades;
        specialCandies += record.specialCandies;
        regenerated += record.regenerated ? 1 : 0;
        stuck += record.stuck ? 1 : 0;
    }
    figures.passRate = Share(figures.wins, figures.games);
    const Interval interval =
        WilsonInterval(static_cast<std::size_t>(figures.wins), static_cast<std::size_t>(figures.games));
    figures.passInterval = {Rounded(interval.low), Rounded(interval.high)};
    if (!left.empty()) {
        figures.left = SpreadOf(left);
    }
    if (!scores.empty()) {
        figures.score = SpreadOf(scores);
    }
    figures.meanStars = Rounded(MeanOf(stars));
    figures.meanMoves = Rounded(MeanOf(moves));
    // One division of totals: 5 cascades in 10 moves and 3 in 30 give 8 / 40 = 0.2, where
    // averaging the two games would give 0.3.
    figures.cascadesPerMove = Share(cascades, allMoves);
    figures.specialCandiesPerMove = Share(specialCandies, allMoves);
    figures.regenerated = Share(regenerated, figures.games);
    figures.stuck = Share(stuck, figures.games);
    return figures;
}

LevelFigures ComputeLevelFigures(const std::vector<GameRecord>& records) {
    LevelFigures figures;
    figures.all = ComputeFigures(records);
    for (std::size_t i = 0; i < BestShares.size(); ++i) {
        // best[i] belongs to BestShares[i], so the two arrays must keep the same length and order.
        figures.best[i] = ComputeFigures(BestGames(records, BestShares[i]));
    }
    return figures;
}

} // namespace Lumora::App::Simulation
