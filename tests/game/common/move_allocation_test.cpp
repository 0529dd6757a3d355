#include "core/sound_manager.h"
#include "engine/allocation_counter.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/tween_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/board_fixture.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Engine::Testing::AllocationCounter;

// A 9 x 9 board of random candies in six colours.
Json RandomNineByNine() {
    std::vector<std::string> rows(9, "? ? ? ? ? ? ? ? ?");
    return LevelFromPicture(rows, {{"limit", 1000}});
}

// The HUD as the board sees it, keeping nothing: the recording double's texts would take room.
class QuietHud final : public Common::GameUiServices {
public:
    void SetLimitType(Common::LimitType) override {}
    void SetLimit(int) override {}
    void SetLimitText(const std::string&) override {}
    void SetGoals(const std::vector<const Common::Goal*>&, const Common::GameState&) override {}
    void SetStarScores(int, int, int) override {}
    void SetScore(int) override {}
    void SetProgressBar(int) override {}
    void UpdateGoals(const Common::GameState&) override {}
};

// The game scene as the board sees it, keeping nothing: the recording double keeps each popup's path.
class QuietScene final : public Common::GameSceneServices {
public:
    explicit QuietScene(Common::GameBoard& board) : board_(board) {}
    void CheckEndGame() override {}
    void ShowComplimentText(Game::UI::ComplimentType) override {}
    bool PowerUpMode() const override { return false; }
    void OpenWinPopup() override {}
    void DisablePowerUpMode() override { board_.OnPowerUpModeDisabled(); }
    void OpenPopup(std::string_view) override {}

private:
    Common::GameBoard& board_;
};

class MoveAllocation : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        board->services.gameUi = &quietHud;
        // The recording audio double keeps every sound's name.
        Core::SoundManager::Instance().ToggleSound();
    }

    // The tween manager keeps room for the most tweens ever under way at once, and grows it when a
    // move brings more: that room is made beforehand, with tweens that are cancelled at once.
    void PrimeTweens() {
        Engine::TweenManager& tweens = runtime->tweens();
        static constexpr std::int32_t PrimingId = 4242;
        for (int i = 0; i < 400; ++i) {
            tweens.Value(0.0f, 1.0f, 1000.0f, Engine::Ease::Linear, [](float) {}).SetId(PrimingId);
        }
        tweens.Cancel(PrimingId);
        RunFrames(1);
    }

    QuietHud quietHud;

    // The first possible swap made as input makes it once its picks have answered: the press selects
    // tile A, the drag hands over the collider of tile B. Then the board is settled. The picks themselves
    // (the engine's collider index) are left out; everything else of the move runs as in play.
    bool SwapFirstAfterPicks() {
        if (board->possibleSwaps.empty()) {
            return false;
        }
        const Common::Swap swap = board->possibleSwaps.front();
        Engine::GameObject* a = swap.tileA.Get();
        Engine::GameObject* b = swap.tileB.Get();
        const Engine::Collider2D* underPointer = b->GetComponent<Engine::Collider2D>();
        if (underPointer == nullptr) {
            return false;
        }
        board->selectedTile = a;
        board->selectedTileComponent = a->GetComponent<Common::Tile>();
        board->drag = true;
        board->SetSelectedTileAnimationAsPressed();
        const bool swapped = board->HandleSwapWithTileUsingCollider(underPointer);
        board->drag = false;
        return swapped && Settle();
    }

    // A swap of two neighbours that makes no line, made as SwapFirstAfterPicks makes one: the tiles go
    // out and come back. False when every pair of the first row makes a line.
    bool RefuseASwapAfterPicks() {
        for (int x = 0; x + 1 < board->Width(); ++x) {
            Common::Tile* a = TileAt(x, 0);
            Common::Tile* b = TileAt(x + 1, 0);
            if (a == nullptr || b == nullptr) {
                continue;
            }
            const bool possible = std::any_of(
                board->possibleSwaps.begin(), board->possibleSwaps.end(), [&](const Common::Swap& swap) {
                    return (swap.tileA.Get() == &a->gameObject() && swap.tileB.Get() == &b->gameObject()) ||
                           (swap.tileA.Get() == &b->gameObject() && swap.tileB.Get() == &a->gameObject());
                });
            if (possible) {
                continue;
            }
            board->selectedTile = &a->gameObject();
            board->selectedTileComponent = a;
            board->drag = true;
            board->SetSelectedTileAnimationAsPressed();
            const bool swapped =
                board->HandleSwapWithTileUsingCollider(b->gameObject().GetComponent<Engine::Collider2D>());
            board->drag = false;
            return !swapped && Settle();
        }
        return false;
    }

    // The first possible swap, dragged and settled; false when the board has none.
    bool PlayFirstSwap() {
        if (board->possibleSwaps.empty()) {
            return false;
        }
        const Common::Swap swap = board->possibleSwaps.front();
        const Common::Tile* a = swap.tileA->GetComponent<Common::Tile>();
        const Common::Tile* b = swap.tileB->GetComponent<Common::Tile>();
        Drag(a->x, a->y, b->x, b->y);
        return Settle();
    }
};

