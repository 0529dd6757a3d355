#pragma once

#include "game/common/tiles/tile_templates.h"

#include <functional>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class FxPool;
class TilePool;

// How many copies each pool makes up front, so that playing a board of a given size creates no
// object whatever its level shows. The board scene makes none up front and lets each level load top
// the pools up to what that level can use (LevelPoolSizes); these worst-case sizes serve pools built
// on their own. With c cells and s the longer side (9 x 9: c = 81, s = 9):
//  - tilesPerKind = c + 1: the whole board may hold one kind (a level may place it so, a colour-bomb
//    combo or the end-of-level award may turn every candy into one special kind), plus the copy that
//    regeneration takes before it gives the old candy back. 82.
//  - copiesPerLayer = c, for each layer of blocks and elements: one object per cell, and a replacement
//    one layer down comes from another layer's stack. 81 for each of layers 0 to 4; the top layer's
//    copies are made when a level first shows them and kept from then on.
//  - backgroundsEach = (c + 1) / 2: the dark half of the checkerboard is the larger one. 41.
// Effects live shorter than the half second between two explosion steps, so only one step's effects
// are out at once:
//  - spawnParticles = 2c + s: a refill of the whole board plus water spreading over it, plus the
//    special candies one step creates. 171.
//  - candyExplosionsPerColor = 2c: every cell explodes once per blast, and a tile met again in the same
//    pass shows its effect once more. 162.
//  - lineExplosionsPerDirection = c * s: every cell may hold a striped candy whose line covers s cells.
//    729.
//  - wrappedExplosions = colorBombExplosions = collectableExplosions = c. 81.
//  - elementExplosionsEach = 2c: an element is hit once per blast of its cell's tile, twice when the
//    tile is met again. 162.
//  - blockExplosionsEach = 6c: a block shows an effect for each of its at most 5 hits and once more when
//    a blast lists it. 486.
//  - complimentTexts = 3: Good, Super and Yummy of one move overlap at most.
struct BoardPoolSizes {
    int tilesPerKind = 0;
    int copiesPerLayer = 0;
    int backgroundsEach = 0;
    int spawnParticles = 0;
    int candyExplosionsPerColor = 0;
    int lineExplosionsPerDirection = 0;
    int wrappedExplosions = 0;
    int colorBombExplosions = 0;
    int elementExplosionsEach = 0;
    int blockExplosionsEach = 0;
    int collectableExplosions = 0;
    int complimentTexts = 0;

    // Throws std::invalid_argument for a side below 1 or above the largest level side.
    static BoardPoolSizes ForBoard(int width, int height);
};

struct BoardPoolsOptions {
    BoardPoolSizes sizes = BoardPoolSizes::ForBoard(9, 9);
    // Asynchronous candies load their pictures through asset slots from the current asset catalog,
    // where their visuals are registered by the builder.
    TileTemplates::PictureLoading candyPictures = TileTemplates::PictureLoading::Synchronous;
    // Effects whose pictures load asynchronously keep at most this many copies preloaded.
    int maxPreloadedCopies = 4;
    // Adds the display's behaviour to each compliment text copy.
    std::function<void(Engine::GameObject&)> complimentTextBehaviour;

    // The defaults, with pools sized for a board of that many columns and rows.
    static BoardPoolsOptions ForBoard(int width, int height) {
        BoardPoolsOptions options;
        options.sizes = BoardPoolSizes::ForBoard(width, height);
        return options;
    }
};

struct BoardPools {
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
};

// Builds, under `parent`, a "TilePool" and an "FxPool" object with one child pool per link, wired
// and with their lookup tables built. The pools are not initialised: the board does that once
// (GameBoard::InitializeObjectPools) before the first level.
BoardPools BuildBoardPools(Engine::GameObject& parent, const BoardPoolsOptions& options = {});

} // namespace Lumora::Game::Common
