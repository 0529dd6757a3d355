/*
 * Works out how many copies of each tile and effect a level may need, and has the pools reserve
 * them. TakeCensus walks the cells and goals once, LevelPoolSizes::ForLevel turns the census into
 * copy counts, and ReadyBoardPoolsForLevel hands each count to its pool through the Reserve
 * helpers. A kind the level can't show ends up with 0, which the helpers skip. The arrays are
 * indexed by enum number throughout, so the lists of pools must follow the order of the enums.
 */
#include "game/common/pools/level_pool_sizes.h"

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "game/common/level/level.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/state/goals.h"
#include "game/common/tiles/internal/special_candy_decoding.h"

#include <algorithm>
#include <cstddef>

namespace Lumora::Game::Common {

namespace {

// Turns an enum or int into an array index. The value must not be negative, since the cast would
// wrap it to a huge number.
constexpr std::size_t Index(auto value) {
    return static_cast<std::size_t>(value);
}

// What the level places, counted once.
struct LevelCensus {
    // Counts playable cells only; holes and cells without a tile are left out, though side below
    // is taken from the full width and height.
    int cells = 0;
    int side = 0;
    int colorCount = 0;
    std::array<bool, CandyColorCount> colors{};
    std::array<int, CandyColorCount> fixedCandies{};
    std::array<int, CandyColorCount> horizontalStriped{};
    std::array<int, CandyColorCount> verticalStriped{};
    std::array<int, CandyColorCount> wrapped{};
    int colorBombs = 0;
    // Cells whose element or block starts at that layer or higher.
    std::array<std::array<int, LevelPoolSizes::LayerSlots>, 5> elementsFrom{};
    std::array<std::array<int, LevelPoolSizes::LayerSlots>, 4> blocksFrom{};
    std::array<int, 3> collectables{};
    int lightCells = 0;
    int darkCells = 0;

    // Slot 0 goes up for each cell counted, whatever its layer, so it holds the total for the
    // type.
    int Elements(ElementType type) const { return elementsFrom[Index(type)][0]; }
    int Blocks(SpecialBlockType type) const { return blocksFrom[Index(type)][0]; }
};

// A cell starting at layer 2 raises slots 0, 1 and 2, because it may show each of those layers on
// its way down. A layer past the last slot counts as the last one, and a negative one as 0.
void CountFrom(std::array<int, LevelPoolSizes::LayerSlots>& from, int layer) {
    const int top = std::clamp(layer, 0, LevelPoolSizes::LayerSlots - 1);
    for (int l = 0; l <= top; ++l) {
        ++from[Index(l)];
    }
}

void NoteColor(LevelCensus& census, CandyColor color) {
    census.colors[Index(color)] = true;
}

// Gathers in one walk what the sizes depend on: placed tiles by kind, the colours that can appear,
// and the collectables that goals call for.
LevelCensus TakeCensus(const Level& level) {
    LevelCensus census;
    census.side = std::max(level.width, level.height);
    // Refills may bring these colours even if no cell is fixed to one of them.
    for (CandyColor color : level.availableColors) {
        NoteColor(census, color);
    }
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const auto index = Index(x + y * level.width);
            // A tile list shorter than width times height reads as null for the cells it lacks,
            // and these are then skipped like holes.
            const LevelTile* tile = index < level.tiles.size() ? level.tiles[index].get() : nullptr;
            if (tile == nullptr || tile->IsHole()) {
                continue;
            }
            ++census.cells;
            // The top left cell (0, 0) is light here: a full 3 x 3 board gives 5 light and 4 dark
            // cells.
            ++((x + y) % 2 == 0 ? census.lightCells : census.darkCells);
            // Counted apart from the switch below, since a cell can carry an element along with
            // whatever tile it holds.
            if (tile->elementType != ElementType::None) {
                CountFrom(census.elementsFrom[Index(tile->elementType)], tile->Layer);
            }
            switch (tile->Kind()) {
            case LevelTileKind::Candy: {
                const auto type = static_cast<const CandyTile*>(tile)->type;
                // A random cell adds no colour of its own; what it may turn into is covered by
                // availableColors.
                if (type != CandyType::RandomCandy) {
                    const auto color = static_cast<CandyColor>(type);
                    NoteColor(census, color);
                    ++census.fixedCandies[Index(color)];
                }
                break;
            }
            case LevelTileKind::SpecialCandy: {
                const DecodedSpecialCandy special =
                    DecodeSpecialCandy(static_cast<const SpecialCandyTile*>(tile)->type);
                // Leaves the switch before the colour is used, as a bomb counts for no colour.
                if (special.kind == SpecialCandyKind::ColorBomb) {
                    ++census.colorBombs;
                    break;
                }
                NoteColor(census, special.color);
                // With bombs gone and both stripe directions tested, the last branch takes wrapped
                // candies.
                auto& counts = special.kind == SpecialCandyKind::HorizontalStriped ? census.horizontalStriped
                               : special.kind == SpecialCandyKind::VerticalStriped ? census.verticalStriped
                                                                                   : census.wrapped;
                ++counts[Index(special.color)];
                break;
            }
            case LevelTileKind::SpecialBlock: {
                const auto* block = static_cast<const SpecialBlockTile*>(tile);
                CountFrom(census.blocksFrom[Index(block->type)], block->BlockLayer());
                break;
            }
            case LevelTileKind::Collectable:
                ++census.collectables[Index(static_cast<const CollectableTile*>(tile)->type)];
                break;
            default:
                break;
            }
        }
    }
    // Collectables a goal asks for are added to those already placed, as they may still come in
    // during play: 2 beach balls on the board and a goal of 3 make 5. A negative amount adds
    // nothing.
    for (const auto& goal : level.goals) {
        if (const auto* collect = dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
            // Pot flowers are left out here because they are counted from the sprouts below;
            // adding the goal too would count them twice.
            if (collect->collectableType != CollectableType::PotFlower) {
                census.collectables[Index(collect->collectableType)] += std::max(0, collect->amount);
            }
        }
    }
    // Pot flowers grow from pot sprouts.
    census.collectables[Index(CollectableType::PotFlower)] += census.Blocks(SpecialBlockType::PotSprout);
    // A level that names no colour at all is sized as if it used all of them. This also keeps
    // colorCount above 0.
    if (std::none_of(census.colors.begin(), census.colors.end(), [](bool used) { return used; })) {
        census.colors.fill(true);
    }
    census.colorCount = static_cast<int>(std::count(census.colors.begin(), census.colors.end(), true));
    return census;
}

