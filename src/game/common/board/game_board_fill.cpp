/*
 * Fills the board with tiles, both for a whole level and one at a time during play. The level fill
 * walks the cells row by row, records each position and hands the tile to PutTile before the next
 * cell is drawn, because colour picking looks at neighbours to the left and above. Special tiles
 * spawned later come from tileFactory and go through InitializeSpawnedTileAt, which places them at
 * the recorded positions, so the level fill has to come first.
 */
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/particle_effect.h"
#include "engine/random.h"
#include "game/common/board/game_board.h"
#include "game/common/frame/m3_board_limits.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/internal/level_tile_picking.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <algorithm>

namespace Lumora::Game::Common {

// Appends to tilePositions and bgTiles, so both must be empty on entry;
// ResetBoardStateForCurrentLevel clears them. The offset is calculated first because
// GetInitTilePosition adds to it.
void GameBoard::InitializeTiles() {
    CalculateTilesOffset();
    const int width = level->width;
    const int height = level->height;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Cells are numbered row by row: on a board 9 wide, column 2 of row 3 is 2 + 3 * 9 =
            // 29. InitializeSpawnedTileAt uses the same formula to look up tilePositions.
            const int idx = i + j * width;
            LevelTile* levelTile = level->tiles[static_cast<std::size_t>(idx)].get();
            const Vector2 pos = GetInitTilePosition(i, j);
            tilePositions.emplace_back(pos.x, pos.y, 0.0f);
            GameObject* tile = InitializeTileAt(i, j, levelTile, pos);
            PutTile(idx, tile);
            // A null is stored when there is no factory, so that bgTiles keeps one entry per cell.
            bgTiles.push_back(tileFactory
                                  ? tileFactory->InitializeCheckboardBackgroundForTile(i, j, levelTile, pos)
                                  : nullptr);
            InitializeElementBackgroundForTile(levelTile, pos, idx);
        }
    }
    if (auto* frame = gameObject().GetComponent<M3BoardLimits>()) {
        frame->Populate(*this, *level);
    }
}

GameBoard::GameObject* GameBoard::InitializeTileAt(int i, int j, LevelTile* levelTile, Vector2 pos) {
    GameObject* tile = CreateTileFromLevel(levelTile, i, j);
    if (tile != nullptr) {
        tile->transform().SetPosition(Vector3{pos.x, pos.y, 0.0f});
    }
    return tile;
}

GameBoard::GameObject* GameBoard::CreateTileFromLevel(LevelTile* levelTile, int x, int y) {
    if (levelTile == nullptr || tilePool == nullptr) {
        return nullptr;
    }
    // The drawn colour is written into the level's own cell before that cell is given to
    // PickFromPool. The cast goes by number, so the values of CandyColor must match those of
    // CandyType.
    if (levelTile->IsRandomCandy()) {
        if (auto* candyCell = dynamic_cast<CandyTile*>(levelTile)) {
            candyCell->type = static_cast<CandyType>(GetRandomColorTile(x, y));
        }
    }
    GameObject* tile = PickFromPool(*levelTile, *tilePool);
    if (tile != nullptr) {
        SetTileValues(tile->GetComponent<Tile>(), *levelTile, x, y);
    }
    return tile;
}

