#include "game/common/level/internal/cell_reach.h"

#include "game/common/tiles/tile_templates.h"

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

bool StaysForGood(const LevelTile& cell, bool levelHasWater) {
    if (cell.Kind() != LevelTileKind::SpecialBlock) {
        return false;
    }
    const SpecialBlockType type = static_cast<const SpecialBlockTile&>(cell).type;
    if (TileTemplates::SpecialBlockIsDestructable(type)) {
        return false;
    }
    // Water reaching a sprout turns it into a flower, which is collected and leaves its cell to gravity.
    return !(type == SpecialBlockType::PotSprout && levelHasWater);
}

// Candies, special candies and collectables fall; blocks do not.
bool StartsWithFallingTile(const LevelTile& cell) {
    const LevelTileKind kind = cell.Kind();
    return kind == LevelTileKind::Candy || kind == LevelTileKind::SpecialCandy ||
           kind == LevelTileKind::Collectable;
}

} // namespace

CellReach FindCellReach(const Level& level) {
    const auto cells = level.tiles.size();
    CellReach reach;
    reach.blockedForGood.assign(cells, false);
    reach.closedBy.assign(cells, -1);
    reach.canHoldTile.assign(cells, false);
    const bool levelHasWater = std::any_of(level.tiles.begin(), level.tiles.end(), [](const auto& cell) {
        return cell && cell->elementType == ElementType::Water;
    });
    for (int x = 0; x < level.width; ++x) {
        int closedBy = -1;
        // A tile of the start above, in the part of the column closed off by `closedBy`.
        bool fallingTileAbove = false;
        for (int y = 0; y < level.height; ++y) {
            const int index = x + y * level.width;
            const LevelTile& cell = *level.tiles[static_cast<std::size_t>(index)];
            if (cell.IsHole()) {
                continue;
            }
            if (StaysForGood(cell, levelHasWater)) {
                reach.blockedForGood[static_cast<std::size_t>(index)] = true;
                reach.canHoldTile[static_cast<std::size_t>(index)] = true;
                closedBy = index;
                fallingTileAbove = false;
                continue;
            }
            const bool startsWithTile = cell.Kind() != LevelTileKind::Plain;
            reach.closedBy[static_cast<std::size_t>(index)] = closedBy;
            reach.canHoldTile[static_cast<std::size_t>(index)] =
                closedBy < 0 || startsWithTile || fallingTileAbove;
            fallingTileAbove = fallingTileAbove || StartsWithFallingTile(cell);
        }
    }
    return reach;
}

} // namespace Lumora::Game::Common
