/*
 * Gathers readable warnings about a level that loads but holds something pointless or a goal out
 * of reach. FindLevelWarnings hands one list to its checks in a fixed order and the checks here
 * append to it, so the messages come grouped by check. The goal check rests on a count of the
 * candies written into the document, which matters only for a colour that random candies cannot
 * supply.
 */
#include "game/common/level/level_warnings.h"

#include "game/common/level/internal/cell_reach.h"
#include "game/common/level/internal/level_lint.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/tiles/internal/special_candy_decoding.h"
#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Lumora::Game::Common {

namespace {

void WarnElementsOnHoles(const Level& level, std::vector<std::string>& warnings) {
    for (std::size_t i = 0; i < level.tiles.size(); ++i) {
        const auto& tile = level.tiles[i];
        // Entries of tiles may be null, so the pointer is tested before the hole and its element.
        if (tile && tile->IsHole() && tile->elementType != ElementType::None) {
            warnings.push_back(fmt::format("{} is a hole but holds {}, which will never show",
                                           CellName(i, level.width), EnumName(tile->elementType)));
        }
    }
}

void WarnRepeatedColors(const Level& level, std::vector<std::string>& warnings) {
    std::array<int, CandyColorCount> counts{};
    for (const auto color : level.availableColors) {
        // The colour's numeric value is the index, so it must lie in 0 to CandyColorCount - 1.
        // Values 0, 2, 0 give counts[0] = 2 and counts[2] = 1: one message, for colour 0.
        ++counts[static_cast<std::size_t>(color)];
    }
    for (int color = 0; color < CandyColorCount; ++color) {
        if (counts[static_cast<std::size_t>(color)] > 1) {
            warnings.push_back(fmt::format(
                "availableColors lists {} {} times; repeated colours defeat the rule "
                "that keeps random candies from lining up",
                EnumName(static_cast<CandyColor>(color)), counts[static_cast<std::size_t>(color)]));
        }
    }
}

// Candies of a colour that stand in the document itself; random candies take only available colours.
int FixedCandiesOfColor(const Level& level, CandyColor color) {
    int count = 0;
    for (const auto& tile : level.tiles) {
        if (!tile) {
            continue;
        }
        if (tile->Kind() == LevelTileKind::Candy) {
            const auto type = static_cast<const CandyTile&>(*tile).type;
            // RandomCandy is ruled out before the cast because it stands for no fixed colour; for
            // the rest the cast relies on CandyType and CandyColor numbering the colours alike.
            if (type != CandyType::RandomCandy && static_cast<CandyColor>(type) == color) {
                ++count;
            }
        } else if (tile->Kind() == LevelTileKind::SpecialCandy) {
            const auto decoded = DecodeSpecialCandy(static_cast<const SpecialCandyTile&>(*tile).type);
            // A colour bomb is left out whatever colour its decoding carries.
            if (decoded.kind != SpecialCandyKind::ColorBomb && decoded.color == color) {
                ++count;
            }
        }
    }
    return count;
}

void WarnUnreachableGoals(const Level& level, std::vector<std::string>& warnings) {
    for (std::size_t i = 0; i < level.goals.size(); ++i) {
        const Goal* goal = level.goals[i].get();
        // dynamic_cast of a null pointer gives null, so an empty goal entry passes both branches
        // without a message, as does a goal of another type.
        if (const auto* destroyAll = dynamic_cast<const DestroyAllGoal*>(goal)) {
            if (destroyAll->destroyAllType == DestroyAllType::Element &&
                destroyAll->elementType == ElementType::Water) {
                warnings.push_back(fmt::format("goals[{}] ({}) can never be met: nothing removes water", i,
                                               destroyAll->ToString()));
            }
        } else if (const auto* collect = dynamic_cast<const CollectCandyGoal*>(goal)) {
            const auto& colors = level.availableColors;
            if (std::find(colors.begin(), colors.end(), collect->candyType) != colors.end()) {
                continue;
            }
            const int fixed = FixedCandiesOfColor(level, collect->candyType);
            // Equal is enough: for an amount of 5, five fixed candies give no warning and four do.
            if (fixed < collect->amount) {
                warnings.push_back(
                    fmt::format("goals[{}] ({}) can never be met: {} is not in availableColors and "
                                "the level holds only {} fixed {} {}",
                                i, collect->ToString(), EnumName(collect->candyType), fixed,
                                EnumName(collect->candyType), fixed == 1 ? "candy" : "candies"));
            }
        }
    }
}

} // namespace

std::vector<std::string> FindLevelWarnings(const Level& level) {
    std::vector<std::string> warnings;
    WarnElementsOnHoles(level, warnings);
    WarnRepeatedColors(level, warnings);
    WarnUnreachableGoals(level, warnings);
    // Worked out once and shared by the two checks that follow.
    const CellReach reach = FindCellReach(level);
    WarnGoalsBeyondSupply(level, reach, warnings);
    WarnClosedOffCells(level, reach, warnings);
    return warnings;
}

} // namespace Lumora::Game::Common
