/*
 * Checks a level against the limits that play depends on and collects a message for every fault
 * instead of stopping at the first, so one pass shows an author all of them. The checks run from
 * the board's size through limits, scores, cells and goals to the colours. Later checks still run
 * after earlier ones fail, so each guards itself against null entries and unusable sizes. An empty
 * result means the level is accepted.
 */
#include "game/common/level/internal/level_validation.h"

#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumora::Game::Common {

std::string CellName(std::size_t index, int width) {
    // This also keeps a width of 0 out of the division below. With a width of 8, index 17 becomes
    // "cell (1, 2)"; with a width of 0 it becomes "tiles[17]".
    if (width < 1 || width > MaxLevelSide) {
        return fmt::format("tiles[{}]", index);
    }
    const auto side = static_cast<std::size_t>(width);
    return fmt::format("cell ({}, {})", index % side, index / side);
}

std::vector<std::string> ValidateLevel(const Level& level) {
    std::vector<std::string> messages;
    const bool widthFits = level.width >= 1 && level.width <= MaxLevelSide;
    const bool heightFits = level.height >= 1 && level.height <= MaxLevelSide;
    if (!widthFits) {
        messages.push_back(fmt::format("Level width {} is not between 1 and {}", level.width, MaxLevelSide));
    }
    if (!heightFits) {
        messages.push_back(
            fmt::format("Level height {} is not between 1 and {}", level.height, MaxLevelSide));
    }
    // The product is only worth comparing when both sides are in range: a negative side would turn
    // into a huge unsigned number. In range it is at most 64 x 64 = 4096.
    if (widthFits && heightFits) {
        const auto cells = static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height);
        if (level.tiles.size() != cells) {
            messages.push_back(fmt::format("Level has {} tiles, but width {} x height {} needs exactly {}",
                                           level.tiles.size(), level.width, level.height, cells));
        }
    }

    // A limit below one never runs out: a timed level counts down past it and never ends.
    if (level.limit < 1) {
        messages.push_back(fmt::format("Level limit {} is not at least 1", level.limit));
    }
    // Zero is accepted. The field is generic so that both plain literals and the formatted goal
    // names below can be passed.
    const auto refuseNegative = [&messages](const auto& field, std::int32_t value) {
        if (value < 0) {
            messages.push_back(fmt::format("Level {} {} is negative", field, value));
        }
    };
    refuseNegative("score1", level.score1);
    refuseNegative("score2", level.score2);
    refuseNegative("score3", level.score3);
    refuseNegative("collectableChance", level.collectableChance);

    for (std::size_t i = 0; i < level.tiles.size(); ++i) {
        const auto& tile = level.tiles[i];
        if (!tile) {
            messages.push_back(fmt::format("Level tiles[{}] is null; every cell needs an entry", i));
            // The layer check below dereferences the tile, so a null entry has to be skipped here.
            continue;
        }
        if (tile->Layer < 0 || tile->Layer > MaxLevelLayer) {
            messages.push_back(fmt::format("Level {} has Layer {}; layers run from 0 to {}",
                                           CellName(i, level.width), tile->Layer, MaxLevelLayer));
        }
    }

    for (std::size_t i = 0; i < level.goals.size(); ++i) {
        const Goal* goal = level.goals[i].get();
        if (goal == nullptr) {
            messages.push_back(fmt::format("Level goals[{}] is null", i));
            continue;
        }
        // A goal of a negative number is met before play starts. The number is the score of a score
        // goal and the amount of every other goal that counts (a destroy-all goal counts nothing).
        const std::string_view field =
            dynamic_cast<const ReachScoreGoal*>(goal) != nullptr ? "score" : "amount";
        refuseNegative(fmt::format("goals[{}] {}", i, field), goal->GoalAmount());
    }

    // Repeats count once, in order of first appearance: red, red, blue gives 2 distinct colours,
    // which is below the minimum of 3.
    std::vector<CandyColor> distinct;
    for (const auto color : level.availableColors) {
        if (std::find(distinct.begin(), distinct.end(), color) == distinct.end()) {
            distinct.push_back(color);
        }
    }
    if (distinct.size() < static_cast<std::size_t>(MinAvailableColors)) {
        std::string names;
        for (const auto color : distinct) {
            if (!names.empty()) {
                names += ", ";
            }
            names += EnumName(color);
        }
        messages.push_back(
            fmt::format("Level availableColors holds {} distinct colours{}; random candies need "
                        "at least {}",
                        distinct.size(), names.empty() ? std::string() : fmt::format(" ({})", names),
                        MinAvailableColors));
    }
    return messages;
}

} // namespace Lumora::Game::Common
