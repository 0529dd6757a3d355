#pragma once

#include "engine/component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lumora::Core {
class ObjectPool;
}

namespace Lumora::Game::Common {

class GameBoard;
class Level;
class M3BoardLimitSprite;

// Draws the outline of the playable cells, holes included, once per level load: one frame piece on
// every grid corner point, chosen from which of the four cells around the point are playable.
class M3BoardLimits : public Engine::Component {
public:
    enum class SpriteDirection : std::int32_t {
        None = 0,
        Top = 1,
        Bot = 2,
        Left = 3,
        Right = 4,
        TopLeft = 5,
        TopRight = 6,
        BotLeft = 7,
        BotRight = 8,
        IntBotRight = 9,
        IntBotLeft = 10,
        IntTopRight = 11,
        IntTopLeft = 12,
        Mid = 13,
    };

    // Whether the cells around a corner point are playable: [0] above-left, [1] above-right,
    // [2] below-right, [3] below-left.
    using CornerFlags = std::array<bool, 4>;

    struct DirectionPattern {
        SpriteDirection direction;
        CornerFlags flags;
    };

    // Every pattern that has a piece of its own; a point inside the board and the two diagonal
    // patterns have none.
    static const std::array<DirectionPattern, 13> relation;

    Core::ObjectPool* outlinePool = nullptr;
    // Indexed [corner column][corner row], (width + 1) by (height + 1); null where the pool gave nothing.
    std::vector<std::vector<M3BoardLimitSprite*>> outlineSprites;

    void Populate(GameBoard& gameBoard, const Level& level);

    static bool IsTileAvailable(const Level& level, int i, int j);
    static SpriteDirection FindSpriteDirection(const CornerFlags& flags);
    // Null when there is no pool, or its object carries no frame piece (logged).
    M3BoardLimitSprite* InstanciateTile(const CornerFlags& flags);

private:
    void ReturnDrawnPieces();
};

} // namespace Lumora::Game::Common
