/*
 * Sizes the board's object pools and builds them. BoardPoolSizes::ForBoard turns a width and
 * height into worst-case copy counts, which travel in the options to BuildBoardPools. That makes
 * one inactive holder for tiles and one for effects, lets BuildTilePools and BuildFxPools hang a
 * child pool under it for each link through a PoolMaker, and switches the holders on once the
 * links are set. The colour arrays are indexed by CandyColor's number, so their order must match
 * the enum's.
 */
#include "game/common/pools/board_pools_builder.h"

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/asset_catalog.h"
#include "engine/game_object.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Game::Common {

namespace {

using Core::LayeredObjectPool;
using Core::ObjectPool;
using Engine::GameObject;
using Engine::ObjectTemplate;
namespace T = TileTemplates;

// Pools are made inside an inactive holder, so that every link and template is in place when the
// components first wake (pools decide whether they can preload, the tile and effect pools build their
// lookup tables).
class PoolMaker {
public:
    // Keeps a reference to the holder, which must outlive the maker and still be inactive while
    // pools are made.
    PoolMaker(GameObject& holder, int maxPreloadedCopies)
        : holder_(holder), maxPreloadedCopies_(maxPreloadedCopies) {}

    // The pool's fields are set after AddComponent, which works because the inactive holder keeps
    // the component from waking half filled. The returned pointer doesn't own the pool: it lives
    // as a component of the new child.
    ObjectPool* Plain(std::string name, ObjectTemplate objectTemplate, int initialSize) {
        auto& pool = holder_.CreateChild(std::move(name)).AddComponent<ObjectPool>();
        pool.objectTemplate = std::move(objectTemplate);
        pool.initialSize = initialSize;
        pool.maxPreloadedCopies = maxPreloadedCopies_;
        return &pool;
    }

