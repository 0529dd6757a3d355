// The player's drag turned into swaps, through the real pointer, picks and animations.

#include "engine/animator.h"
#include "game/common/board_fixture.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"

#include <memory>

namespace Lumora::Testing {
namespace {

// Records what the board asks of the bridge at the first action.
class RecordingBridge final : public Common::GameSceneInvoker {
public:
    int livesConsumed = 0;
    int boosterConsumptions = 0;

    std::string GetLevelContentsToLoad() override { return {}; }
    std::int32_t SpendSoftCurrency(int) override { return 0; }
    std::int32_t SpendHardCurrency(int) override { return 0; }
    bool CanUseQAMenu() override { return false; }
    // Counts the call and reports success, since the counter is above zero once raised. The tests
    // read the counters to tell how often the board asked, while the other answers of this bridge
    // are empty, zero or false.
    bool ConsumeLife() override { return ++livesConsumed > 0; }
    bool ConsumeSelectedBoosters() override { return ++boosterConsumptions > 0; }
    void OnLoss() override {}
    void OnGameFinished() override {}
    bool FireworkBoosterSelected() override { return false; }
    bool BombBoosterSelected() override { return false; }
    bool CrystalBallBoosterSelected() override { return false; }
    bool ConsumePowerUp(Common::PowerUpType) override { return false; }
    std::int32_t GetPowerUpCost(Common::PowerUpType) override { return 0; }
    std::int32_t GetPowerUpSaleQty(Common::PowerUpType) override { return 0; }
    bool AddPowerUps(Common::PowerUpType, int) override { return false; }
    bool ShowConfirmations() override { return false; }
    std::string GetPowerUpName(Common::PowerUpType) override { return {}; }
    std::string GetPowerUpDescription(Common::PowerUpType) override { return {}; }
    void TrackSpentHCForPowerUps(int, Common::PowerUpType) override {}
    void TrackSpentHCForExtraMoves(int, int) override {}
};

// Drives the board through pointer events, one frame at a time, with a recording bridge installed
// in place of a real one.
class InputSwapTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Install takes over ownership and hands back a reference to the installed bridge. The
        // downcast holds because the object was made as a RecordingBridge on the same line, and
        // the raw pointer kept here owns nothing.
        bridge = &static_cast<RecordingBridge&>(
            Common::GameSceneInvoker::Install(std::make_unique<RecordingBridge>()));
    }

    // The frame after the pointer event lets the board handle it before the test looks at the
    // result. The two helpers below work the same way, so a press, a move and a release fall into
    // separate frames.
    void PressOn(int x, int y) {
        Engine::Input::Press(CellOnScreen(x, y));
        RunFrames(1);
    }
    // The pointer jumps straight to the cell, with no positions in between, so a test spells out
    // each cell that a drag crosses.
    void MoveTo(int x, int y) {
        Engine::Input::Move(CellOnScreen(x, y));
        RunFrames(1);
    }
    void ReleaseOn(int x, int y) {
        Engine::Input::Release(CellOnScreen(x, y));
        RunFrames(1);
    }

    RecordingBridge* bridge = nullptr;
};

// No swap of this picture makes a line.
const std::vector<std::string> NoLines{"R G B O", "G B O R", "B O R G"};
// Swapping (1,1) up with (1,0) lines up the top row.
const std::vector<std::string> OneLine{"R G R O", "B R O G", "O B G B"};

