/*
 * Turns the closed-off cells recorded by the reach pass into readable warnings. The indices in
 * closedBy are grouped by the block they name, and each group becomes one message appended to the
 * caller's list. The level and the reach must describe the same tiles, since indices from one look
 * up cells in the other.
 */
#include "game/common/level/internal/level_lint.h"
#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <map>

namespace Lumora::Game::Common {

namespace {

// Undoes x + y * width: index 17 in a level 8 wide gives (1, 2).
std::string Position(int index, int width) {
    return fmt::format("({}, {})", index % width, index / width);
}

// Needs at least one cell. Three cells read "cells (0, 1), (0, 2) and (0, 3) are".
std::string ListOfCells(const std::vector<int>& cells, int width) {
    if (cells.size() == 1) {
        return "cell " + Position(cells.front(), width) + " is";
    }
    std::string list = "cells ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            list += i + 1 == cells.size() ? " and " : ", ";
        }
        list += Position(cells[i], width);
    }
    return list + " are";
}

} // namespace

void WarnClosedOffCells(const Level& level, const CellReach& reach, std::vector<std::string>& warnings) {
    // By block, in the order of the blocks' cells: each block closes off the part of its column below it.
    std::map<int, std::vector<int>> closedOff;
    for (std::size_t i = 0; i < reach.closedBy.size(); ++i) {
        if (reach.closedBy[i] >= 0) {
            closedOff[reach.closedBy[i]].push_back(static_cast<int>(i));
        }
    }
    for (const auto& [block, cells] : closedOff) {
        // The cast holds because closedBy only names cells that FindCellReach found to be special
        // blocks.
        const auto type =
            static_cast<const SpecialBlockTile&>(*level.tiles[static_cast<std::size_t>(block)]).type;
        const char* why =
            type == SpecialBlockType::PotSprout ? " (no water in the level makes it flower)" : "";
        warnings.push_back(fmt::format("{} closed off from every spawn by the {} block at {}{}: no new tile "
                                       "can ever reach {}",
                                       ListOfCells(cells, level.width), EnumName(type),
                                       Position(block, level.width), why, cells.size() == 1 ? "it" : "them"));
    }
}

} // namespace Lumora::Game::Common