    // Works like Plain, but takes one template per layer, and initialSize counts the copies of
    // each layer rather than of the whole pool.
    LayeredObjectPool* Layered(std::string name, std::vector<ObjectTemplate> layerTemplates,
                               int initialSize) {
        auto& pool = holder_.CreateChild(std::move(name)).AddComponent<LayeredObjectPool>();
        pool.layerTemplates = std::move(layerTemplates);
        pool.initialSize = initialSize;
        pool.maxPreloadedCopies = maxPreloadedCopies_;
        return &pool;
    }

private:
    GameObject& holder_;
    int maxPreloadedCopies_;
};

// Indexed by CandyColor's number: 0 gives "blue" and 5 gives "yellow". A reordered enum would put
// wrong names on the pools without any compile error.
constexpr std::array<const char*, CandyColorCount> LinkColors = {"blue",   "green", "orange",
                                                                 "purple", "red",   "yellow"};

// Builds a child's name to match the link it fills: Link(2, "CandyPool") gives "orangeCandyPool".
// The colour must lie between 0 and CandyColorCount - 1, as the index isn't checked.
std::string Link(int color, const char* rest) {
    return fmt::format("{}{}", LinkColors[static_cast<std::size_t>(color)], rest);
}

void BuildTilePools(TilePool& tilePool, PoolMaker& make, const BoardPoolsOptions& options) {
    const BoardPoolSizes& sizes = options.sizes;
    // These arrays hold the addresses of the links, not the pools, so that the loop below can
    // write each new pool into its own member of tilePool.
    std::array<ObjectPool**, CandyColorCount> candies = {
        &tilePool.blueCandyPool,   &tilePool.greenCandyPool, &tilePool.orangeCandyPool,
        &tilePool.purpleCandyPool, &tilePool.redCandyPool,   &tilePool.yellowCandyPool};
    std::array<ObjectPool**, CandyColorCount> horizontal = {
        &tilePool.blueHorizontalStripedCandyPool,   &tilePool.greenHorizontalStripedCandyPool,
        &tilePool.orangeHorizontalStripedCandyPool, &tilePool.purpleHorizontalStripedCandyPool,
        &tilePool.redHorizontalStripedCandyPool,    &tilePool.yellowHorizontalStripedCandyPool};
    std::array<ObjectPool**, CandyColorCount> vertical = {
        &tilePool.blueVerticalStripedCandyPool,   &tilePool.greenVerticalStripedCandyPool,
        &tilePool.orangeVerticalStripedCandyPool, &tilePool.purpleVerticalStripedCandyPool,
        &tilePool.redVerticalStripedCandyPool,    &tilePool.yellowVerticalStripedCandyPool};
    std::array<ObjectPool**, CandyColorCount> wrapped = {
        &tilePool.blueWrappedCandyPool,   &tilePool.greenWrappedCandyPool, &tilePool.orangeWrappedCandyPool,
        &tilePool.purpleWrappedCandyPool, &tilePool.redWrappedCandyPool,   &tilePool.yellowWrappedCandyPool};
    // One pass fills the four links of a colour: c = 0 sets the blue plain, horizontal, vertical
    // and wrapped pools, each with tilesPerKind copies.
    for (int c = 0; c < CandyColorCount; ++c) {
        const auto color = static_cast<CandyColor>(c);
        const auto i = static_cast<std::size_t>(c);
        *candies[i] = make.Plain(Link(c, "CandyPool"), T::CandyTemplate(color, options.candyPictures),
                                 sizes.tilesPerKind);
        *horizontal[i] =
            make.Plain(Link(c, "HorizontalStripedCandyPool"),
                       T::StripedCandyTemplate(StripeDirection::Horizontal, color), sizes.tilesPerKind);
        *vertical[i] =
            make.Plain(Link(c, "VerticalStripedCandyPool"),
                       T::StripedCandyTemplate(StripeDirection::Vertical, color), sizes.tilesPerKind);
        *wrapped[i] =
            make.Plain(Link(c, "WrappedCandyPool"), T::WrappedCandyTemplate(color), sizes.tilesPerKind);
    }
    // A colour bomb has no colour of its own, so a single pool outside the loop serves them all.
    tilePool.colorBombCandyPool =
        make.Plain("colorBombCandyPool", T::ColorBombTemplate(), sizes.tilesPerKind);

    // Elements and blocks are worn down layer by layer and each layer has its own stack, so the
    // size is given per layer. On a 9 x 9 board that is 81 copies for each.
    const int perLayer = sizes.copiesPerLayer;
    tilePool.honeyPool = make.Layered("honeyPool", T::ElementLayerTemplates(ElementType::Honey), perLayer);
    tilePool.icePool = make.Layered("icePool", T::ElementLayerTemplates(ElementType::Ice), perLayer);
    tilePool.jellyPool = make.Layered("jellyPool", T::ElementLayerTemplates(ElementType::Jelly), perLayer);
    tilePool.waterPool = make.Layered("waterPool", T::ElementLayerTemplates(ElementType::Water), perLayer);
    tilePool.woodenCratePool = make.Layered(
        "woodenCratePool", T::SpecialBlockLayerTemplates(SpecialBlockType::WoodenCrate), perLayer);
    tilePool.sandPool =
        make.Layered("sandPool", T::SpecialBlockLayerTemplates(SpecialBlockType::Sand), perLayer);
    tilePool.unbreakablePool = make.Layered(
        "unbreakablePool", T::SpecialBlockLayerTemplates(SpecialBlockType::Unbreakable), perLayer);
    tilePool.potSproutPool =
        make.Layered("potSproutPool", T::SpecialBlockLayerTemplates(SpecialBlockType::PotSprout), perLayer);

    tilePool.beachBallPool =
        make.Plain("beachBallPool", T::CollectableTemplate(CollectableType::BeachBall), sizes.tilesPerKind);
    tilePool.floatyUnicornPool = make.Plain(
        "floatyUnicornPool", T::CollectableTemplate(CollectableType::FloatyUnicorn), sizes.tilesPerKind);
    tilePool.potFlowerPool =
        make.Plain("potFlowerPool", T::CollectableTemplate(CollectableType::PotFlower), sizes.tilesPerKind);

    // The flag picks the dark template. Both pools get the size of the larger checkerboard half,
    // so it doesn't matter which half the fill makes dark.
    tilePool.lightBgTilePool =
        make.Plain("lightBgTilePool", T::BackgroundCellTemplate(false), sizes.backgroundsEach);
    tilePool.darkBgTilePool =
        make.Plain("darkBgTilePool", T::BackgroundCellTemplate(true), sizes.backgroundsEach);
}

// Fills the effect links in the same way as the tile links. Effects have no layers, so each of
// them gets a plain pool.
void BuildFxPools(FxPool& fxPool, PoolMaker& make, const BoardPoolsOptions& options) {
    const BoardPoolSizes& sizes = options.sizes;
    fxPool.spawnParticles = make.Plain("spawnParticles", T::SpawnParticlesTemplate(), sizes.spawnParticles);
    std::array<ObjectPool**, CandyColorCount> candies = {
        &fxPool.blueCandyExplosion,   &fxPool.greenCandyExplosion, &fxPool.orangeCandyExplosion,
        &fxPool.purpleCandyExplosion, &fxPool.redCandyExplosion,   &fxPool.yellowCandyExplosion};
    for (int c = 0; c < CandyColorCount; ++c) {
        *candies[static_cast<std::size_t>(c)] =
            make.Plain(Link(c, "CandyExplosion"), T::CandyExplosionTemplate(static_cast<CandyColor>(c)),
                       sizes.candyExplosionsPerColor);
    }
    fxPool.horizontalStripedCandyExplosion = make.Plain(
        "horizontalStripedCandyExplosion", T::StripedExplosionTemplate(StripeDirection::Horizontal),
        sizes.lineExplosionsPerDirection);
    fxPool.verticalStripedCandyExplosion =
        make.Plain("verticalStripedCandyExplosion", T::StripedExplosionTemplate(StripeDirection::Vertical),
                   sizes.lineExplosionsPerDirection);
    fxPool.wrappedCandyExplosion =
        make.Plain("wrappedCandyExplosion", T::WrappedExplosionTemplate(), sizes.wrappedExplosions);
    fxPool.colorBombExplosion =
        make.Plain("colorBombExplosion", T::ColorBombExplosionTemplate(), sizes.colorBombExplosions);
    fxPool.honeyExplosion = make.Plain("honeyExplosion", T::ElementExplosionTemplate(ElementType::Honey),
                                       sizes.elementExplosionsEach);
    fxPool.iceExplosion = make.Plain("iceExplosion", T::ElementExplosionTemplate(ElementType::Ice),
                                     sizes.elementExplosionsEach);
    // There is no water pool among the effects: FxPool's lookup table answers water with this one.
    fxPool.jellyExplosion = make.Plain("jellyExplosion", T::ElementExplosionTemplate(ElementType::Jelly),
                                       sizes.elementExplosionsEach);
    // Of the block types just crates and sand get an effect pool; the lookup in FxPool answers
    // null for the others.
    fxPool.woodenCrateExplosion =
        make.Plain("woodenCrateExplosion", T::SpecialBlockExplosionTemplate(SpecialBlockType::WoodenCrate),
                   sizes.blockExplosionsEach);
    fxPool.sandExplosion = make.Plain(
        "sandExplosion", T::SpecialBlockExplosionTemplate(SpecialBlockType::Sand), sizes.blockExplosionsEach);
    fxPool.collectableExplosion =
        make.Plain("collectableExplosion", T::CollectableExplosionTemplate(), sizes.collectableExplosions);
    fxPool.complimentTextPool =
        make.Plain("complimentTextPool", T::ComplimentTextTemplate(options.complimentTextBehaviour),
                   sizes.complimentTexts);
}

} // namespace