// Draws from the level's colours after taking out one entry for an equal pair directly to the left
// and one for an equal pair directly above, to avoid completing a line of three. With colours A,
// B, C, D, a left pair of B and an upper pair of D, positions 1 and 3 are skipped and count is 2;
// a pick of 1 passes A, skips B and returns C.
CandyColor GameBoard::GetRandomColorTile(int x, int y) {
    // The copy of the colour list that loses a pair's colour is never made: the positions it would
    // lose are skipped instead, which draws the same entry for the same random number, over a list of
    // any length and without allocating during refills.
    const std::vector<CandyColor>& colors = level->availableColors;
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t removedLeft = none;
    std::size_t removedUp = none;
    // Passes over the entry already taken for the left pair. When both pairs share a colour that
    // is listed once, the second search finds nothing and count drops by one, not two.
    const auto firstRemaining = [&](CandyColor color) {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            if (colors[i] == color && i != removedLeft) {
                return i;
            }
        }
        return none;
    };
    const auto pairColor = [&](int x1, int y1, int x2, int y2) -> std::optional<CandyColor> {
        const auto first = CandyColorAt(x1, y1);
        const auto second = CandyColorAt(x2, y2);
        if (first && second && *first == *second) {
            return first;
        }
        return std::nullopt;
    };
    // The left pair has to be resolved first, since firstRemaining compares against removedLeft.
    if (const auto left = pairColor(x - 1, y, x - 2, y)) {
        removedLeft = firstRemaining(*left);
    }
    if (const auto up = pairColor(x, y - 1, x, y - 2)) {
        removedUp = firstRemaining(*up);
    }
    const std::size_t count = colors.size() - (removedLeft != none ? 1 : 0) - (removedUp != none ? 1 : 0);
    if (count == 0) {
        // Levels are refused with fewer than three distinct colours, so this cannot happen; fall back
        // to the first colour rather than divide by zero.
        return colors.empty() ? CandyColor::Blue : colors.front();
    }
    auto pick = static_cast<std::size_t>(Engine::Random::Game().Range(0, static_cast<int>(count)));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i == removedLeft || i == removedUp) {
            continue;
        }
        if (pick == 0) {
            return colors[i];
        }
        --pick;
    }
    return colors.front();
}

void GameBoard::InitializeElementBackgroundForTile(LevelTile* levelTile, Vector2 pos, int idx) {
    if (levelTile == nullptr || levelTile->elementType == ElementType::None || !tileFactory) {
        return;
    }
    // A Layer below 1 in the level is requested as 1.
    GameObject* element = tileFactory->GetElement(levelTile->elementType, std::max(1, levelTile->Layer), pos);
    if (element == nullptr) {
        return;
    }
    if (AddElementToDictionary(levelTile->elementType, idx, element)) {
        SetDrawingOrderAfterLoading(element, levelTile->ElementInFront() ? 1 : -1);
    }
}

// A collectible gets the first chance; a coloured candy is drawn only when the factory returns
// none. The tile gets its board and coordinates here but is neither positioned nor passed to
// PutTile, so that is left to the caller.
GameBoard::GameObject* GameBoard::CreateTile(int x, int y, bool runtime) {
    GameObject* tile = tileFactory ? tileFactory->CreatingCollectibleTile(runtime, *level) : nullptr;
    if (tile == nullptr && tileFactory) {
        tile = tileFactory->GetCandyTile(GetRandomColorTile(x, y));
    }
    if (tile != nullptr) {
        SetTileValues(tile->GetComponent<Tile>(), x, y);
    }
    return tile;
}

// flyAnimation runs before the tile is given its cell, so the callback must not rely on the tile's
// coordinates or position. tileFactory must already exist here and in the spawning methods below;
// LoadLevel makes it when there is a tilePool.
GameBoard::GameObject*
GameBoard::CreateHorizontalStripedTile(int x, int y, CandyColor color,
                                       const std::function<void(GameObject*)>& flyAnimation) {
    GameObject* tile = tileFactory->GetStripedCandyTile(StripeDirection::Horizontal, color);
    if (tile != nullptr && flyAnimation) {
        flyAnimation(tile);
    }
    return InitializeSpawnedTileAt(tile, x, y);
}

GameBoard::GameObject* GameBoard::CreateVerticalStripedTile(int x, int y, CandyColor color) {
    return InitializeSpawnedTileAt(tileFactory->GetStripedCandyTile(StripeDirection::Vertical, color), x, y);
}

GameBoard::GameObject* GameBoard::CreateWrappedTile(int x, int y, CandyColor color) {
    return InitializeSpawnedTileAt(tileFactory->GetWrappedCandyTile(color), x, y);
}

