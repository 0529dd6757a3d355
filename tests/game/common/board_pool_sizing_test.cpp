#include "core/object_pool.h"
#include "engine/game_object.h"
#include "game/common/board_fixture.h"
#include "game/common/frame/m3_board_limits.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

// The pools of the board scene are sized so that filling and refilling a 9 x 9 board makes no object.
class BoardPoolSizingTest : public BoardFixture {
protected:
    int CopiesMade() const {
        int made = 0;
        std::vector<Core::ObjectPool*> pools;
        for (const Engine::Component* group : {static_cast<const Engine::Component*>(board->tilePool),
                                               static_cast<const Engine::Component*>(board->fxPool)}) {
            group->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
            for (const Core::ObjectPool* pool : pools) {
                made += pool->CreatedCopies();
            }
        }
        return made;
    }

    static std::vector<std::string> Uniform(const std::string& token) {
        std::string row = token;
        for (int i = 1; i < 9; ++i) {
            row += " " + token;
        }
        return std::vector<std::string>(9, row);
    }
};

TEST_F(BoardPoolSizingTest, AWhole9By9BoardOfOneKindComesFromCopiesMadeInAdvance) {
    const int warm = CopiesMade();
    for (const char* token :
         {"R", "Rh", "Gv", "Bw", "*", "C4:i4", "S:h4", "U:j3", "T:w", "BB:j", "FU", "PF"}) {
        LoadPicture(Uniform(token));
        EXPECT_EQ(CopiesMade(), warm) << token;
    }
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