TEST_F(InputSwapTest, PressingAndReleasingOnOneTileOnlyChangesItsLook) {
    LoadPicture(NoLines);
    StartPlay();
    Engine::GameObject* tile = At(1, 1);
    PressOn(1, 1);
    EXPECT_EQ(board->selectedTile, tile);
    EXPECT_TRUE(board->drag);
    ReleaseOn(1, 1);
    EXPECT_FALSE(board->drag);
    EXPECT_EQ(board->selectedTile, tile) << "the selection stays until the next press";
    const auto& history = tile->GetComponent<Engine::Animator>()->triggerHistory();
    // Guards the index below: with fewer than two entries, size() - 2 would wrap around to a huge
    // unsigned number.
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2], "Pressed");
    EXPECT_EQ(history.back(), "Unpressed");
    EXPECT_EQ(At(1, 1), tile);
    EXPECT_EQ(board->currentLimit, 20);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(InputSwapTest, ARefusedSwapGoesOutAndBackWithErrorAndCostsNothing) {
    LoadPicture(NoLines);
    StartPlay();
    Engine::GameObject* a = At(0, 0);
    Engine::GameObject* b = At(1, 0);
    // The rest positions are copied before the press, as the tiles are about to move.
    const Engine::Vector3 restA = a->transform().position();
    const Engine::Vector3 restB = b->transform().position();
    PressOn(0, 0);
    MoveTo(1, 0);
    const double started = Now();
    ASSERT_TRUE(board->currentlySwapping);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Error"}));
    // Half of the 0.3 seconds that a refused swap takes: the way out is done and the way back
    // begins.
    RunSeconds(0.15);
    EXPECT_NEAR(a->transform().position().x, restB.x, 1e-4)
        << "half way: each tile stands on the other's cell";
    EXPECT_NEAR(b->transform().position().x, restA.x, 1e-4);
    while (board->currentlySwapping) {
        RunFrames(1);
    }
    EXPECT_NEAR(Now() - started, 0.3, 1e-9);
    // Compared exactly, unlike the half way positions: the tiles must end on their cells without
    // any drift left from the animation.
    EXPECT_EQ(a->transform().position(), restA);
    EXPECT_EQ(b->transform().position(), restB);
    EXPECT_EQ(At(0, 0), a);
    EXPECT_EQ(At(1, 0), b);
    EXPECT_EQ(board->currentLimit, 20);
    EXPECT_EQ(bridge->livesConsumed, 0);
    // A refused swap drops the selection, whereas a press and release on one tile keeps it.
    EXPECT_EQ(board->selectedTile, nullptr);
}

TEST_F(InputSwapTest, AnAcceptedSwapBooksTheMoveAtOnceAndSwapsInAFifthOfASecond) {
    // A limit of 1 makes the booking visible at once: it has to read 0 while the tiles are still
    // moving.
    LoadPicture(OneLine, {{"limit", 1}});
    int moveEvents = 0;
    Common::GameBoard::MoveSpentEvent.Subscribe([&moveEvents] { ++moveEvents; });
    StartPlay();
    Engine::GameObject* pressed = At(1, 1);
    Engine::GameObject* other = At(1, 0);
    PressOn(1, 1);
    MoveTo(1, 0);
    EXPECT_TRUE(board->currentlySwapping);
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(moveEvents, 1);
    EXPECT_TRUE(Common::ExitGamePopupBase::PlayerActed);
    // The two cells share x = 1 and differ in y, which makes the swap vertical.
    EXPECT_EQ(board->swapDirection, Common::SwapDirection::Vertical);
    EXPECT_EQ(board->lastSelectedTile, pressed);
    // The remembered cells are those after the swap: the pressed tile began at (1, 1) and is
    // recorded at (1, 0), while the other one is recorded at y = 1.
    EXPECT_EQ(board->lastSelectedTileX, 1);
    EXPECT_EQ(board->lastSelectedTileY, 0);
    EXPECT_EQ(board->lastOtherSelectedTile, other);
    EXPECT_EQ(board->lastOtherSelectedTileY, 1);
    EXPECT_EQ(At(1, 0), pressed) << "the grid changes when the animation starts";
    const double started = Now();
    while (board->currentlySwapping) {
        RunFrames(1);
    }
    // An accepted swap goes one way and takes 0.2 seconds, against 0.3 for a refused one that goes
    // out and back.
    EXPECT_NEAR(Now() - started, 0.2, 1e-9);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(bridge->livesConsumed, 1);
    EXPECT_EQ(bridge->boosterConsumptions, 1);
}

TEST_F(InputSwapTest, OnlyTheFirstAcceptedMoveConsumesALifeAndTheBoostersAndTheLimitStopsAtZero) {
    LoadPicture({"R G R O G", "B R O G B", "O B G B O", "G O R O G", "B R B R B"}, {{"limit", 1}});
    int moveEvents = 0;
    Common::GameBoard::MoveSpentEvent.Subscribe([&moveEvents] { ++moveEvents; });
    StartPlay();
    Drag(1, 1, 1, 0);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(board->currentLimit, 0);
    // Needed before front() is called. The second swap is taken from the board's own list, since
    // the first move has changed the picture and fixed cells could no longer be relied on.
    ASSERT_FALSE(board->possibleSwaps.empty());
    const auto& swap = board->possibleSwaps.front();
    const auto* a = swap.tileA->GetComponent<Common::Tile>();
    const auto* b = swap.tileB->GetComponent<Common::Tile>();
    Drag(a->x, a->y, b->x, b->y);
    ASSERT_TRUE(Settle());
    // Shows that the second swap really started at limit 0. Without this check, the unchanged
    // counters below would also pass if the drag had done nothing.
    EXPECT_EQ(board->StartedSwapCount(), 2);
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(moveEvents, 1) << "a move at 0 raises nothing";
    EXPECT_EQ(bridge->livesConsumed, 1);
    EXPECT_EQ(bridge->boosterConsumptions, 1);
}

