/*
 * Checks how PickFromPool turns a level cell into a pooled game object. A table pairs cells of
 * each kind with the pool, tile kind and layer expected of the object picked, and the loop reads
 * these back from the object's components. Two further tests cover cells that yield null: holes
 * and plain cells, which have no tile, and a random candy whose colour is not chosen yet, which
 * also logs an error.
 */
#include "core/layered_object_pool.h"
#include "core/pooled_layered_object.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/board_pools_builder.h"
#include "game/common/pools/internal/level_tile_picking.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tile_family_fixture.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Game::Common::Testing {
namespace {

using Core::ObjectPool;
using Engine::GameObject;

class PickFromPoolTest : public TileFamilyTest {
protected:
    BoardPools pools = BuildBoardPools(scene.CreateObject("Board"), BoardPoolsOptions::ForBoard(1, 1));
    // Refers into pools, so it must stay declared after it: members are initialised in the order
    // of declaration.
    TilePool& tiles = *pools.tilePool;
};

// Cell is named by the caller and Type follows from the argument. The type is set while the
// concrete class is still known, because the pointer returned is to the base LevelTile.
template <typename Cell, typename Type> std::unique_ptr<LevelTile> MakeCell(Type type) {
    auto cell = std::make_unique<Cell>();
    cell->type = type;
    return cell;
}

std::unique_ptr<LevelTile> MakeBlock(SpecialBlockType type, int layer) {
    auto cell = std::make_unique<SpecialBlockTile>();
    cell->type = type;
    cell->Layer = layer;
    return cell;
}

TEST_F(PickFromPoolTest, EachCellTakesItsTileFromThePoolOfItsKind) {
    struct Case {
        std::string name;
        std::unique_ptr<LevelTile> cell;
        ObjectPool* pool;
        TileKind kind;
        // -1 for tiles without layers, which skips the PooledLayeredObject check.
        int pooledLayer;
    };
    // The unique_ptr makes a Case movable but not copyable, so the table is filled by push_back; a
    // braced list would have to copy its entries.
    std::vector<Case> cases;
    cases.push_back(
        {"red candy", MakeCell<CandyTile>(CandyType::RedCandy), tiles.redCandyPool, TileKind::Candy, -1});
    cases.push_back({"red horizontal",
                     MakeCell<SpecialCandyTile>(SpecialCandyType::RedCandyHorizontalStriped),
                     tiles.redHorizontalStripedCandyPool, TileKind::StripedCandy, -1});
    cases.push_back({"blue vertical", MakeCell<SpecialCandyTile>(SpecialCandyType::BlueCandyVerticalStriped),
                     tiles.blueVerticalStripedCandyPool, TileKind::StripedCandy, -1});
    cases.push_back({"yellow wrapped", MakeCell<SpecialCandyTile>(SpecialCandyType::YellowCandyWrapped),
                     tiles.yellowWrappedCandyPool, TileKind::WrappedCandy, -1});
    cases.push_back({"colour bomb", MakeCell<SpecialCandyTile>(SpecialCandyType::ColorBomb),
                     tiles.colorBombCandyPool, TileKind::ColorBomb, -1});
    // 25 must lead to the same pool as ColorBomb itself, since the reader lets such numbers
    // through as they are.
    cases.push_back({"colour bomb by a larger number",
                     MakeCell<SpecialCandyTile>(static_cast<SpecialCandyType>(25)), tiles.colorBombCandyPool,
                     TileKind::ColorBomb, -1});
    // Layer 0 is picked as layer 1, in line with BlockLayer. The next case takes layer 3 from the
    // same pool, so one pool serves several layers.
    cases.push_back({"crate of layer 0", MakeBlock(SpecialBlockType::WoodenCrate, 0), tiles.woodenCratePool,
                     TileKind::WoodenCrate, 1});
    cases.push_back({"crate of layer 3", MakeBlock(SpecialBlockType::WoodenCrate, 3), tiles.woodenCratePool,
                     TileKind::WoodenCrate, 3});
    cases.push_back(
        {"sand of layer 5", MakeBlock(SpecialBlockType::Sand, 5), tiles.sandPool, TileKind::Sand, 5});
    cases.push_back({"pot sprout", MakeBlock(SpecialBlockType::PotSprout, 1), tiles.potSproutPool,
                     TileKind::PotSprout, 1});
    cases.push_back({"floaty unicorn", MakeCell<CollectableTile>(CollectableType::FloatyUnicorn),
                     tiles.floatyUnicornPool, TileKind::Collectable, -1});
    for (Case& c : cases) {
        GameObject* picked = PickFromPool(*c.cell, tiles);

        // Ends the test on a null pick, as the checks below dereference the object.
        ASSERT_NE(picked, nullptr) << c.name;
        EXPECT_TRUE(picked->activeSelf()) << c.name;
        // The pooled object records the pool it came from, which tells the red horizontal pool
        // from the blue vertical one although both hold StripedCandy.
        EXPECT_EQ(picked->GetComponent<Core::PooledObject>()->pool, c.pool) << c.name;
        EXPECT_EQ(picked->GetComponent<Tile>()->Kind(), c.kind) << c.name;
        if (c.pooledLayer >= 0) {
            EXPECT_EQ(picked->GetComponent<Core::PooledLayeredObject>()->Layer, c.pooledLayer) << c.name;
        }
    }
}

TEST_F(PickFromPoolTest, HolesAndPlainCellsGetNoTile) {
    EXPECT_EQ(PickFromPool(HoleTile{}, tiles), nullptr);
    EXPECT_EQ(PickFromPool(LevelTile{}, tiles), nullptr);
}

TEST_F(PickFromPoolTest, ARandomCandyNotYetColouredIsRefusedWithAnError) {
    CandyTile cell;
    cell.type = CandyType::RandomCandy;
    // Has to exist before the pick to catch its message; the expected error is kept off stderr.
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);

    EXPECT_EQ(PickFromPool(cell, tiles), nullptr);
    // Null alone is also the answer for a hole, so the logged error is what sets this case apart.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "random candy cell was picked before a colour was chosen"));
}

} // namespace
} // namespace Lumora::Game::Common::Testing