// A kind that spreads over the board (sand, water) may come to cover every playable cell.
void SizeLayers(std::array<int, LevelPoolSizes::LayerSlots>& out,
                const std::array<int, LevelPoolSizes::LayerSlots>& from, bool spreads, int cells) {
    // A kind that isn't on the board has nothing to spread from, so it gets no copies even if it
    // is a spreading one.
    if (from[0] == 0) {
        return;
    }
    // Spreading raises just layers 0 and 1 to the full board; a layer in use gets one spare copy.
    // Sand in 3 of 81 cells, all at layer 1, gives 82 for layers 0 and 1 and 0 above. Without
    // spreading the same cells would give 4, 4 and 0.
    for (std::size_t l = 0; l < out.size(); ++l) {
        const int spread = spreads && l <= 1 ? cells : 0;
        out[l] = from[l] == 0 && spread == 0 ? 0 : std::max(from[l], spread) + 1;
    }
}

// A null pool is a link the scene leaves out. A count of 0 leaves the pool as it is rather than
// emptying it.
void Reserve(Core::ObjectPool* pool, int copies) {
    if (pool != nullptr && copies > 0) {
        pool->Reserve(copies);
    }
}

void Reserve(Core::LayeredObjectPool* pool, const std::array<int, LevelPoolSizes::LayerSlots>& copies) {
    if (pool == nullptr) {
        return;
    }
    // Layers run up to and including LayerCount, so a pool with a LayerCount of 3 is offered slots
    // 0 to 3. Counts for layers the pool doesn't have are dropped.
    for (int layer = 0; layer < LevelPoolSizes::LayerSlots && layer <= pool->LayerCount(); ++layer) {
        if (copies[Index(layer)] > 0) {
            pool->Reserve(layer, copies[Index(layer)]);
        }
    }
}

} // namespace

