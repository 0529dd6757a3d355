// Gravity passes: what falls where, what is spawned from where, what is collected at the bottom, the
// timings in simulated time and how a pass leaves the board when it settles.

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "game/common/board_fixture.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::TileKind;

// Adds helpers for comparing the two places a tile has: its logical cell, and its position on the
// screen, which lags behind while it falls.
class GravityTest : public BoardFixture {
protected:
    // Positions are stored row by row: on a board 3 wide, cell (0, 2) is index 0 + 2 * 3 = 6.
    Engine::Vector3 CellPosition(int x, int y) const {
        return board->tilePositions[static_cast<std::size_t>(x + y * board->Width())];
    }

    int Played(const std::string& name) const {
        const std::vector<std::string> sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    // Every tile of the board rests on its cell: logically and on the screen.
    void ExpectTilesAtRest() const {
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                const Common::Tile* tile = TileAt(x, y);
                // Holes and empty cells hold no tile and have nothing to compare.
                if (tile == nullptr) {
                    continue;
                }
                EXPECT_EQ(tile->x, x);
                EXPECT_EQ(tile->y, y);
                const Engine::Vector3 position = tile->transform().position();
                EXPECT_NEAR(position.x, CellPosition(x, y).x, 1e-4f) << x << "," << y;
                EXPECT_NEAR(position.y, CellPosition(x, y).y, 1e-4f) << x << "," << y;
            }
        }
    }

    // Frame counts here assume 60 simulated frames a second: 0.4 * 60 = 24.
    static constexpr int FallFrames = 24; // TileFallingTime, 0.4 s
};

TEST_F(GravityTest, TilesFallThroughAHoleAndTheHoleStaysEmpty) {
    // In column 0 the hole is row 2 and the empty cells are rows 3 and 4. Blue drops from 1 to 4
    // and green from 0 to 3, which leaves rows 0 and 1 for new tiles.
    LoadPicture({"G R B", "B G R", "# B G", ". R B", ". G R"});
    Engine::GameObject* green = At(0, 0);
    Engine::GameObject* blue = At(0, 1);
    Common::Tile* greenTile = TileAt(0, 0);

    board->ApplyGravityInternal();

    // The board's cells are updated at once, before a single frame has run; only the tiles' own
    // rows and screen positions follow later.
    EXPECT_EQ(At(0, 4), blue);
    EXPECT_EQ(At(0, 3), green);
    EXPECT_EQ(At(0, 2), nullptr) << "a hole never holds a tile";
    ASSERT_NE(At(0, 0), nullptr);
    ASSERT_NE(At(0, 1), nullptr);
    // The logical row follows when the movement ends.
    RunFrames(FallFrames - 1);
    EXPECT_EQ(greenTile->y, 0);
    RunFrames(1);
    EXPECT_EQ(greenTile->y, 3);
    ExpectTilesAtRest();
}

TEST_F(GravityTest, NothingFallsPastOrIsSpawnedBelowACrate) {
    LoadPicture({"G R B", "C G R", ". B G", ". R B"});
    Engine::GameObject* green = At(0, 0);

    // The crate in row 1 cuts column 0 in two. The empty rows 2 and 3 lie below it, so neither the
    // fill from the top nor the fall of the green candy may count them.
    EXPECT_EQ(board->CalculateEmptyTilesToFill(0), 0);
    EXPECT_EQ(board->CalculateEmptyTilesToFallFrom(0, 0), 0);
    EXPECT_TRUE(board->EnumerateRowsOfEmptyTilesBelowAndUntilSpecialBlock(0, 0).empty());
    // Starting below the crate, the search includes its own starting row when that is empty, hence
    // 2 and 3.
    EXPECT_EQ(board->EnumerateRowsOfEmptyTilesBelowAndUntilSpecialBlock(0, 2), (std::vector<int>{2, 3}));

    board->ApplyGravityInternal();
    RunFrames(FallFrames);

    EXPECT_EQ(At(0, 0), green);
    EXPECT_EQ(TileAt(0, 1)->Kind(), TileKind::WoodenCrate);
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_EQ(At(0, 3), nullptr);
}

