/*
 * Builds the objects that draw the board's frame. The template's build function gives each object
 * a sprite and a M3BoardLimitSprite wired to it, and MakeOutlinePool sets up a pool of such
 * objects under a parent. The picture for a direction is chosen later, when a piece is taken for a
 * corner.
 */
#include "game/common/frame/board_frame_templates.h"

#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/sprite.h"
#include "game/common/frame/m3_board_limit_sprite.h"

namespace Lumora::Game::Common {

namespace {

using SpriteDirection = M3BoardLimits::SpriteDirection;

// A piece covers one cell's area around its corner point, at the board's own cell size.
constexpr float PieceSize = 1.3f;
// Corner points of a 12 x 12 board.
constexpr int OutlinePoolSize = 13 * 13;

void BuildFramePiece(Engine::GameObject& object) {
    auto& sprite = object.AddComponent<Engine::Sprite>();
    sprite.size = {PieceSize, PieceSize};
    auto& piece = object.AddComponent<M3BoardLimitSprite>();
    // SetupSprite reports an error and shows nothing without this link to the sprite on the same
    // object.
    piece.pieceSprite = &sprite;
    // None and Mid have no entry, so FindSprite gives them an empty picture name.
    piece.sprites = {
        {SpriteDirection::Top, "Frame/top"},
        {SpriteDirection::Bot, "Frame/bot"},
        {SpriteDirection::Left, "Frame/left"},
        {SpriteDirection::Right, "Frame/right"},
        {SpriteDirection::TopLeft, "Frame/top_left"},
        {SpriteDirection::TopRight, "Frame/top_right"},
        {SpriteDirection::BotLeft, "Frame/bot_left"},
        {SpriteDirection::BotRight, "Frame/bot_right"},
        {SpriteDirection::IntBotRight, "Frame/int_bot_right"},
        {SpriteDirection::IntBotLeft, "Frame/int_bot_left"},
        {SpriteDirection::IntTopRight, "Frame/int_top_right"},
        {SpriteDirection::IntTopLeft, "Frame/int_top_left"},
    };
}

} // namespace

Engine::ObjectTemplate MakeFramePieceTemplate() {
    return Engine::ObjectTemplate{"FramePiece", &BuildFramePiece, false};
}

Core::ObjectPool& MakeOutlinePool(Engine::GameObject& parent) {
    Engine::GameObject& object = parent.CreateChild("OutlinePool");
    // The pool reads its template when it first becomes active.
    object.SetActive(false);
    auto& pool = object.AddComponent<Core::ObjectPool>();
    pool.objectTemplate = MakeFramePieceTemplate();
    // 13 * 13 gives 169 pieces, one for each corner point of a 12 x 12 board.
    pool.initialSize = OutlinePoolSize;
    // Activation has to wait until the template and size are set.
    object.SetActive(true);
    pool.Initialize();
    return pool;
}

} // namespace Lumora::Game::Common