// Estimates what play on this level can use, with caps taken from the board's size, so the counts
// stay well below those of a worst-case board where few kinds appear.
LevelPoolSizes LevelPoolSizes::ForLevel(const Level& level) {
    const LevelCensus census = TakeCensus(level);
    const int c = census.cells;
    const int s = census.side;
    // What one colour may come to hold: its fair share of the cells twice over, plus a line of them.
    const int share = (c + census.colorCount - 1) / std::max(1, census.colorCount);
    LevelPoolSizes sizes;
    // Totals over all colours, used further down for the line and wrapped explosions, whose pools
    // aren't split by colour.
    int placedHorizontal = 0;
    int placedVertical = 0;
    int placedWrapped = 0;
    for (std::size_t color = 0; color < Index(CandyColorCount); ++color) {
        placedHorizontal += census.horizontalStriped[color];
        placedWrapped += census.wrapped[color];
        placedVertical += census.verticalStriped[color];
        // Colours the level can't show keep their counts of 0.
        if (!census.colors[color]) {
            continue;
        }
        // With 81 cells, a side of 9 and 6 colours, share is 86 / 6 = 14. A colour without fixed
        // candies then gets 2 * 14 + 9 = 37 plain candies and 14 + 2 = 16 of each special kind.
        // The cap of c + 1 is a full board of one kind plus a spare.
        sizes.candies[color] = std::min(c + 1, census.fixedCandies[color] + 2 * share + s);
        sizes.horizontalStriped[color] = std::min(c + 1, census.horizontalStriped[color] + share + 2);
        sizes.verticalStriped[color] = std::min(c + 1, census.verticalStriped[color] + share + 2);
        sizes.wrapped[color] = std::min(c + 1, census.wrapped[color] + share + 2);
        sizes.candyExplosions[color] = sizes.candies[color];
    }
    // Allows for as many new bombs as the longer side has cells, on top of those placed: 2 placed
    // on a 9 x 9 board give 11.
    sizes.colorBombs = std::min(c + 1, census.colorBombs + s);

    // Of the elements only water spreads, so the others are sized by the cells they start in.
    for (ElementType type : {ElementType::Honey, ElementType::Ice, ElementType::Jelly, ElementType::Water}) {
        SizeLayers(sizes.elements[Index(type)], census.elementsFrom[Index(type)], type == ElementType::Water,
                   c);
    }
    for (SpecialBlockType type : {SpecialBlockType::WoodenCrate, SpecialBlockType::Sand,
                                  SpecialBlockType::Unbreakable, SpecialBlockType::PotSprout}) {
        SizeLayers(sizes.blocks[Index(type)], census.blocksFrom[Index(type)], type == SpecialBlockType::Sand,
                   c);
    }
    for (std::size_t kind = 0; kind < census.collectables.size(); ++kind) {
        // One spare copy for a kind that appears, so a count of 5 gives 6; a kind that doesn't
        // appear stays at 0.
        sizes.collectables[kind] =
            census.collectables[kind] == 0 ? 0 : std::min(c + 1, census.collectables[kind] + 1);
    }
    // Which half of the checkerboard is the dark one is the fill's to say; either may take the larger.
    sizes.lightBackgrounds = std::max(census.lightCells, census.darkCells);
    sizes.darkBackgrounds = sizes.lightBackgrounds;

    sizes.spawnParticles = c + s;
    // A colour bomb swapped with a striped candy fires a line from every candy of one colour at once.
    sizes.horizontalLineExplosions = std::min(c * s, (share + placedHorizontal) * s);
    // With a share of 14, 2 placed vertical candies and a side of 9 this is (14 + 2) * 9 = 144,
    // well under the cap of 729 for 81 cells.
    sizes.verticalLineExplosions = std::min(c * s, (share + placedVertical) * s);
    // A colour bomb swapped with a wrapped candy sets off every candy of one colour as a wrapped one.
    sizes.wrappedExplosions = std::min(c, share + placedWrapped + 2);
    sizes.colorBombExplosions = s;
    // Water shows the jelly effect and may spread to every cell, so its presence adds the whole
    // board to the jelly count. 10 jelly cells and some water on 81 cells give 10 + 81 + 9 = 100.
    const int water = census.Elements(ElementType::Water) > 0 ? c : 0;
    for (ElementType type : {ElementType::Honey, ElementType::Ice, ElementType::Jelly}) {
        const int cells = census.Elements(type) + (type == ElementType::Jelly ? water : 0);
        sizes.elementExplosions[Index(type)] = cells == 0 ? 0 : cells + s;
    }
    for (SpecialBlockType type : {SpecialBlockType::WoodenCrate, SpecialBlockType::Sand}) {
        // Sand is counted as covering the whole board as soon as one cell has it, because it
        // spreads. Crates stay where they are: 12 crates with a side of 9 give 21.
        const int cells = type == SpecialBlockType::Sand && census.Blocks(type) > 0 ? c : census.Blocks(type);
        sizes.blockExplosions[Index(type)] = cells == 0 ? 0 : cells + s;
    }
    // Adds up the counts already sized above, spares included, since one effect pool serves all
    // kinds of collectable.
    int collectables = 0;
    for (int count : sizes.collectables) {
        collectables += count;
    }
    sizes.collectableExplosions = collectables;
    sizes.complimentTexts = 3;
    return sizes;
}

