#include "engine/game_object.h"
#include "engine/random.h"
#include "game/common/board/game_board.h"
#include "game/common/level/level_tile.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <algorithm>

namespace Lumora::Game::Common {

bool GameBoard::CreateSpecialCandyForMatchIfPossible(const Match& match, bool isPlayerMatch) {
    const std::size_t size = match.tiles.size();
    if (size >= 5) {
        if (match.type == MatchType::TShaped || match.type == MatchType::LShaped) {
            ExecuteForRelevantTileInMatch(match, isPlayerMatch, [this](int x, int y, CandyColor color) {
                return CreateWrappedTile(x, y, color);
            });
        } else {
            ExecuteForRelevantTileInMatch(match, isPlayerMatch,
                                          [this](int x, int y, CandyColor) { return CreateColorBomb(x, y); });
        }
        return true;
    }
    if (size == 4) {
        // The stripe follows the player's latest swap, not the line: the direction is never reset, so
        // cascades keep the direction of the move that started them.
        if (swapDirection == SwapDirection::Vertical) {
            ExecuteForRelevantTileInMatch(match, isPlayerMatch, [this](int x, int y, CandyColor color) {
                return CreateVerticalStripedTile(x, y, color);
            });
        } else {
            ExecuteForRelevantTileInMatch(match, isPlayerMatch, [this](int x, int y, CandyColor color) {
                return CreateHorizontalStripedTile(x, y, color);
            });
        }
        return true;
    }
    return false;
}

GameBoard::GameObject* GameBoard::ExecuteForRelevantTileInMatch(const Match& match, bool isPlayerMatch,
                                                                const CreationOperation& fn) {
    if (!level || !fn) {
        return nullptr;
    }
    int x = 0;
    int y = 0;
    CandyColor color = CandyColor::Blue;
    if (isPlayerMatch) {
        // The match was found while the swapped tiles stood on the board, and its tiles have exploded
        // since: it is compared with the objects the swap took, not with what they are now.
        if (lastSelectedTile.TakenOf() != nullptr && match.Contains(lastSelectedTile.TakenOf())) {
            x = lastSelectedTileX;
            y = lastSelectedTileY;
            color = lastSelectedCandyColor;
        } else if (lastOtherSelectedTile.TakenOf() != nullptr &&
                   match.Contains(lastOtherSelectedTile.TakenOf())) {
            x = lastOtherSelectedTileX;
            y = lastOtherSelectedTileY;
            color = lastOtherSelectedCandyColor;
        } else {
            return nullptr;
        }
    } else {
        if (match.tiles.empty()) {
            return nullptr;
        }
        const int drawn = Engine::Random::Game().Range(0, static_cast<int>(match.tiles.size()));
        GameObject* tile = match.tiles[static_cast<std::size_t>(drawn)];
        // The drawn tile has exploded already: only the cell and colour it recorded are used.
        const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
        const Candy* candy = component != nullptr ? component->AsCandy() : nullptr;
        if (candy == nullptr) {
            return nullptr;
        }
        const int index = GetIndexForTile(component);
        x = index % level->width;
        y = index / level->width;
        color = candy->color;
    }
    if (x < 0 || y < 0 || x >= level->width || y >= level->height) {
        return nullptr;
    }
    // Two matches of one pass can lead to the same cell (crossing lines of five, two T shapes sharing
    // the swapped candy): the first one's special candy stays, the later match makes none rather than
    // orphan it.
    if (GetTile(x, y) != nullptr) {
        return nullptr;
    }
    const LevelTile* cell = level->tiles[static_cast<std::size_t>(x + y * level->width)].get();
    if (cell != nullptr && cell->IsHole()) {
        return nullptr;
    }
    GameObject* made = fn(x, y, color);
    if (made != nullptr) {
        ++specialCandiesMadeByMatches;
    }
    return made;
}

} // namespace Lumora::Game::Common
