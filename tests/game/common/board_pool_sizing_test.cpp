#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/resources.h"
#include "game/common/board_fixture.h"
#include "game/common/frame/m3_board_limits.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

// The pools of the board scene are sized by each level as it loads, so that playing it makes no
// object.
class BoardPoolSizingTest : public BoardFixture {
protected:
    std::vector<Core::ObjectPool*> BoardPools() const {
        std::vector<Core::ObjectPool*> all;
        std::vector<Core::ObjectPool*> pools;
        for (const Engine::Component* group : {static_cast<const Engine::Component*>(board->tilePool),
                                               static_cast<const Engine::Component*>(board->fxPool)}) {
            group->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
            all.insert(all.end(), pools.begin(), pools.end());
        }
        return all;
    }

    int CopiesMade() const {
        int made = 0;
        for (const Core::ObjectPool* pool : BoardPools()) {
            made += pool->CreatedCopies();
        }
        return made;
    }

    // The pools that made copies on demand, with how many, for a failure message; empty when none did.
    std::string Grown() const {
        std::string grown;
        for (const Core::ObjectPool* pool : BoardPools()) {
            if (pool->GrownCopies() > 0) {
                grown += " " + pool->gameObject().name + " +" + std::to_string(pool->GrownCopies());
            }
        }
        return grown;
    }

    // Mostly a possible swap, now and then any neighbouring pair, until the level's limit is spent or
    // `moves` drags have been made.
    void PlayRandomly(std::uint64_t seed, int moves) {
        Engine::Random drags(seed * 7919 + 17);
        for (int drag = 0; drag < moves && board->currentLimit > 0; ++drag) {
            if (!board->possibleSwaps.empty() && drags.Range(0, 5) != 0) {
                const auto& swap = board->possibleSwaps[static_cast<std::size_t>(
                    drags.Range(0, static_cast<int>(board->possibleSwaps.size())))];
                const auto* a = swap.tileA->GetComponent<Common::Tile>();
                const auto* b = swap.tileB->GetComponent<Common::Tile>();
                Drag(a->x, a->y, b->x, b->y);
            } else {
                const int x = drags.Range(0, board->Width() - 1);
                const int y = drags.Range(0, board->Height());
                Drag(x, y, x + 1, y);
            }
            ASSERT_TRUE(Settle()) << "drag " << drag;
        }
    }

    static std::vector<std::string> Uniform(const std::string& token) {
        std::string row = token;
        for (int i = 1; i < 9; ++i) {
            row += " " + token;
        }
        return std::vector<std::string>(9, row);
    }
};

// The scene makes nothing in advance; each load makes what its level can show.
TEST_F(BoardPoolSizingTest, AWhole9By9BoardOfOneKindComesFromCopiesMadeAsItsLevelLoads) {
    EXPECT_EQ(CopiesMade(), 0);
    for (const char* token :
         {"R", "Rh", "Gv", "Bw", "*", "C4:i4", "S:h4", "U:j3", "T:w", "BB:j", "FU", "PF"}) {
        LoadPicture(Uniform(token));
        EXPECT_EQ(Grown(), "") << token;
    }
}

// Kinds a level cannot show get no copies: a level of red, blue and green candies on a 5 x 5 board
// makes no yellow candy, no element, no block and no collectable, and fewer copies than a 9 x 9 board.
TEST_F(BoardPoolSizingTest, KindsTheLevelCannotShowGetNoCopies) {
    LoadPicture({"R B R B R", "B R B R B", "R B R B R", "B R B R B", "R B R B R"},
                {{"availableColors", {"Red", "Blue", "Green"}}});
    const Common::TilePool& tiles = *board->tilePool;
    const Common::FxPool& effects = *board->fxPool;
    EXPECT_GT(tiles.redCandyPool->CreatedCopies(), 0);
    EXPECT_GT(tiles.blueCandyPool->CreatedCopies(), 0);
    EXPECT_GT(effects.redCandyExplosion->CreatedCopies(), 0);
    const std::vector<const Core::ObjectPool*> unused = {tiles.yellowCandyPool,
                                                         tiles.yellowWrappedCandyPool,
                                                         tiles.purpleHorizontalStripedCandyPool,
                                                         tiles.honeyPool,
                                                         tiles.sandPool,
                                                         tiles.beachBallPool,
                                                         tiles.potFlowerPool,
                                                         effects.orangeCandyExplosion,
                                                         effects.iceExplosion,
                                                         effects.woodenCrateExplosion};
    for (const Core::ObjectPool* pool : unused) {
        EXPECT_EQ(pool->CreatedCopies(), 0) << pool->gameObject().name;
    }
    const int small = CopiesMade();
    LoadPicture(Uniform("R"), {{"availableColors", {"Red", "Blue", "Green"}}});
    EXPECT_LT(small, CopiesMade());
}

// Every built-in level, played from a few seeds until its limit is spent, takes every object from
// copies made as it loaded.
class BuiltInLevelPoolSizingTest : public BoardPoolSizingTest, public ::testing::WithParamInterface<int> {};