TEST_F(GravityTest, ACandyFallsPastAPotFlowerThatStays) {
    LoadPicture({"G R B", "PF G R", ". B G"});
    Engine::GameObject* green = At(0, 0);
    Engine::GameObject* flower = At(0, 1);

    // The flower in row 1 is neither an obstacle nor an empty cell to land on: the distance is 2,
    // taking green from row 0 straight to row 2.
    EXPECT_EQ(board->CalculateEmptyTilesToFallFrom(0, 0), 2);
    board->ApplyGravityInternal();

    EXPECT_EQ(At(0, 2), green);
    EXPECT_EQ(At(0, 1), flower);
    ASSERT_NE(TileAt(0, 0), nullptr);
    // The refilled top cell must hold a new tile, not the flower moved upwards.
    EXPECT_NE(TileAt(0, 0)->Kind(), TileKind::PotFlower);
    RunFrames(FallFrames);
    ExpectTilesAtRest();
}

TEST_F(GravityTest, ThreeEmptyCellsAtTheTopAreFilledFromThreeTwoAndOneCellsAbove) {
    LoadPicture({". R B", ". G R", ". B G", "B R B"});
    ASSERT_EQ(board->CalculateEmptyTilesToFill(0), 3);

    board->ApplyGravityInternal();

    const Engine::Vector3 top = CellPosition(0, 0);
    for (int row = 0; row < 3; ++row) {
        const Common::Tile* spawned = TileAt(0, row);
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->y, row) << "a spawned tile knows its cell from the start";
        // Row 0 starts 3 cells above the top, row 1 starts 2 and row 2 starts 1. Each then travels
        // the same 3 cells, so the tiles cannot overtake one another.
        const float cellsAbove = static_cast<float>(3 - row);
        EXPECT_NEAR(spawned->transform().position().y, top.y + board->tileH * cellsAbove, 1e-4f) << row;
        EXPECT_NEAR(spawned->transform().position().x, top.x, 1e-4f);
    }
    // Halfway they keep their order.
    RunFrames(FallFrames / 2);
    EXPECT_GT(TileAt(0, 0)->transform().position().y, TileAt(0, 1)->transform().position().y);
    EXPECT_GT(TileAt(0, 1)->transform().position().y, TileAt(0, 2)->transform().position().y);
    RunFrames(FallFrames / 2);
    ExpectTilesAtRest();
}

TEST_F(GravityTest, CandyFallingPlaysOncePerPassWhenAnExistingTileFell) {
    // The U row caps the columns, so nothing is spawned and the green candy is the only tile that
    // moves. The sound is due when its fall ends, on frame 24.
    LoadPicture({"U U U", "G R B", ". G R", ". B G"});
    board->ApplyGravity(false);

    RunFrames(FallFrames - 1);
    EXPECT_EQ(Played("CandyFalling"), 0);
    RunFrames(1);
    EXPECT_EQ(Played("CandyFalling"), 1);
    // This reaches frame 35, one short of the end of the pass, so a second sound could only come
    // from the same pass.
    RunFrames(11);
    EXPECT_EQ(Played("CandyFalling"), 1);
}

TEST_F(GravityTest, SpawnedTilesAloneDoNotPlayCandyFalling) {
    // The empty cells of column 0 have only spawned tiles above them; the blue candy at the bottom
    // already rests.
    LoadPicture({". R B", ". G R", "B B G"});
    board->ApplyGravity(false);

    RunFrames(35);
    EXPECT_NE(At(0, 0), nullptr);
    EXPECT_EQ(Played("CandyFalling"), 0);
}