// Once the board has played a few moves, a whole move (swap, passes of matches with their explosions
// and special candies, falls, refill, move search and effect preloading) takes nothing from the heap.
TEST_F(MoveAllocation, WarmMovesAllocateNothing) {
    ASSERT_FALSE(Core::SoundManager::IsSoundEnabled());
    {
        // The counter is this binary's own operator new: without it every count below would be 0.
        const AllocationCounter probe;
        const auto block = std::make_unique<int>(7);
        volatile int* const escaped = block.get();
        (void)escaped;
        ASSERT_EQ(probe.count(), 1u) << "the counter sees the heap";
    }
    Load(RandomNineByNine());
    StartPlay();
    RunFrames(3);
    for (int warm = 0; warm < 5; ++warm) {
        ASSERT_TRUE(PlayFirstSwap()) << "warm-up move " << warm;
    }
    int cascades = 0;
    for (int move = 0; move < 12; ++move) {
        PrimeTweens();
        const int startedBefore = board->StartedSwapCount();
        const AllocationCounter allocations;
        ASSERT_TRUE(SwapFirstAfterPicks()) << "move " << move;
        EXPECT_EQ(allocations.count(), 0u) << "move " << move;
        EXPECT_EQ(board->StartedSwapCount(), startedBefore + 1) << "move " << move;
        cascades += board->consecutiveCascades;
    }
    // The moves went beyond a single pass, so cascades were counted too.
    EXPECT_GT(cascades, 0);
}

// A refused swap (out and back, no move booked) takes nothing from the heap either, once warm.
TEST_F(MoveAllocation, AWarmRefusedSwapAllocatesNothing) {
    Load(RandomNineByNine());
    StartPlay();
    RunFrames(3);
    ASSERT_TRUE(PlayFirstSwap());
    for (int attempt = 0; attempt < 4; ++attempt) {
        PrimeTweens();
        const int movesBefore = board->StartedSwapCount();
        const AllocationCounter allocations;
        ASSERT_TRUE(RefuseASwapAfterPicks()) << "attempt " << attempt;
        // The first attempt may make the room a refused swap needs; after it, nothing.
        if (attempt > 0) {
            EXPECT_EQ(allocations.count(), 0u) << "attempt " << attempt;
        }
        EXPECT_EQ(board->StartedSwapCount(), movesBefore) << "a refused swap starts no swap";
    }
}

// The idle frames after a warm move, up to and through the hint they bring, take nothing from the heap.
TEST_F(MoveAllocation, AWarmBoardWaitsAndHintsWithoutAllocating) {
    Load(RandomNineByNine());
    StartPlay();
    RunFrames(3);
    ASSERT_TRUE(PlayFirstSwap());
    // The first hint of the run names its trigger once.
    RunSeconds(Common::GameplayConstants::TimeBetweenRandomMatchSuggestions + 0.5);
    ASSERT_FALSE(board->suggestedMatch.empty());
    for (int move = 0; move < 3; ++move) {
        ASSERT_TRUE(PlayFirstSwap()) << "move " << move;
        ASSERT_TRUE(board->suggestedMatch.empty()) << "a move clears the hint";
        PrimeTweens();
        const AllocationCounter allocations;
        RunSeconds(Common::GameplayConstants::TimeBetweenRandomMatchSuggestions + 0.5);
        EXPECT_FALSE(board->suggestedMatch.empty()) << "move " << move;
        EXPECT_EQ(allocations.count(), 0u) << "move " << move;
    }
}

// Once a board has played a combo of a kind, the next one of that kind takes nothing from the heap: the
// combo object and the lists it fills are the board's own.
TEST_F(MoveAllocation, AWarmComboOfEachKindAllocatesNothing) {
    const struct {
        const char* name;
        const char* pair;
    } cases[] = {{"two striped", "Rh Gv"},    {"wrapped and striped", "Rw Gh"},
                 {"two wrapped", "Rw Gw"},    {"bomb and candy", "* R"},
                 {"two bombs", "* *"},        {"bomb and striped", "* Rh"},
                 {"bomb and wrapped", "* Rw"}};
    // What the run makes once, on first use (the events of cascades, ...), is made by a few ordinary moves.
    Load(RandomNineByNine());
    StartPlay();
    RunFrames(3);
    for (int warm = 0; warm < 5; ++warm) {
        ASSERT_TRUE(PlayFirstSwap()) << "warm-up move " << warm;
    }
    // A board left without a move is shuffled after a popup; the game scene's popups are not the board's.
    QuietScene quietScene(*board);
    board->services.gameScene = &quietScene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> picture = {
            "G B O P Y", "B O P Y G", std::string("O ") + c.pair + " G B", "P Y G B O", "Y G B O P"};
        for (int round = 0; round < 2; ++round) {
            LoadPicture(picture);
            StartPlay();
            RunFrames(3);
            PrimeTweens();
            const int startedBefore = board->StartedSwapCount();
            const AllocationCounter allocations;
            Drag(1, 2, 2, 2);
            ASSERT_TRUE(Settle());
            ASSERT_EQ(board->StartedSwapCount(), startedBefore + 1) << "the pair swapped";
            if (round > 0) {
                EXPECT_EQ(allocations.count(), 0u);
            }
        }
    }
}

// A striped candy records the cells its blast reaches; a copy's first blast finds that room made.
TEST_F(MoveAllocation, AStripedCandysFirstBlastTakesNothingFromTheHeap) {
    LoadPicture({"R Rh G B G B G B G"});
    auto* striped = dynamic_cast<Common::StripedCandy*>(TileAt(1, 0));
    ASSERT_NE(striped, nullptr);
    std::vector<Engine::GameObject*> reached;
    reached.reserve(16);
    const AllocationCounter allocations;
    striped->ExplodeInto(reached);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(striped->cachedTiles.size(), 9u);
}

} // namespace
} // namespace Lumora::Testing
