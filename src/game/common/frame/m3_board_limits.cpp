/*
 * Outlines the playable area by looking at the four cells around each grid corner. Populate first
 * gives back the pieces of the last frame, then walks all corners, builds the flags, takes a piece
 * from the pool and places it. The flags are matched against a table of patterns to find the
 * picture, and outlineSprites remembers the pieces for the next return.
 */
#include "game/common/frame/m3_board_limits.h"

#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/common/board/game_board.h"
#include "game/common/frame/m3_board_limit_sprite.h"
#include "game/common/level/level.h"

#include <algorithm>
#include <cstddef>

namespace Lumora::Game::Common {

using SpriteDirection = M3BoardLimits::SpriteDirection;

// Flags run clockwise from above-left. A lone cell shows the scheme: its upper left corner has
// just the below-right cell playable, {false, false, true, false}, which is TopLeft. With three
// playable cells, the Int name tells which one is missing.
const std::array<M3BoardLimits::DirectionPattern, 13> M3BoardLimits::relation = {{
    {SpriteDirection::TopLeft, {false, false, true, false}},
    {SpriteDirection::Bot, {true, true, false, false}},
    {SpriteDirection::TopRight, {false, false, false, true}},
    {SpriteDirection::Right, {true, false, false, true}},
    {SpriteDirection::Left, {false, true, true, false}},
    {SpriteDirection::Top, {false, false, true, true}},
    {SpriteDirection::BotLeft, {false, true, false, false}},
    {SpriteDirection::BotRight, {true, false, false, false}},
    {SpriteDirection::IntBotRight, {true, true, false, true}},
    {SpriteDirection::IntBotLeft, {true, true, true, false}},
    {SpriteDirection::IntTopRight, {true, false, true, true}},
    {SpriteDirection::IntTopLeft, {false, true, true, true}},
    {SpriteDirection::Mid, {false, false, false, false}},
}};

bool M3BoardLimits::IsTileAvailable(const Level& level, int i, int j) {
    // Corners on the rim ask for cells outside the grid. Without this check, cell (5, 0) of a
    // level 5 wide would get index 5, which is cell (0, 1).
    if (i < 0 || j < 0 || i >= level.width || j >= level.height) {
        return false;
    }
    // A level whose cell list is shorter than its grid has no cell there.
    const auto index =
        static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(level.width);
    // With width 3 and five cells in the list, cell (2, 1) has index 5 and counts as not playable.
    if (index >= level.tiles.size()) {
        return false;
    }
    const LevelTile* tile = level.tiles[index].get();
    return tile != nullptr && !tile->IsHole();
}

SpriteDirection M3BoardLimits::FindSpriteDirection(const CornerFlags& flags) {
    for (const auto& pattern : relation) {
        if (pattern.flags == flags) {
            return pattern.direction;
        }
    }
    // Reached by the patterns absent from the table, such as a corner with four playable cells.
    return SpriteDirection::None;
}

// Takes a piece whatever the flags are, so even a corner without a picture uses one from the pool.
M3BoardLimitSprite* M3BoardLimits::InstanciateTile(const CornerFlags& flags) {
    if (outlinePool == nullptr) {
        Engine::Log::Error("The board frame has no pool of frame pieces");
        return nullptr;
    }
    Engine::GameObject* object = outlinePool->GetObject(0);
    if (object == nullptr) {
        return nullptr;
    }
    auto* piece = object->GetComponent<M3BoardLimitSprite>();
    if (piece == nullptr) {
        Engine::Log::Error("Frame piece '{}' has no M3BoardLimitSprite", object->name);
        // An unusable object goes back at once, as no one would hold a pointer to return it later.
        outlinePool->ReturnObject(object, 0);
        return nullptr;
    }
    piece->SetupSprite(FindSpriteDirection(flags));
    return piece;
}

// The pool may sit outside what the board resets: without this, each restart of the level would
// leave the previous frame standing and take a fresh set of pieces.
void M3BoardLimits::ReturnDrawnPieces() {
    if (outlinePool == nullptr) {
        return;
    }
    // The pointers stay in outlineSprites afterwards, so the caller must replace them before this
    // can run again.
    for (const auto& column : outlineSprites) {
        for (M3BoardLimitSprite* piece : column) {
            if (piece != nullptr) {
                outlinePool->ReturnObject(&piece->gameObject(), 0);
            }
        }
    }
}

void M3BoardLimits::Populate(GameBoard& gameBoard, const Level& level) {
    // Must come before the assign below, which overwrites the only record of the drawn pieces.
    ReturnDrawnPieces();
    // A negative size would wrap to a huge number in the casts below.
    const int width = std::max(0, level.width);
    const int height = std::max(0, level.height);
    outlineSprites.assign(static_cast<std::size_t>(width) + 1,
                          std::vector<M3BoardLimitSprite*>(static_cast<std::size_t>(height) + 1, nullptr));

    // Shifts a cell's position by half a cell to its upper left corner.
    const Engine::Vector2 toCorner{-gameBoard.TileW() / 2.0f, gameBoard.TileH() / 2.0f};
    // Both loops include the end value, since n cells have n + 1 corners. GetInitTilePosition is
    // therefore also asked for one column and one row past the grid.
    for (int r = 0; r <= height; ++r) {
        for (int c = 0; c <= width; ++c) {
            const CornerFlags flags{IsTileAvailable(level, c - 1, r - 1), IsTileAvailable(level, c, r - 1),
                                    IsTileAvailable(level, c, r), IsTileAvailable(level, c - 1, r)};
            M3BoardLimitSprite* piece = InstanciateTile(flags);
            outlineSprites[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = piece;
            if (piece != nullptr) {
                piece->transform().SetPosition(gameBoard.GetInitTilePosition(c, r) + toCorner);
            }
        }
    }
}

} // namespace Lumora::Game::Common
