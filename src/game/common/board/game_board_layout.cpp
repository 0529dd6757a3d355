/*
 * Computes where the cells lie in world space and how large the camera view must be to show the
 * board. The grid is centred on boardLimits, or on the origin without it, and rows run downwards.
 * currentCenter keeps the centre last used, and UpdateTilePosition shifts the recorded positions
 * by the difference from it.
 */
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/transform.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/tile_pool.h"

#include <algorithm>

namespace Lumora::Game::Common {

GameBoard::Vector2 GameBoard::GetInitTilePosition(int i, int j) const {
    return tilesOffset + Vector2{(tileW + horizontalSpacing) * static_cast<float>(i),
                                 -(tileH + verticalSpacing) * static_cast<float>(j)};
}

GameBoard::Vector3 GameBoard::GetTilePosition(int x, int y) {
    const Vector3 c = boardLimits != nullptr ? boardLimits->WorldPosition() : Vector3{};
    currentCenter = c;
    const float width = static_cast<float>(Width());
    const float height = static_cast<float>(Height());
    return {c.x - (tileW + horizontalSpacing) * (width - 1) * 0.5f +
                (tileW + horizontalSpacing) * static_cast<float>(x),
            c.y + (tileH + verticalSpacing) * (height - 1) * 0.5f -
                (tileH + verticalSpacing) * static_cast<float>(y),
            0.0f};
}

void GameBoard::UpdateTilePosition() {
    const Vector3 p = boardLimits != nullptr ? boardLimits->WorldPosition() : Vector3{};
    const Vector3 d = p - currentCenter;
    if (tilePool != nullptr) {
        tilePool->transform().SetPosition(p);
    }
    for (Vector3& position : tilePositions) {
        position += d;
    }
    currentCenter = p;
}

// tilesOffset becomes the centre of the top-left cell, half the distance between the outermost
// cells away from the board's centre: five columns spaced 2 apart start 4 * 2 * 0.5 = 4 to the
// left.
void GameBoard::CalculateTilesOffset() {
    const Vector3 c = boardLimits != nullptr ? boardLimits->WorldPosition() : Vector3{};
    currentCenter = c;
    const float width = static_cast<float>(Width());
    const float height = static_cast<float>(Height());
    tilesOffset = {c.x - (tileW + horizontalSpacing) * (width - 1) * 0.5f,
                   c.y + (tileH + verticalSpacing) * (height - 1) * 0.5f};
}

void GameBoard::AdjustBoardScaling() {
    if (camera == nullptr || boardLimits == nullptr || !level) {
        return;
    }
    const float width = static_cast<float>(level->width);
    const float height = static_cast<float>(level->height);
    const float boardW = tileW + (tileW + horizontalSpacing) * (width - 1);
    const float boardH = tileH + (tileH + verticalSpacing) * (height - 1);

    const Engine::Rect limits = boardLimits->rect();
    // The top-most layout rectangle above the board's area: the whole screen layout.
    const Engine::RectTransform* root = boardLimits;
    for (Engine::Transform* parent = boardLimits->transform().parent(); parent != nullptr;
         parent = parent->parent()) {
        const auto* rect = parent->gameObject().GetComponent<Engine::RectTransform>();
        if (rect == nullptr) {
            break;
        }
        root = rect;
    }
    const Engine::Rect rootRect = root->rect();
    // Both sizes are divisors below, so an area without size leaves the camera as it was.
    if (limits.width <= 0.0f || limits.height <= 0.0f) {
        return;
    }
    // orthographicSize is half the view's height, so both needs are expressed as view heights.
    // With a root 1920 high, limits of 1000 by 1200 and a board of 8 by 9, byWidth is 15.36 and
    // byHeight is 14.4; the larger one decides, giving 7.68.
    const float byWidth = boardW * (rootRect.height / limits.height) * (limits.height / limits.width);
    const float byHeight = boardH * (rootRect.height / limits.height);
    camera->orthographicSize = 0.5f * std::max(byWidth, byHeight);
}

} // namespace Lumora::Game::Common
