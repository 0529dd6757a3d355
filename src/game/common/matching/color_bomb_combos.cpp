#include "game/common/matching/color_bomb_combos.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <cstddef>
#include <functional>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

// The candy of the pair that passes `is`: tileA when it does, else tileB.
Tile* PickOfPair(const Combo& combo, bool (Tile::*is)() const) {
    return combo.tileA != nullptr && (combo.tileA->*is)() ? combo.tileA : combo.tileB;
}

// The tile component of a list entry that holds a candy of `color`, or null.
Tile* CandyOfColor(GameObject* entry, CandyColor color) {
    Tile* tile = entry != nullptr ? entry->GetComponent<Tile>() : nullptr;
    const Candy* candy = tile != nullptr ? tile->AsCandy() : nullptr;
    return candy != nullptr && candy->color == color ? tile : nullptr;
}

// Turns every candy of the special candy's colour into a special candy made by `create` in its cell,
// walking the cells from the last to the first, and has them fire together after the wait.
void TurnColorIntoSpecialCandies(GameBoard& board, std::vector<GameObject*>& tiles, CandyColor color,
                                 const std::function<GameObject*(int x, int y)>& create) {
    std::vector<GameObject*>& generated = board.ComboTiles();
    generated.clear();
    for (std::size_t i = tiles.size(); i-- > 0;) {
        Tile* candy = CandyOfColor(tiles[i], color);
        if (candy == nullptr) {
            continue;
        }
        const int x = candy->x;
        const int y = candy->y;
        board.SolveSingleTileExplosion(tiles[i], false);
        // A candy that stays (nothing on the board should keep one) keeps its cell: no new tile on top.
        if (tiles[i] != nullptr) {
            continue;
        }
        if (GameObject* made = create(x, y)) {
            generated.push_back(made);
        }
    }
    Core::SoundManager::Instance().Play("ColorBomb");
    // Whatever the swap stood on: a new special candy on water spreads it.
    for (GameObject* tile : generated) {
        if (board.TileHasElement(tile, ElementType::Water)) {
            board.SetTilesToExpandWaterInCombo(tile);
        }
    }
    board.ExplodeGeneratedTiles(generated);
}

} // namespace

void ColorBombCombo::Resolve(GameBoard& board, std::vector<GameObject*>&, FxPool& fxPool, bool expandWater) {
    Tile* bomb = PickOfPair(*this, &Tile::IsColorBomb);
    GameObject* bombObject = bomb != nullptr ? &bomb->gameObject() : nullptr;
    // Read before the bomb goes: the pressed tile may be the bomb itself.
    const Engine::Vector3 effectAt = tileB != nullptr ? tileB->transform().position() : Engine::Vector3{};
    if (expandWater) {
        board.SetTilesToExpandWaterInCombo(bombObject);
    }
    board.SolveSingleTileExplosion(bombObject, true);
    if (fxPool.colorBombExplosion != nullptr) {
        if (GameObject* effect = fxPool.colorBombExplosion->GetObject(0)) {
            effect->transform().SetPosition(effectAt);
        }
    }
    Core::SoundManager::Instance().Play("ColorBomb");
}

void TwoColorBombCombo::Resolve(GameBoard& board, std::vector<GameObject*>& tiles, FxPool&,
                                bool expandWater) {
    if (expandWater) {
        std::vector<GameObject*>& everyTile = board.ComboTiles();
        everyTile.clear();
        for (GameObject* tile : tiles) {
            if (tile != nullptr) {
                everyTile.push_back(tile);
            }
        }
        board.ExpandWaterOverTiles(everyTile);
    }
    for (std::size_t i = tiles.size(); i-- > 0;) {
        const Tile* tile = tiles[i] != nullptr ? tiles[i]->GetComponent<Tile>() : nullptr;
        if (tile != nullptr && (tile->IsCandy() || tile->IsColorBomb())) {
            board.SolveSingleTileExplosion(tiles[i], true);
        }
    }
    Core::SoundManager::Instance().Play("ColorBomb");
    board.ApplyGravity(true);
}

void ColorBombWithCandyCombo::Resolve(GameBoard& board, std::vector<GameObject*>& tiles, FxPool& fxPool,
                                      bool expandWater) {
    const Tile* candy = PickOfPair(*this, &Tile::IsCandy);
    const CandyColor color = candy->AsCandy()->color;
    ColorBombCombo::Resolve(board, tiles, fxPool, expandWater);
    for (std::size_t i = tiles.size(); i-- > 0;) {
        if (CandyOfColor(tiles[i], color) == nullptr) {
            continue;
        }
        if (expandWater) {
            board.SetTilesToExpandWaterInCombo(tiles[i]);
        }
        board.SolveSingleTileExplosion(tiles[i], true);
    }
    Core::SoundManager::Instance().Play("ColorBomb");
    board.StartGravity(0.0f, true);
}

void ColorBombWithStripedCandyCombo::Resolve(GameBoard& board, std::vector<GameObject*>& tiles,
                                             FxPool& fxPool, bool expandWater) {
    const Tile* striped = PickOfPair(*this, &Tile::IsStripedCandy);
    const CandyColor color = striped->AsCandy()->color;
    ColorBombCombo::Resolve(board, tiles, fxPool, expandWater);
    TurnColorIntoSpecialCandies(board, tiles, color, [&board, color](int x, int y) {
        return Engine::Random::Game().Range(0, 2) == 0 ? board.CreateHorizontalStripedTile(x, y, color)
                                                       : board.CreateVerticalStripedTile(x, y, color);
    });
}

void ColorBombWithWrappedCandyCombo::Resolve(GameBoard& board, std::vector<GameObject*>& tiles,
                                             FxPool& fxPool, bool expandWater) {
    const Tile* wrapped = PickOfPair(*this, &Tile::IsWrappedCandy);
    const CandyColor color = wrapped->AsCandy()->color;
    ColorBombCombo::Resolve(board, tiles, fxPool, expandWater);
    TurnColorIntoSpecialCandies(
        board, tiles, color, [&board, color](int x, int y) { return board.CreateWrappedTile(x, y, color); });
}

} // namespace Lumora::Game::Common
