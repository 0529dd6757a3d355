/*
 * Turns a small character drawing into a Level in memory, so that a test can state a board without
 * a level document. The rows are walked top to bottom and left to right, and a cell adds one entry
 * to level.tiles, which keeps the list as long as width times height. Two local helpers build the
 * candies and the blocks, and bad input throws std::invalid_argument instead of returning a
 * partial level. Fields other than the size and the tiles keep the defaults of Level.
 */
#pragma once

#include "game/common/level/level.h"
#include "game/common/level/level_tile.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Game::Common::Testing {

// A level drawn as rows of characters, top row first:
//   'c' red candy       '#' hole            '_' plain cell without a tile
//   'w' candy on water  'h' candy on honey  'j' candy on jelly
//   'S' sand            'C' wooden crate    'U' unbreakable block   'B' beach ball
//   '0' no cell at all (a null entry)
inline Level MakeGridLevel(const std::vector<std::string_view>& rows) {
    Level level;
    level.height = static_cast<int>(rows.size());
    // The first row sets the width that the others must match. No rows at all give a 0 by 0 level
    // without tiles, as front() may not be called on an empty vector.
    level.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (const auto row : rows) {
        if (static_cast<int>(row.size()) != level.width) {
            throw std::invalid_argument("every row of a grid level needs the same width");
        }
        for (const char cell : row) {
            std::unique_ptr<LevelTile> tile;
            const auto candyOn = [](ElementType element) {
                auto candy = std::make_unique<CandyTile>();
                candy->type = CandyType::RedCandy;
                candy->elementType = element;
                candy->Layer = 1;
                return candy;
            };
            const auto block = [](SpecialBlockType type) {
                auto made = std::make_unique<SpecialBlockTile>();
                made->type = type;
                return made;
            };
            switch (cell) {
            case 'c':
                tile = candyOn(ElementType::None);
                break;
            case 'w':
                tile = candyOn(ElementType::Water);
                break;
            case 'h':
                tile = candyOn(ElementType::Honey);
                break;
            case 'j':
                tile = candyOn(ElementType::Jelly);
                break;
            case '#':
                tile = std::make_unique<HoleTile>();
                break;
            case '_':
                tile = std::make_unique<LevelTile>();
                break;
            case 'S':
                tile = block(SpecialBlockType::Sand);
                break;
            case 'C':
                tile = block(SpecialBlockType::WoodenCrate);
                break;
            case 'U':
                tile = block(SpecialBlockType::Unbreakable);
                break;
            case 'B': {
                auto collectable = std::make_unique<CollectableTile>();
                collectable->type = CollectableType::BeachBall;
                tile = std::move(collectable);
                break;
            }
            case '0':
                break;
            default:
                throw std::invalid_argument(std::string("unknown grid cell '") + cell + "'");
            }
            // Cell (x, y) ends up at y * width + x: in a level 4 wide, (1, 2) is entry 9. A '0'
            // pushes a null pointer here, because skipping it would shift all the cells after it.
            level.tiles.push_back(std::move(tile));
        }
    }
    return level;
}

} // namespace Lumora::Game::Common::Testing
