#pragma once

#include "engine/component.h"
#include "game/common/frame/m3_board_limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumora::Engine {
class Sprite;
}

namespace Lumora::Game::Common {

// One piece of the board's frame: shows the picture of its direction, over the board along the
// bottom edge (which overlaps the last row) and under it everywhere else.
class M3BoardLimitSprite : public Engine::Component {
public:
    using SpriteDirection = M3BoardLimits::SpriteDirection;

    struct SpriteLimit {
        SpriteDirection direction = SpriteDirection::None;
        std::string sprite; // picture name; empty is none
    };

    Engine::Sprite* pieceSprite = nullptr;
    std::int32_t overBoardSpriteOrder = 1;
    std::int32_t underBoardSpriteOrder = -4;
    std::vector<SpriteLimit> sprites;

    void SetupSprite(SpriteDirection spriteDirection);
    // The picture of the first entry with that direction; empty when there is none.
    const std::string& FindSprite(SpriteDirection direction) const;
    static bool IsUnderBoardSprite(SpriteDirection spriteDirection);
};

} // namespace Lumora::Game::Common
