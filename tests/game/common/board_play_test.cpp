// Whole games driven through the pointer: what must hold after every move, and that a seeded game
// is the same game every time.

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/resources.h"
#include "game/common/board_fixture.h"
#include "game/common/board_invariants.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/special_block.h"

#include <algorithm>
#include <set>
#include <string>

namespace Lumora::Testing {
namespace {

class BoardPlayTest : public BoardFixture {
protected:
    void LoadBuiltIn(int number) {
        const auto text = Engine::Resources::LoadText("Levels/" + std::to_string(number));
        ASSERT_TRUE(text.has_value());
        board->LoadLevel(*text);
    }

    // A drag between two orthogonal neighbours, chosen by the seeded source: mostly possible swaps,
    // sometimes any pair (refused swaps, specials, ice and blocks included).
    void RandomDrag(Engine::Random& random) {
        const int width = board->Width();
        const int height = board->Height();
        // Range leaves out its upper bound, as the index below relies on, so three in four drags
        // take a listed swap. With no swap listed, the condition stops before drawing a number and
        // the drag is any pair.
        if (!board->possibleSwaps.empty() && random.Range(0, 4) != 0) {
            const auto& swap = board->possibleSwaps[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(board->possibleSwaps.size())))];
            const auto* a = swap.tileA->GetComponent<Common::Tile>();
            const auto* b = swap.tileB->GetComponent<Common::Tile>();
            Drag(a->x, a->y, b->x, b->y);
            return;
        }
        const int x = random.Range(0, width);
        const int y = random.Range(0, height);
        const bool horizontal = random.Range(0, 2) == 0;
        // The second cell is one step further in x or y, held to the last column or row. On a
        // board 9 wide, x = 8 gives toX = 8, so such a drag starts and ends on one cell.
        const int toX = horizontal ? std::min(width - 1, x + 1) : x;
        const int toY = horizontal ? y : std::min(height - 1, y + 1);
        Drag(x, y, toX, toY);
    }

    // The call names its namespace because this member hides the free function of the same name.
    void ExpectBoardInvariants(const std::string& where) {
        Testing::ExpectBoardInvariants(*board, *objects.tilePool, where);
    }
};

TEST_F(BoardPlayTest, RandomDragsNeverBreakTheBoard) {
    // Levels 10 and 12 bring sand that grows and water that spreads into the moves; 16 on bring
    // collectables, placed special candies and their mixtures.
    for (int level = 1; level <= 30; ++level) {
        // The game and the drags draw from separately seeded sources, 93 and 3 for level 3. A
        // level therefore replays alike, and choosing the drags takes no numbers from the game's
        // own sequence.
        Engine::Random::SeedGame(static_cast<std::uint64_t>(level) * 31);
        LoadBuiltIn(level);
        StartPlay();
        Engine::Random drags(static_cast<std::uint64_t>(level));
        ExpectBoardInvariants("level " + std::to_string(level) + " at start");
        for (int move = 0; move < 40; ++move) {
            RandomDrag(drags);
            ASSERT_TRUE(Settle()) << "level " << level << " move " << move;
            ExpectBoardInvariants("level " + std::to_string(level) + " after move " + std::to_string(move));
            // EXPECT failures don't end the test by themselves. Leaving here keeps the first
            // broken move from being buried under reports from later moves on the same board.
            if (HasFatalFailure() || ::testing::Test::HasFailure()) {
                return;
            }
        }
    }
    // The played sounds show that sand and water really spread somewhere in the run. Without this,
    // the loop could pass on moves that never reached those rules.
    const std::vector<std::string> sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SandExpand"), sounds.end()) << "sand never grew";
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "WaterExpand"), sounds.end()) << "water never spread";
}

