/*
 * Turns a frame direction into what a piece shows: the picture name found in its own list, and a
 * drawing order above or below the board.
 */
#include "game/common/frame/m3_board_limit_sprite.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Lumora::Game::Common {

void M3BoardLimitSprite::SetupSprite(SpriteDirection spriteDirection) {
    if (pieceSprite == nullptr) {
        Engine::Log::Error("Frame piece '{}' has no sprite to show direction {}", gameObject().name,
                           static_cast<int>(spriteDirection));
        return;
    }
    // A reused piece gets both picture and order anew, so nothing of its earlier direction
    // remains.
    pieceSprite->sprite = FindSprite(spriteDirection);
    pieceSprite->sortingOrder =
        IsUnderBoardSprite(spriteDirection) ? underBoardSpriteOrder : overBoardSpriteOrder;
}

const std::string& M3BoardLimitSprite::FindSprite(SpriteDirection direction) const {
    // Static, because the function returns a reference that must outlive the call when no entry
    // matches.
    static const std::string none;
    for (const auto& limit : sprites) {
        if (limit.direction == direction) {
            return limit.sprite;
        }
    }
    return none;
}

bool M3BoardLimitSprite::IsUnderBoardSprite(SpriteDirection spriteDirection) {
    switch (spriteDirection) {
    case SpriteDirection::Bot:
    case SpriteDirection::BotLeft:
    case SpriteDirection::BotRight:
    case SpriteDirection::IntBotRight:
    case SpriteDirection::IntBotLeft:
        return false;
    // Covers the top and side pieces, and also None and Mid.
    default:
        return true;
    }
}

} // namespace Lumora::Game::Common