GameBoard::GameObject* GameBoard::CreateColorBomb(int x, int y) {
    return InitializeSpawnedTileAt(tileFactory->GetColorBombTile(), x, y);
}

GameBoard::GameObject* GameBoard::CreateSand(int x, int y) {
    GameObject* tile = tileFactory->GetSpecialBlockTile(SpecialBlockType::Sand, 1);
    if (tile != nullptr) {
        if (Tile* component = tile->GetComponent<Tile>()) {
            // InitializeSpawnedTileAt uses the SetTileValues overload that leaves the layer alone,
            // so it is set here.
            component->SetLayer(1);
        }
    }
    return InitializeSpawnedTileAt(tile, x, y);
}

GameBoard::GameObject* GameBoard::CreatePotFlower(int x, int y) {
    GameObject* tile = tileFactory->GetCollectableTile(CollectableType::PotFlower, 1);
    if (tile != nullptr) {
        if (Tile* component = tile->GetComponent<Tile>()) {
            component->SetLayer(1);
        }
    }
    return InitializeSpawnedTileAt(tile, x, y);
}

// Water is registered as an element of the cell instead of going through PutTile. When the
// registration is refused, the result is null and no particles play.
GameBoard::GameObject* GameBoard::CreateWater(int idx, Vector2 position) {
    GameObject* element = tileFactory->GetElement(ElementType::Water, 1, position);
    if (element == nullptr) {
        return nullptr;
    }
    if (!AddElementToDictionary(ElementType::Water, idx, element)) {
        return nullptr;
    }
    SetDrawingOrderAfterLoading(element, -1);
    CreateSpawnParticles(position);
    return element;
}

// A null tile passes straight through, so the Create methods can hand over the factory's result
// unchecked.
GameBoard::GameObject* GameBoard::InitializeSpawnedTileAt(GameObject* tile, int x, int y) {
    if (tile == nullptr) {
        return nullptr;
    }
    if (Tile* component = tile->GetComponent<Tile>()) {
        SetTileValues(component, x, y);
    }
    const auto idx = static_cast<std::size_t>(x + y * level->width);
    if (idx < tilePositions.size()) {
        tile->transform().SetPosition(tilePositions[idx]);
    }
    PutTile(static_cast<int>(idx), tile);
    // The position is read back from the transform, so this has to follow SetPosition.
    CreateSpawnParticles(tile->transform().position().xy());
    return tile;
}

// When the pool is absent or returns nothing, the effect is dropped and the spawn still goes
// ahead.
void GameBoard::CreateSpawnParticles(Vector2 position) {
    if (fxPool == nullptr || fxPool->spawnParticles == nullptr) {
        return;
    }
    GameObject* effect = fxPool->spawnParticles->GetObject(0);
    if (effect == nullptr) {
        return;
    }
    effect->transform().SetPosition(Vector3{position.x, position.y, 0.0f});
    // Kept by the board: a spawn takes no room of its own.
    std::vector<Engine::ParticleEffect*>& particles = spawnParticles_;
    // Emptied first so that the loop plays only this effect's particles.
    particles.clear();
    effect->GetComponentsInChildren<Engine::ParticleEffect>(particles, true);
    for (Engine::ParticleEffect* particle : particles) {
        particle->Play();
    }
}

void GameBoard::SetTileValues(Tile* tile, int x, int y) {
    if (tile == nullptr) {
        return;
    }
    tile->board = this;
    tile->x = x;
    tile->y = y;
}

void GameBoard::SetTileValues(Tile* tile, const LevelTile& levelTile, int x, int y) {
    if (tile == nullptr) {
        return;
    }
    SetTileValues(tile, x, y);
    tile->SetLayer(levelTile.Layer);
    tile->IsLayered = levelTile.IsLayered;
}

} // namespace Lumora::Game::Common
