#pragma once

#include "game/common/vocabulary/enums.h"

#include <array>

namespace Lumora::Game::Common {

class FxPool;
class Level;
class TilePool;

// How many copies each board pool needs before a level starts, from what the level can show: its
// colours, the specials, elements, blocks and collectables it places or asks for, its playable cells
// and the effects its specials can cause. Kinds the level cannot show get none. The figures are
// estimates, not bounds: a pool that a hand-made level outgrows grows by one copy at a time (and says
// so in the debug log), and every built-in level plays without any pool growing.
struct LevelPoolSizes {
    static constexpr int LayerSlots = 6; // layers 0 to 5 of the layered pools

    std::array<int, CandyColorCount> candies{};
    std::array<int, CandyColorCount> horizontalStriped{};
    std::array<int, CandyColorCount> verticalStriped{};
    std::array<int, CandyColorCount> wrapped{};
    int colorBombs = 0;
    // Indexed by ElementType (None has none) and by layer.
    std::array<std::array<int, LayerSlots>, 5> elements{};
    // Indexed by SpecialBlockType and by layer.
    std::array<std::array<int, LayerSlots>, 4> blocks{};
    std::array<int, 3> collectables{};
    int lightBackgrounds = 0;
    int darkBackgrounds = 0;

    int spawnParticles = 0;
    std::array<int, CandyColorCount> candyExplosions{};
    int horizontalLineExplosions = 0;
    int verticalLineExplosions = 0;
    int wrappedExplosions = 0;
    int colorBombExplosions = 0;
    // Indexed by ElementType; water shows the jelly explosion, so it adds to Jelly's entry.
    std::array<int, 5> elementExplosions{};
    // Indexed by SpecialBlockType; only crates and sand show one.
    std::array<int, 4> blockExplosions{};
    int collectableExplosions = 0;
    int complimentTexts = 0;

    static LevelPoolSizes ForLevel(const Level& level);
};

// Tops every pool under the tile pool and the effect pool up to the level's sizes (pools that hold
// more already keep what they have), so that play takes copies made before it starts. Pools the
// scene does not link are skipped.
void ReadyBoardPoolsForLevel(TilePool& tilePool, FxPool& fxPool, const Level& level);

} // namespace Lumora::Game::Common