TEST_F(GravityTest, AFallEndingForATileLentAgainMeanwhileLeavesItAlone) {
    // Blown up during its fall and lent again by its pool: to another cell, or back into the very
    // cell it fell from.
    for (const auto& [x, y] : {std::pair{2, 0}, std::pair{0, 0}}) {
        LoadPicture({"B R G", ". G R", ". B G"});
        Engine::GameObject* blue = At(0, 0);
        Common::Tile* blueTile = TileAt(0, 0);
        board->ApplyGravityInternal();
        ASSERT_EQ(At(0, 2), blue);

        // The cell is cleared before the tile goes back, so that the board does not keep pointing
        // at a pooled object.
        board->SetTile(nullptr, 0, 2);
        blue->GetComponent<Core::PooledObject>()->pool->ReturnObject(blue, 0);
        // The test is only meaningful if the pool hands out the very same object, so this is
        // asserted.
        ASSERT_EQ(board->tileFactory->GetCandyTile(Common::CandyColor::Blue), blue);
        board->SetTileValues(blueTile, x, y);
        board->SetTile(blue, x, y);

        // The first fall would end in this time and write its target row 2 into the tile, which
        // now belongs in row 0.
        RunFrames(FallFrames);

        EXPECT_EQ(blueTile->x, x);
        EXPECT_EQ(blueTile->y, y) << "lent to " << x << "," << y;
        // Lets the board come to rest before the next picture is loaded.
        ASSERT_TRUE(Settle());
    }
}

TEST_F(GravityTest, ALevelLoadedDuringAPassIsLeftAloneAndCanBePlayed) {
    // Loaded during the pass's first wait, then during the wait after the falls.
    for (const int framesBeforeLoading : {6, 20}) {
        LoadPicture({"U U U", "G R B", ". G R", "R B G"});
        board->StartGravity(0.2f, false);
        RunFrames(static_cast<std::uint64_t>(framesBeforeLoading));
        LoadPicture({"R G B", "G B R", "B R G"});
        // A copy of the pointers, so a tile that is moved, removed or spawned later makes the
        // comparison fail.
        const std::vector<Engine::GameObject*> loaded = board->tiles;

        // Longer than the whole old pass of 12 + 36 = 48 frames, so anything it still meant to do
        // would have happened.
        RunFrames(60);

        EXPECT_EQ(board->tiles, loaded) << framesBeforeLoading;
        EXPECT_FALSE(board->inputLocked);
        EXPECT_FALSE(board->IsResolving());
        EXPECT_EQ(sceneServices.endGameChecks, 0);
    }
}

TEST_F(GravityTest, ACollectableOnAHoleAtTheBottomIsCollected) {
    LoadPicture({"G R B", "BB G R", "# B G"});
    Engine::GameObject* ball = At(0, 1);
    // Score and refreshes are compared as differences, because loading the picture may already
    // have changed them.
    const int score = board->gameState.score;
    const int refreshes = hud.goalRefreshes;

    // The hole in row 2 holds no tile, so the lowest tile of column 0 is the ball in row 1.
    EXPECT_EQ(board->GetBottomTileForRow(0), ball);
    EXPECT_TRUE(board->AutoCollectWhenReachingBottom(ball));
    ASSERT_TRUE(board->CollectCollectables());

    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_FALSE(ball->activeSelf()) << "back in its pool";
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::BeachBall], 1);
    EXPECT_EQ(board->gameState.score - score,
              board->gameConfig.GetTileScore(Common::TileScoreType::Collectable));
    EXPECT_EQ(Played("Collectable"), 1);
    EXPECT_EQ(hud.goalRefreshes, refreshes + 1);
    EXPECT_FALSE(board->CollectCollectables()) << "nothing is left at the bottom";
}

TEST_F(GravityTest, OnlyTheLowestTileOfAColumnLeavesAndPotFlowersWaitForTheirOwnRule) {
    LoadPicture({"BB FU G", "G R PF", "R G BB", "B B R"});

    EXPECT_EQ(board->GetBottomTileForRow(0), At(0, 3));
    // A candy is refused because it is not collectable, and the pot flower in the next check
    // because it follows a separate rule.
    EXPECT_FALSE(board->AutoCollectWhenReachingBottom(At(0, 3)));
    EXPECT_FALSE(board->AutoCollectWhenReachingBottom(At(2, 1)));
    EXPECT_FALSE(board->CollectCollectables()) << "every column ends in a candy";

    LoadPicture({"BB FU G", "G R B", "R G PF", "B FU #"});
    // The hole in row 3 makes the flower in row 2 the lowest tile of its column, so its position
    // alone would qualify it.
    EXPECT_EQ(board->GetBottomTileForRow(2), At(2, 2));
    // Only column 1 qualifies, with its collectable in row 3. Despite its name the call is no mere
    // query: the cell is already empty afterwards.
    const std::vector<Engine::GameObject*> atTheBottom = board->GetAllCollectablesAtTheBottom();
    ASSERT_EQ(atTheBottom.size(), 1u);
    EXPECT_EQ(atTheBottom[0]->GetComponent<Common::Tile>()->Kind(), TileKind::Collectable);
    EXPECT_EQ(At(1, 3), nullptr);
    EXPECT_NE(At(2, 2), nullptr) << "the pot flower stays for the pot flowers' own collection";
}