BoardPoolSizes BoardPoolSizes::ForBoard(int width, int height) {
    // Checked before any product is formed, so that a zero or negative side can't lead to negative
    // pool sizes and an oversized one can't ask for huge preloads.
    if (width < 1 || height < 1 || width > MaxLevelSide || height > MaxLevelSide) {
        throw std::invalid_argument(
            fmt::format("Board pools for {} x {} cells: each side must be between 1 and {}", width, height,
                        MaxLevelSide));
    }
    const int cells = width * height;
    const int side = std::max(width, height);
    // One effect for each layer a block can lose, and one more for the blast that lists it.
    constexpr int blockHitsPerStep = T::LayerTemplateCount + 1;
    BoardPoolSizes sizes;
    // For a 7 x 9 board cells is 63 and side is 9, which gives 64 tiles per kind, 2 * 63 + 9 = 135
    // spawn particles and 63 * 9 = 567 line explosions per direction.
    sizes.tilesPerKind = cells + 1;
    sizes.copiesPerLayer = cells;
    // Rounds up for an odd cell count, where one half of the checkerboard has a cell more: 63
    // cells give 32, and so do 64.
    sizes.backgroundsEach = (cells + 1) / 2;
    sizes.spawnParticles = 2 * cells + side;
    sizes.candyExplosionsPerColor = 2 * cells;
    sizes.lineExplosionsPerDirection = cells * side;
    sizes.wrappedExplosions = cells;
    sizes.colorBombExplosions = cells;
    sizes.elementExplosionsEach = 2 * cells;
    sizes.blockExplosionsEach = blockHitsPerStep * cells;
    sizes.collectableExplosions = cells;
    sizes.complimentTexts = 3;
    return sizes;
}

// The order of steps matters here: register pictures, make inactive holders, set the links, then
// activate. The returned pointers don't own the pools, which belong to the holders under parent.
BoardPools BuildBoardPools(GameObject& parent, const BoardPoolsOptions& options) {
    // Registered before any template is made, so that the catalogue knows the visuals by the time
    // a copy asks for its picture.
    if (options.candyPictures == T::PictureLoading::Asynchronous) {
        T::RegisterAsynchronousCandyVisuals(Engine::AssetCatalog::Current());
    }
    GameObject& tileHolder = parent.CreateChild("TilePool");
    // Must come before AddComponent: on an active holder the TilePool would wake at once and build
    // its lookup tables from null links.
    tileHolder.SetActive(false);
    auto& tilePool = tileHolder.AddComponent<TilePool>();
    PoolMaker tileMaker(tileHolder, options.maxPreloadedCopies);
    BuildTilePools(tilePool, tileMaker, options);

    GameObject& fxHolder = parent.CreateChild("FxPool");
    fxHolder.SetActive(false);
    auto& fxPool = fxHolder.AddComponent<FxPool>();
    PoolMaker fxMaker(fxHolder, options.maxPreloadedCopies);
    BuildFxPools(fxPool, fxMaker, options);

    // Activation wakes the components, and FxPool's Awake copies its links into the lookup tables.
    // A link set after this point would be missing from them until BuildLookupTables runs again.
    tileHolder.SetActive(true);
    fxHolder.SetActive(true);
    return {&tilePool, &fxPool};
}

} // namespace Lumora::Game::Common