TEST_P(BuiltInLevelPoolSizingTest, PlaysWithoutAnyPoolGrowing) {
    const int number = GetParam();
    const auto text = Engine::Resources::LoadText("Levels/" + std::to_string(number));
    ASSERT_TRUE(text);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Engine::Random::SeedGame(seed * 1000 + static_cast<std::uint64_t>(number));
        board->LoadLevel(*text);
        StartPlay();
        const int limit = board->currentLimit;
        PlayRandomly(seed, 60);
        EXPECT_GE(board->StartedSwapCount(), std::min(limit, 60) / 3) << "seed " << seed;
        EXPECT_EQ(Grown(), "") << "level " << number << ", seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BuiltInLevelPoolSizingTest, ::testing::Range(1, 31));

// A hand-made level can outgrow the estimate, which gives each of the level's colours its fair share of
// the board: here six colours are available but two thirds of the board is red, and a colour bomb
// swapped with a striped candy fires a line from every red candy at once. The line effects grow, say
// so, and the combo plays out.
TEST_F(BoardPoolSizingTest, AHandMadeLevelThatOutgrowsTheEstimateGrowsAndPlaysOn) {
    LoadPicture({"* Rh R R B R R B R", "R R B R R B R R B", "R B R R B R R B R", "B R R B R R B R R",
                 "R R B R R B R R B", "R B R R B R R B R", "B R R B R R B R R", "R R B R R B R R B",
                 "R B R R B R R B R"},
                {{"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}}});
    Engine::LogCapture log(Engine::LogLevel::Debug, Engine::StderrEcho::Silence);
    StartPlay();
    Drag(0, 0, 1, 0);
    ASSERT_TRUE(Settle());

    const Common::FxPool& effects = *board->fxPool;
    const int lineEffects = effects.horizontalStripedCandyExplosion->CreatedCopies() +
                            effects.verticalStripedCandyExplosion->CreatedCopies();
    EXPECT_GT(effects.horizontalStripedCandyExplosion->GrownCopies() +
                  effects.verticalStripedCandyExplosion->GrownCopies(),
              0)
        << Grown();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Debug, "Object pool 'horizontalStripedCandyExplosion' grew to ") ||
        log.Contains(Engine::LogLevel::Debug, "Object pool 'verticalStripedCandyExplosion' grew to "));
    EXPECT_EQ(board->StartedSwapCount(), 1);
    for (int y = 0; y < board->Height(); ++y) {
        for (int x = 0; x < board->Width(); ++x) {
            EXPECT_NE(TileAt(x, y), nullptr) << x << "," << y;
        }
    }
    // Grown copies are kept, and a reload takes every one of them back.
    RunSeconds(2.0);
    LoadPicture({"* Rh R R B R R B R", "R R B R R B R R B", "R B R R B R R B R", "B R R B R R B R R",
                 "R R B R R B R R B", "R B R R B R R B R", "B R R B R R B R R", "R R B R R B R R B",
                 "R B R R B R R B R"},
                {{"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}}});
    for (const Core::ObjectPool* lines :
         {effects.horizontalStripedCandyExplosion, effects.verticalStripedCandyExplosion}) {
        EXPECT_EQ(lines->StoredCount(), static_cast<std::size_t>(lines->CreatedCopies()));
        EXPECT_EQ(lines->LentCount(), 0u);
    }
    EXPECT_EQ(effects.horizontalStripedCandyExplosion->CreatedCopies() +
                  effects.verticalStripedCandyExplosion->CreatedCopies(),
              lineEffects);
}

// The top layer of a layered pool has no copies in advance: they are made when a level first shows
// them, and a restart lends the same ones again.
TEST_F(BoardPoolSizingTest, RestartingALevelMakesNoNewObject) {
    LoadPicture({"C5 C5 S U T:w R G B O", "R:i5 G:h5 B:j5 O P Y R G B", "Rh Gv Bw * BB FU PF R G",
                 "G B O P Y R G B O", "B O P Y R G B O P", "O P Y R G B O P Y", "P Y R G B O P Y R",
                 "Y R G B O P Y R G", "R G B O P Y R G B"});
    const int afterFirstLoad = CopiesMade();

    for (int restart = 0; restart < 3; ++restart) {
        board->ResetLevelData();
        EXPECT_EQ(CopiesMade(), afterFirstLoad) << "restart " << restart;
    }
}

// One piece for each corner point of the largest board, made once when the scene is built; a 12 x 12
// board takes all of them and makes none.
TEST_F(BoardPoolSizingTest, TheFramePoolHoldsOnePieceForEachCornerOfTheLargestBoard) {
    const Core::ObjectPool& outline = *objects.frame->outlinePool;
    EXPECT_EQ(outline.CreatedCopies(), 13 * 13);
    EXPECT_EQ(outline.StoredCount(), 13u * 13u);

    LoadPicture(Uniform("R"));
    EXPECT_EQ(outline.CreatedCopies(), 13 * 13);
    EXPECT_EQ(outline.StoredCount(), 13u * 13u - 10u * 10u) << "a 9 x 9 board has 10 x 10 corner points";
}

} // namespace
} // namespace Lumora::Testing