TEST_F(InputSwapTest, ADiagonalNeighbourIsPassedOverOnTheWayToAnOrthogonalOne) {
    LoadPicture({"G R R O", "R B O G", "O G B B"});
    StartPlay();
    // The red at (0,1) completes the top row only by moving up; on its way it crosses the diagonal cell.
    Engine::GameObject* pressed = At(0, 1);
    PressOn(0, 1);
    MoveTo(1, 0);
    EXPECT_FALSE(board->currentlySwapping) << "a diagonal cell is not a neighbour";
    // The selection outlives the diagonal cell, so the same drag can go on to (0, 0) without a new
    // press.
    EXPECT_EQ(board->selectedTile, pressed);
    MoveTo(0, 0);
    EXPECT_TRUE(board->currentlySwapping);
    EXPECT_EQ(At(0, 0), pressed);
    // A refused swap would have played Error first, so this tells the accepted swap from one that
    // is merely animating back.
    EXPECT_TRUE(SoundsPlayed().empty() || SoundsPlayed().front() != "Error");
}

TEST_F(InputSwapTest, IcedCellsAndSpecialBlocksCannotBePickedNorSwappedWith) {
    LoadPicture({"R:i G B O", "G C O R", "B O R G"});
    StartPlay();
    PressOn(0, 0);
    EXPECT_EQ(board->selectedTile, nullptr) << "ice holds its tile";
    ReleaseOn(0, 0);
    PressOn(1, 1);
    EXPECT_EQ(board->selectedTile, nullptr) << "a crate is not picked";
    ReleaseOn(1, 1);
    // The green at (1, 0) can be picked and has the crate below it and the ice to its left. Both
    // are true neighbours, so it is their kind and not their distance that stops the swap.
    PressOn(1, 0);
    MoveTo(1, 1);
    EXPECT_FALSE(board->currentlySwapping);
    MoveTo(0, 0);
    EXPECT_FALSE(board->currentlySwapping);
    // Differs from a refused swap between two free tiles, which plays Error and animates.
    EXPECT_TRUE(SoundsPlayed().empty()) << "a drag onto a block or ice is ignored without sound";
}

TEST_F(InputSwapTest, APointerReleasedWhileTheSwapAnimatesIsNotSeen) {
    LoadPicture(NoLines);
    StartPlay();
    PressOn(0, 0);
    MoveTo(1, 0);
    ASSERT_TRUE(board->currentlySwapping);
    ReleaseOn(1, 0);
    EXPECT_TRUE(board->drag) << "blocked while animating: the release is not seen";
    while (board->currentlySwapping) {
        RunFrames(1);
    }
    // The drag flag may still be set from the release that was missed, and the new press has to
    // select its tile all the same.
    PressOn(2, 2);
    EXPECT_EQ(board->selectedTile, At(2, 2));
}

TEST(TileIndicesTest, OnlyOrthogonalNeighboursAreNextToEachOther) {
    // Checked on a bare board: the rule is arithmetic on the cell indices of a 4-wide level.
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
    auto& board = scene.CreateObject("Board").AddComponent<Common::GameBoard>();
    board.level = std::make_unique<Common::Level>();
    board.level->width = 4;
    board.level->height = 4;
    // In a level 4 wide, index 5 is cell (1, 1), with 4 and 6 beside it and 1 and 9 above and
    // below. 0 and 10 are diagonal, 7 and 13 lie two cells away. 3 and 4 differ by one but are (3,
    // 0) and (0, 1), so comparing indices without the row would wrongly join the end of one row to
    // the start of the next.
    const struct {
        int a;
        int b;
        bool next;
    } cases[] = {{5, 6, true},  {5, 4, true},  {5, 1, true},  {5, 9, true},  {5, 10, false},
                 {5, 0, false}, {3, 4, false}, {5, 7, false}, {5, 13, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(board.AreTileIndicesNextToEachOther(c.a, c.b), c.next) << c.a << " and " << c.b;
    }
}

} // namespace
} // namespace Lumora::Testing