// A colour bomb swapped with a striped or wrapped candy leaves special candies that fire 1.5 seconds
// later. Drags in that window, onto and among those candies, must not break the board, and every one
// of them must fire from where it was made.
TEST_F(BoardPlayTest, DragsWhileACombosSpecialCandiesWaitNeverBreakTheBoard) {
    // The first two boards hold the pair at (0, 0) and (1, 0), the third at (1, 1) and (2, 1).
    // bombFirst below depends on this order, so a new picture must go on the matching side.
    const std::vector<std::vector<std::string>> pictures{
        {"* Bh G R B O", "B G R B G B", "R B O B Y G", "G O B Y B R", "B R G B O B", "O B Y G B Y"},
        {"* Rw G R B O", "R G R B R B", "R B O R Y G", "G R B Y R R", "B R G R O B", "R B Y G B R"},
        {"B G R B O Y", "G * Gv R G B", "G B G O G R", "O G B G Y G", "G Y G B G O", "Y G O G R G"},
    };
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            const std::string where = "picture " + std::to_string(p) + " seed " + std::to_string(seed);
            SCOPED_TRACE(where);
            Engine::Random::SeedGame(seed);
            LoadPicture(pictures[p]);
            StartPlay();
            const bool bombFirst = p < 2;
            ASSERT_TRUE(bombFirst ? session->Drag(0, 0, 1, 0) : session->Drag(1, 1, 2, 1));
            while (board->currentlySwapping) {
                RunFrames(1);
            }
            const double resolved = Now();
            std::vector<Common::TileHandle> generated;
            // Handles are kept instead of pointers because the tiles may be gone by the time they
            // are used: Get() then gives null, which both the drag loop and the last check rely
            // on.
            for (int i = 0; i < board->Width() * board->Height(); ++i) {
                const Common::Tile* tile = board->TileComponentAtIndex(i);
                if (tile != nullptr && (tile->IsStripedCandy() || tile->IsWrappedCandy())) {
                    generated.push_back(tile->Handle());
                }
            }
            ASSERT_GE(generated.size(), 4u);
            // Drags among neighbours of the new candies until the wait is over.
            Engine::Random drags(seed);
            while (Now() - resolved < 1.4) {
                Engine::GameObject* picked =
                    generated[static_cast<std::size_t>(drags.Range(0, static_cast<int>(generated.size())))]
                        .Get();
                // The clock ends this loop, so a pass that finds its candy gone has to run a frame
                // itself or time would stand still.
                if (picked == nullptr) {
                    RunFrames(1);
                    continue;
                }
                const Common::Tile* from = picked->GetComponent<Common::Tile>();
                const int side = drags.Range(0, 4);
                // side picks x + 1, x - 1, y + 1 or y - 1 as 0 to 3, and the clamp keeps the
                // target on the board. From x = 5 on these 6-wide boards, side 0 gives 5 again.
                const int toX = std::clamp(from->x + (side == 0   ? 1
                                                      : side == 1 ? -1
                                                                  : 0),
                                           0, board->Width() - 1);
                const int toY = std::clamp(from->y + (side == 2   ? 1
                                                      : side == 3 ? -1
                                                                  : 0),
                                           0, board->Height() - 1);
                Drag(from->x, from->y, toX, toY);
            }
            // The small allowance absorbs rounding in the time difference, so a sum just under 1.5
            // doesn't cost one frame more than the wait.
            while (Now() - resolved < 1.5 - 1e-9) {
                RunFrames(1);
            }
            for (const Common::TileHandle& tile : generated) {
                EXPECT_EQ(tile.Get(), nullptr) << "a made special candy did not fire when its wait ended";
            }
            ASSERT_TRUE(Settle());
            ExpectBoardInvariants(where);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(BoardPlayTest, NoObjectIsCreatedDuringPlayOfANineByNineLevel) {
    LoadBuiltIn(5);
    StartPlay();
    std::vector<Core::ObjectPool*> pools;
    objects.tilePool->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
    // Counts are taken after the load and start, so copies made for the level itself are allowed.
    // before[i] belongs to pools[i], and both lists must keep this order.
    std::vector<int> before;
    for (const Core::ObjectPool* pool : pools) {
        before.push_back(pool->CreatedCopies());
    }
    Engine::Random drags(3);
    for (int move = 0; move < 25; ++move) {
        RandomDrag(drags);
        ASSERT_TRUE(Settle());
    }
    for (std::size_t i = 0; i < pools.size(); ++i) {
        EXPECT_EQ(pools[i]->CreatedCopies(), before[i]) << pools[i]->gameObject().name;
    }
}

} // namespace
} // namespace Lumora::Testing