TEST_F(GravityTest, ASettlingPassUnlocksRecomputesRestartsAndLetsTheSceneCheckTheEnd) {
    // Capped columns spawn nothing, so the pass is the only one.
    LoadPicture({"U U U U", "G R B G", ". G R B", "R B G R"});
    board->RestartHighlightBestMatchRoutine();
    board->RestartRegenerateLevelRoutine();
    // Emptied, and explodedSand set, so that the checks at the end can only pass if the pass
    // itself restored them.
    board->possibleSwaps.clear();
    board->explodedSand = true;
    int unlocked = 0;
    (void)board->OnInputUnlocked.Subscribe([&unlocked] { ++unlocked; });

    board->ApplyGravity(true);
    // The lock and the stopping of both routines happen within the call, before the first frame.
    EXPECT_TRUE(board->inputLocked);
    EXPECT_TRUE(board->IsResolving());
    EXPECT_FALSE(board->highlightBestMatchRoutine.IsRunning());
    EXPECT_FALSE(board->regenerateLevelRoutine.IsRunning());

    // PostGravityDelay is 0.6 s, 36 frames.
    RunFrames(35);
    EXPECT_TRUE(board->inputLocked);
    EXPECT_EQ(sceneServices.endGameChecks, 0);
    RunFrames(1);
    EXPECT_FALSE(board->inputLocked);
    EXPECT_FALSE(board->IsResolving());
    EXPECT_FALSE(board->explodedSand);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(sceneServices.endGameChecks, 1);
    EXPECT_TRUE(board->highlightBestMatchRoutine.IsRunning());
    EXPECT_TRUE(board->regenerateLevelRoutine.IsRunning());
    // The stored swaps must match a fresh search of the settled board, since the old ones refer to
    // tiles that have moved.
    EXPECT_EQ(board->possibleSwaps, board->GetCurrentPossibleSwaps());
    EXPECT_FALSE(board->possibleSwaps.empty());
}

TEST_F(GravityTest, ADelayedPassWaitsBeforeAnythingFalls) {
    LoadPicture({"U U U", "G R B", ". G R", "R B G"});
    Engine::GameObject* green = At(0, 1);

    board->StartGravity(0.2f, false);
    EXPECT_TRUE(board->inputLocked);
    // 0.2 s is 12 frames. After 11 the board is untouched; on the twelfth the cell changes at
    // once, although the tile is still falling on the screen.
    RunFrames(11);
    EXPECT_EQ(At(0, 1), green);
    RunFrames(1);
    EXPECT_EQ(At(0, 2), green);
}

TEST_F(GravityTest, DuringTheAwardAPassCollectsAndRepeatsButLooksForNoMatch) {
    // In column 3 the ball drops from row 2 to 3 and the blue candy from 1 to 2, next to two other
    // blues. That brief second match must be left alone: once the ball is collected, the next pass
    // takes the blue on to row 3.
    LoadPicture({"U U U U", "R R R B", "G B B BB", "B G G ."});
    board->currentlyAwarding = true;

    board->ApplyGravity(false);
    // The ball falls into the empty cell, is collected after the pass, and a second pass runs.
    RunFrames(36);
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::BeachBall], 1);
    EXPECT_TRUE(board->IsResolving());
    RunFrames(36);
    EXPECT_FALSE(board->IsResolving());

    EXPECT_EQ(board->GetMatchesToSolve().size(), 1u) << "the reds are left for after the award";
    // The end-of-game check is skipped too while the award is running.
    EXPECT_EQ(sceneServices.endGameChecks, 0);
}

} // namespace
} // namespace Lumora::Testing
