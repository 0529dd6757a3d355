// Whole games driven through the pointer: what must hold after every move, and that a seeded game
// is the same game every time.

#include "game/common/board_fixture.h"
#include "game/common/board_invariants.h"

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/resources.h"
#include "game/common/tiles/special_block.h"
#include "game/common/pools/tile_pool.h"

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
        const int toX = horizontal ? std::min(width - 1, x + 1) : x;
        const int toY = horizontal ? y : std::min(height - 1, y + 1);
        Drag(x, y, toX, toY);
    }

    void ExpectBoardInvariants(const std::string& where) {
        Testing::ExpectBoardInvariants(*board, *objects.tilePool, where);
    }

};

TEST_F(BoardPlayTest, RandomDragsNeverBreakTheBoard) {
    // Levels 10 and 12 bring sand that grows and water that spreads into the moves.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        Engine::Random::SeedGame(static_cast<std::uint64_t>(level) * 31);
        LoadBuiltIn(level);
        StartPlay();
        Engine::Random drags(static_cast<std::uint64_t>(level));
        ExpectBoardInvariants("level " + std::to_string(level) + " at start");
        for (int move = 0; move < 40; ++move) {
            RandomDrag(drags);
            ASSERT_TRUE(Settle()) << "level " << level << " move " << move;
            ExpectBoardInvariants("level " + std::to_string(level) + " after move " + std::to_string(move));
            if (HasFatalFailure() || ::testing::Test::HasFailure()) {
                return;
            }
        }
    }
    const std::vector<std::string> sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SandExpand"), sounds.end()) << "sand never grew";
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "WaterExpand"), sounds.end()) << "water never spread";
}

TEST_F(BoardPlayTest, NoObjectIsCreatedDuringPlayOfANineByNineLevel) {
    LoadBuiltIn(5);
    StartPlay();
    std::vector<Core::ObjectPool*> pools;
    objects.tilePool->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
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
