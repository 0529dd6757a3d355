#include "engine/game_object.h"
#include "game/common/tiles/candy.h"
#include "game/common/board/game_board.h"
#include "game/common/vocabulary/gameplay_constants.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Lumora::Game::Common {

namespace {

constexpr bool IsPlayerMatchStrategy(HandleStrategy strategy) {
    return HasFlag(strategy, HandleStrategy::IsPlayerMatch);
}

constexpr bool CanExpandSandStrategy(HandleStrategy strategy) {
    return HasFlag(strategy, HandleStrategy::CanExpandSand);
}

} // namespace

bool GameBoard::HandleMatches(HandleStrategy strategy) {
    const std::vector<Match> matches = GetMatchesToSolve();
    if (matches.empty()) {
        return false;
    }
    const bool isPlayerMatch = IsPlayerMatchStrategy(strategy);

    // The blasts of the pass's striped and wrapped candies are asked before anything explodes.
    const std::vector<GameObject*> specialCandies = GetSpecialCandiesFromMatches(matches);
    std::vector<Candy*> blasts;
    blasts.reserve(specialCandies.size());
    for (GameObject* special : specialCandies) {
        Tile* component = special->GetComponent<Tile>();
        if (Candy* candy = component != nullptr ? component->AsCandy() : nullptr) {
            blasts.push_back(candy);
        }
    }

    // Every matched tile's cell, taken now: a tile met again later in the pass (shared by two
    // matches, or already caught in an earlier blast) is then recognised by its cell no longer
    // holding it, even when its object has meanwhile come back from its pool as a new tile.
    std::vector<int> cells;
    std::vector<ProcessedMatch> processed;
    processed.reserve(matches.size());
    for (const Match& match : matches) {
        ProcessedMatch& entry = processed.emplace_back(match);
        for (GameObject* tile : match.tiles) {
            cells.push_back(GetIndexForTile(tile));
        }
        if (blasts.empty()) {
            continue;
        }
        entry.didAnySpecialCandyExplode = true;
        // Only the player's own pass looks for the swapped tiles: later passes hold objects that may
        // have come back from their pools since the swap, and an old swap tile would be found in them.
        if (!isPlayerMatch) {
            continue;
        }
        const auto swapTile = std::find_if(match.tiles.begin(), match.tiles.end(), [this](GameObject* tile) {
            return tile != nullptr && (tile == lastSelectedTile || tile == lastOtherSelectedTile);
        });
        if (swapTile == match.tiles.end()) {
            continue;
        }
        entry.specialCandyExplodedSwapTile = std::any_of(
            blasts.begin(), blasts.end(), [swapTile](Candy* candy) { return candy->Explodes(*swapTile); });
    }

    const auto holds = [this](int index, const GameObject* tile) {
        return index >= 0 && static_cast<std::size_t>(index) < tiles.size() &&
               tiles[static_cast<std::size_t>(index)] == tile;
    };
    // The special candies this pass has made. One may be an object that a matched tile had before it
    // went back to its pool, standing in that tile's old cell: it is new and not part of the match.
    std::vector<const GameObject*> created;
    std::vector<GameObject*> waterCandidates;
    std::size_t firstCell = 0;
    for (const ProcessedMatch& entry : processed) {
        const std::size_t count = entry.match->tiles.size();
        // Water spreading decides from the matched tiles here, before they explode, over those still
        // standing in their cells: one taken off earlier in the pass has left its cell to what stands
        // there now.
        waterCandidates.clear();
        for (std::size_t i = 0; i < count; ++i) {
            GameObject* tile = entry.match->tiles[i];
            if (holds(cells[firstCell + i], tile) &&
                std::find(created.begin(), created.end(), tile) == created.end()) {
                waterCandidates.push_back(tile);
            }
        }
        CheckTilesToExpandWater(waterCandidates);
        for (std::size_t i = 0; i < count; ++i) {
            GameObject* tile = entry.match->tiles[i];
            if (!holds(cells[firstCell + i], tile) ||
                std::find(created.begin(), created.end(), tile) != created.end()) {
                continue;
            }
            SolveTileExplosion(tile, entry.didAnySpecialCandyExplode);
        }
        // Created before the next match explodes, so that a later blast of the pass can reach it.
        if (!entry.specialCandyExplodedSwapTile &&
            CreateSpecialCandyForMatchIfPossible(*entry.match, isPlayerMatch)) {
            // The new candy stands in one of the match's cells, which its explosions have emptied.
            for (std::size_t i = 0; i < count; ++i) {
                const int index = cells[firstCell + i];
                if (index >= 0 && static_cast<std::size_t>(index) < tiles.size() &&
                    tiles[static_cast<std::size_t>(index)] != nullptr) {
                    created.push_back(tiles[static_cast<std::size_t>(index)]);
                }
            }
        }
        firstCell += count;
    }

    HandleMatchCascading(isPlayerMatch);

    const bool anySpecialCandyExploded =
        std::any_of(processed.begin(), processed.end(),
                    [](const ProcessedMatch& entry) { return entry.didAnySpecialCandyExplode; });
    StartGravity(anySpecialCandyExploded ? GameplayConstants::PreGravityDelay : 0.0f,
                 CanExpandSandStrategy(strategy));
    return true;
}

bool GameBoard::HandleMatchesAndCollectables(HandleStrategy strategy) {
    if (HandleMatches(strategy)) {
        return true;
    }
    // Pot flowers only when no collectable was collected at the bottom.
    if (CollectCollectables() || CollectPotFlowers()) {
        StartGravity(0.0f, CanExpandSandStrategy(strategy));
        return true;
    }
    return false;
}

void GameBoard::HandleMatchCascading(bool isPlayerMatch) {
    if (isPlayerMatch) {
        consecutiveCascades = 0;
    } else {
        const int before = consecutiveCascades;
        consecutiveCascades = before + 1;
        if (services.gameScene != nullptr) {
            switch (before) {
            case 1:
                services.gameScene->ShowComplimentText(UI::ComplimentType::Good);
                break;
            case 3:
                services.gameScene->ShowComplimentText(UI::ComplimentType::Super);
                break;
            case 5:
                services.gameScene->ShowComplimentText(UI::ComplimentType::Yummy);
                break;
            default:
                break;
            }
        }
    }
    CascadeMatchEvent.Raise(consecutiveCascades);
}

} // namespace Lumora::Game::Common
