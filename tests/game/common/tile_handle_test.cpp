// Tiles are held by handles wherever the board keeps them across a change of the board: a handle
// notices that its tile has gone back to its pool, even when the object has come out again at the
// same address as another tile. And the routines that keep the board busy count themselves, so a
// routine stopped half-way leaves the board at rest.

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "game/common/board_fixture.h"
#include "game/common/tiles/tile_handle.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::TileHandle;

class TileHandleTest : public BoardFixture {
public:
    void StartPlayForTests() { StartPlay(); }

protected:
    // Takes the tile off and has its pool lend the same object again.
    Engine::GameObject* ExplodeAndLendAgain(Engine::GameObject* tile) {
        Core::ObjectPool* pool = tile->GetComponent<Core::PooledObject>()->pool;
        board->SolveTileExplosion(tile, false);
        EXPECT_FALSE(tile->activeSelf());
        return pool->GetObject(0);
    }
};

TEST_F(TileHandleTest, AHandleReachesItsTileUntilTheTileGoesBackAndNotWhenItComesOutAgain) {
    LoadPicture({"R G B", "G B R", "B R G"});
    Engine::GameObject* red = At(0, 0);
    const TileHandle handle(red);
    EXPECT_EQ(handle.Get(), red);
    EXPECT_EQ(handle, TileHandle(red)) << "two handles of one loan";
    EXPECT_EQ(TileAt(0, 0)->Handle(), handle);

    Engine::GameObject* again = ExplodeAndLendAgain(red);
    ASSERT_EQ(again, red) << "the pool lends the object it was just given back";
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle == red);
    EXPECT_NE(TileHandle(again), handle) << "same address, another loan";
    EXPECT_EQ(TileHandle(again).Get(), red);
    EXPECT_EQ(TileHandle().Get(), nullptr);
    EXPECT_TRUE(TileHandle() == nullptr);
}

TEST_F(TileHandleTest, AListedSwapWhoseTileHasLeftTheBoardNoLongerAcceptsItsObject) {
    // Moving the blue of (2, 1) up lines up three blues in row 0.
    LoadPicture({"B B R G", "O P B Y", "G R O P"});
    ASSERT_EQ(board->possibleSwaps.size(), 1u);
    Engine::GameObject* movedBlue = At(2, 1);
    Engine::GameObject* red = At(2, 0);
    ASSERT_TRUE(board->possibleSwaps[0].tileA == red && board->possibleSwaps[0].tileB == movedBlue);
    board->selectedTile = movedBlue;
    EXPECT_TRUE(board->IsSwappingPossible(red));

    // The red goes and its object comes back as a fresh tile in the same cell.
    Engine::GameObject* fresh = ExplodeAndLendAgain(red);
    ASSERT_EQ(fresh, red);
    board->SetTile(fresh, 2, 0);

    EXPECT_FALSE(board->IsSwappingPossible(fresh));
    EXPECT_TRUE(board->GetTilesThatWouldMatch(board->possibleSwaps[0], Common::ConsiderMatchMode::AllMatches)
                    .empty());
    EXPECT_EQ(board->CalculateMatchScore(board->possibleSwaps[0]), 0);
}

// Starts a routine of one kind and stops half-way by loading the level again.
struct BusyMoment {
    std::string name;
    std::vector<std::string> picture;
    std::function<void(TileHandleTest&, Common::GameBoard&)> start;
    double runFor;
};

class RoutineStoppedByALoadTest : public TileHandleTest, public ::testing::WithParamInterface<BusyMoment> {};

TEST_P(RoutineStoppedByALoadTest, LeavesTheBoardAtRest) {
    const BusyMoment& moment = GetParam();
    LoadPicture(moment.picture);
    moment.start(*this, *board);
    RunSeconds(moment.runFor);
    ASSERT_TRUE(board->IsResolving()) << "the routine is under way when the level loads";

    LoadPicture(moment.picture);

    EXPECT_FALSE(board->IsResolving());
    EXPECT_TRUE(board->IsAtRest());
    RunSeconds(5);
    EXPECT_TRUE(board->IsAtRest()) << "nothing of the stopped routine comes back";
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, RoutineStoppedByALoadTest,
    ::testing::Values(BusyMoment{"GravityPassWhileTilesFall",
                                 {". . .", "R G B", "G B R"},
                                 [](TileHandleTest&, Common::GameBoard& board) { board.ApplyGravity(true); },
                                 0.2},
                      BusyMoment{
                          "GravityPassInItsDelay",
                          {". . .", "R G B", "G B R"},
                          [](TileHandleTest&, Common::GameBoard& board) { board.StartGravity(0.2f, false); },
                          0.1},
                      BusyMoment{"DelayedExplosion",
                                 {"G Rh B", "O P Y", "Y O G"},
                                 [](TileHandleTest&, Common::GameBoard& board) {
                                     board.ExplodeGeneratedTiles({board.GetTile(1, 0)});
                                 },
                                 0.5},
                      BusyMoment{"Regeneration",
                                 // No swap lines up three: a second of rest starts the regeneration, which
                                 // waits a second more.
                                 {"R G B", "G B R", "B R G"},
                                 [](TileHandleTest& test, Common::GameBoard&) { test.StartPlayForTests(); },
                                 1.5}),
    [](const ::testing::TestParamInfo<BusyMoment>& info) { return info.param.name; });

} // namespace
} // namespace Lumora::Testing