// Must run after the pools are linked, as it copies the links when called. The sizes are computed
// once and then handed out, tiles first and effects after.
void ReadyBoardPoolsForLevel(TilePool& tilePool, FxPool& fxPool, const Level& level) {
    const LevelPoolSizes sizes = LevelPoolSizes::ForLevel(level);
    // The order must be CandyColor's, because the loop below pairs each entry with the sizes at
    // the same index.
    const std::array<Core::ObjectPool*, CandyColorCount> candies = {
        tilePool.blueCandyPool,   tilePool.greenCandyPool, tilePool.orangeCandyPool,
        tilePool.purpleCandyPool, tilePool.redCandyPool,   tilePool.yellowCandyPool};
    const std::array<Core::ObjectPool*, CandyColorCount> horizontal = {
        tilePool.blueHorizontalStripedCandyPool,   tilePool.greenHorizontalStripedCandyPool,
        tilePool.orangeHorizontalStripedCandyPool, tilePool.purpleHorizontalStripedCandyPool,
        tilePool.redHorizontalStripedCandyPool,    tilePool.yellowHorizontalStripedCandyPool};
    const std::array<Core::ObjectPool*, CandyColorCount> vertical = {
        tilePool.blueVerticalStripedCandyPool,   tilePool.greenVerticalStripedCandyPool,
        tilePool.orangeVerticalStripedCandyPool, tilePool.purpleVerticalStripedCandyPool,
        tilePool.redVerticalStripedCandyPool,    tilePool.yellowVerticalStripedCandyPool};
    const std::array<Core::ObjectPool*, CandyColorCount> wrapped = {
        tilePool.blueWrappedCandyPool,   tilePool.greenWrappedCandyPool, tilePool.orangeWrappedCandyPool,
        tilePool.purpleWrappedCandyPool, tilePool.redWrappedCandyPool,   tilePool.yellowWrappedCandyPool};
    const std::array<Core::ObjectPool*, CandyColorCount> explosions = {
        fxPool.blueCandyExplosion,   fxPool.greenCandyExplosion, fxPool.orangeCandyExplosion,
        fxPool.purpleCandyExplosion, fxPool.redCandyExplosion,   fxPool.yellowCandyExplosion};
    for (std::size_t color = 0; color < Index(CandyColorCount); ++color) {
        Reserve(candies[color], sizes.candies[color]);
        Reserve(horizontal[color], sizes.horizontalStriped[color]);
        Reserve(vertical[color], sizes.verticalStriped[color]);
        Reserve(wrapped[color], sizes.wrapped[color]);
        Reserve(explosions[color], sizes.candyExplosions[color]);
    }
    Reserve(tilePool.colorBombCandyPool, sizes.colorBombs);
    // From here to the pot sprouts the sizes are arrays with one count per layer, so these calls
    // go to the layered Reserve.
    Reserve(tilePool.honeyPool, sizes.elements[Index(ElementType::Honey)]);
    Reserve(tilePool.icePool, sizes.elements[Index(ElementType::Ice)]);
    Reserve(tilePool.jellyPool, sizes.elements[Index(ElementType::Jelly)]);
    Reserve(tilePool.waterPool, sizes.elements[Index(ElementType::Water)]);
    Reserve(tilePool.woodenCratePool, sizes.blocks[Index(SpecialBlockType::WoodenCrate)]);
    Reserve(tilePool.sandPool, sizes.blocks[Index(SpecialBlockType::Sand)]);
    Reserve(tilePool.unbreakablePool, sizes.blocks[Index(SpecialBlockType::Unbreakable)]);
    Reserve(tilePool.potSproutPool, sizes.blocks[Index(SpecialBlockType::PotSprout)]);
    Reserve(tilePool.beachBallPool, sizes.collectables[Index(CollectableType::BeachBall)]);
    Reserve(tilePool.floatyUnicornPool, sizes.collectables[Index(CollectableType::FloatyUnicorn)]);
    Reserve(tilePool.potFlowerPool, sizes.collectables[Index(CollectableType::PotFlower)]);
    Reserve(tilePool.lightBgTilePool, sizes.lightBackgrounds);
    Reserve(tilePool.darkBgTilePool, sizes.darkBackgrounds);

    Reserve(fxPool.spawnParticles, sizes.spawnParticles);
    Reserve(fxPool.horizontalStripedCandyExplosion, sizes.horizontalLineExplosions);
    Reserve(fxPool.verticalStripedCandyExplosion, sizes.verticalLineExplosions);
    Reserve(fxPool.wrappedCandyExplosion, sizes.wrappedExplosions);
    Reserve(fxPool.colorBombExplosion, sizes.colorBombExplosions);
    Reserve(fxPool.honeyExplosion, sizes.elementExplosions[Index(ElementType::Honey)]);
    Reserve(fxPool.iceExplosion, sizes.elementExplosions[Index(ElementType::Ice)]);
    // This count already includes the water cells, so water needs no call of its own among the
    // effects.
    Reserve(fxPool.jellyExplosion, sizes.elementExplosions[Index(ElementType::Jelly)]);
    Reserve(fxPool.woodenCrateExplosion, sizes.blockExplosions[Index(SpecialBlockType::WoodenCrate)]);
    Reserve(fxPool.sandExplosion, sizes.blockExplosions[Index(SpecialBlockType::Sand)]);
    Reserve(fxPool.collectableExplosion, sizes.collectableExplosions);
    Reserve(fxPool.complimentTextPool, sizes.complimentTexts);
}

} // namespace Lumora::Game::Common
