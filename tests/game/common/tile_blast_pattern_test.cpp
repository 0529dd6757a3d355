/*
 * Lays out small boards as text, takes a special candy from its cell and compares its blast with
 * the exact tiles expected. Explode on a stripe or a wrapped candy keeps a null for each cell
 * without a tile, so positions in the list still match cells, while a stripe's cachedTiles holds
 * only the tiles reached. The line effects of a stripe are checked against cachedTiles, which is
 * why Explode runs before ShowExplosionFx there. Effects are found as active children of the
 * effect pools.
 */
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "game/common/board_fixture.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/color_bomb.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/wrapped_candy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Engine::GameObject;
using List = std::vector<GameObject*>;

// The blasts of special candies, read from a real board.
class TileBlastPatternTest : public BoardFixture {
protected:
    // Relies on a pool keeping its copies as children of its own object, with those in use active.
    // The result is in child order, which says nothing about the order on the board.
    static std::vector<GameObject*> ActiveCopies(const Core::ObjectPool* pool) {
        std::vector<GameObject*> active;
        for (std::size_t i = 0; i < pool->transform().childCount(); ++i) {
            GameObject& copy = pool->transform().GetChild(i).gameObject();
            if (copy.activeSelf()) {
                active.push_back(&copy);
            }
        }
        return active;
    }

    bool Played(const std::string& sound) const {
        // Held in one local so that begin and end belong to the same vector.
        const std::vector<std::string> sounds = SoundsPlayed();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
};

TEST_F(TileBlastPatternTest, AHorizontalStripeReachesItsWholeRowLeftToRightWithGapsAsNulls) {
    // At takes the column first and then the row, with row 0 being the first string. The striped
    // candy is therefore at (1, 0), and the cells "#" and "." at columns 2 and 3 are the two nulls
    // expected below.
    LoadPicture({"B Rh # . G Y O P R", "G B G B G B G B G", "Y O Y O Y O Y O Y"});
    auto* striped = At(1, 0)->GetComponent<Common::StripedCandy>();
    ASSERT_NE(striped, nullptr);

    const List blast = striped->Explode();

    const List row = {At(0, 0), At(1, 0), nullptr, nullptr, At(4, 0), At(5, 0), At(6, 0), At(7, 0), At(8, 0)};
    EXPECT_EQ(blast, row);
    const List reached = {At(0, 0), At(1, 0), At(4, 0), At(5, 0), At(6, 0), At(7, 0), At(8, 0)};
    EXPECT_EQ(striped->cachedTiles, reached);
}

TEST_F(TileBlastPatternTest, AVerticalStripeReachesItsColumnTopToBottom) {
    // Column 1 read downwards is G, ".", Bv, "#", G. Rows 1 and 3 give nulls, so the blast has
    // five entries and cachedTiles three.
    LoadPicture({"B G Y", "G . G", "Y Bv Y", "O # O", "P G P"});
    auto* striped = At(1, 2)->GetComponent<Common::StripedCandy>();
    ASSERT_NE(striped, nullptr);

    EXPECT_EQ(striped->Explode(), (List{At(1, 0), nullptr, At(1, 2), nullptr, At(1, 4)}));
    EXPECT_EQ(striped->cachedTiles, (List{At(1, 0), At(1, 2), At(1, 4)}));
}

TEST_F(TileBlastPatternTest, AStripesMatchIsItsLineButLeavesTheRecordedBlastAlone) {
    LoadPicture({"B Rh G", "G B G"});
    auto* striped = At(1, 0)->GetComponent<Common::StripedCandy>();
    // Starts from an empty record so that anything GetTilesInMatch wrote into it would be noticed.
    striped->cachedTiles.clear();

    EXPECT_EQ(striped->GetTilesInMatch(), (List{At(0, 0), At(1, 0), At(2, 0)}));
    EXPECT_TRUE(striped->cachedTiles.empty());
}

TEST_F(TileBlastPatternTest, AStripesEffectsCoverEveryReachedTileThenItsSoundPlays) {
    LoadPicture({"B Rh # . G Y O P R", "G B G B G B G B G", "Y O Y O Y O Y O Y"});
    auto* striped = At(1, 0)->GetComponent<Common::StripedCandy>();
    // Fills cachedTiles, which the effect columns are compared with further down.
    striped->Explode();

    striped->ShowExplosionFx(*board->fxPool);

    std::vector<float> lineColumns;
    for (const GameObject* line : ActiveCopies(board->fxPool->horizontalStripedCandyExplosion)) {
        EXPECT_EQ(line->transform().position().y, striped->transform().position().y);
        lineColumns.push_back(line->transform().position().x);
    }
    std::vector<float> reachedColumns;
    for (const GameObject* tile : striped->cachedTiles) {
        reachedColumns.push_back(tile->transform().position().x);
    }
    // Copies come in pool order, so both lists are sorted before comparing. The floats are
    // compared exactly, which holds only while an effect is placed at its tile's own x without any
    // offset.
    std::sort(lineColumns.begin(), lineColumns.end());
    std::sort(reachedColumns.begin(), reachedColumns.end());
    EXPECT_EQ(lineColumns, reachedColumns);
    EXPECT_TRUE(ActiveCopies(board->fxPool->verticalStripedCandyExplosion).empty());
    const std::vector<GameObject*> candyEffects = ActiveCopies(board->fxPool->redCandyExplosion);
    // The colour effect appears once, on the striped candy itself, while the line effect appears
    // on each of the seven tiles reached.
    ASSERT_EQ(candyEffects.size(), 1u);
    EXPECT_EQ(candyEffects[0]->transform().position(), striped->transform().position());
    EXPECT_TRUE(Played("LineVerticalHorizontal"));
}

TEST_F(TileBlastPatternTest, AWrappedCandyReachesTheSquareAroundItRowByRow) {
    // The board is one column and one row larger than the square, so a blast reaching too far
    // right or down would find real tiles there.
    LoadPicture({"B G Y O", "G Pw G B", "Y O Y O", "O B O B"});
    auto* wrapped = At(1, 1)->GetComponent<Common::WrappedCandy>();
    ASSERT_NE(wrapped, nullptr);

    const List square = {At(0, 0), At(1, 0), At(2, 0), At(0, 1), At(1, 1),
                         At(2, 1), At(0, 2), At(1, 2), At(2, 2)};
    EXPECT_EQ(wrapped->Explode(), square);
    EXPECT_EQ(wrapped->GetTilesInMatch(), square);
}

TEST_F(TileBlastPatternTest, AWrappedCandyInACornerReachesFourTiles) {
    LoadPicture({"Gw B G", "B G B", "G B G"});
    auto* wrapped = At(0, 0)->GetComponent<Common::WrappedCandy>();

    const List blast = wrapped->Explode();

    // The square around (0, 0) runs from -1 to 1 both ways, and a cell sits at index (y + 1) * 3 +
    // (x + 1). So (0, 0) is 4, (1, 0) is 5, (0, 1) is 7 and (1, 1) is 8; the other five lie off
    // the board and stay null.
    ASSERT_EQ(blast.size(), 9u);
    EXPECT_EQ(std::count(blast.begin(), blast.end(), nullptr), 5);
    EXPECT_EQ(blast[4], At(0, 0));
    EXPECT_EQ(blast[5], At(1, 0));
    EXPECT_EQ(blast[7], At(0, 1));
    EXPECT_EQ(blast[8], At(1, 1));
}

TEST_F(TileBlastPatternTest, AWrappedCandyShowsItsColourAndItsSquareEffectThenItsSound) {
    LoadPicture({"B G Y", "G Pw G", "Y O Y"});
    auto* wrapped = At(1, 1)->GetComponent<Common::WrappedCandy>();

    wrapped->ShowExplosionFx(*board->fxPool);

    const std::vector<GameObject*> square = ActiveCopies(board->fxPool->wrappedCandyExplosion);
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0]->transform().position(), wrapped->transform().position());
    EXPECT_EQ(ActiveCopies(board->fxPool->purpleCandyExplosion).size(), 1u);
    EXPECT_TRUE(Played("CandyWrap"));
}

TEST_F(TileBlastPatternTest, AColourBombReachesTheMostFrequentColourInCellOrderThenItself) {
    // Red and blue both count three (the striped blue among them); blue is met later, so blue wins.
    LoadPicture({"R B *", "Bh R G", "R B G"});
    auto* bomb = At(2, 0)->GetComponent<Common::ColorBomb>();
    ASSERT_NE(bomb, nullptr);

    // The blue tiles come row by row. The bomb at (2, 0) is added last, although its cell comes
    // before (0, 1) in that order.
    const List expected = {At(1, 0), At(0, 1), At(1, 2), At(2, 0)};
    EXPECT_EQ(bomb->Explode(), expected);
    EXPECT_EQ(bomb->GetTilesInMatch(), expected);
}

TEST_F(TileBlastPatternTest, AColourBombShowsItsEffectAndSoundButNoCandyEffect) {
    LoadPicture({"R B *", "B R G", "G B G"});
    auto* bomb = At(2, 0)->GetComponent<Common::ColorBomb>();

    bomb->ShowExplosionFx(*board->fxPool);

    const std::vector<GameObject*> effects = ActiveCopies(board->fxPool->colorBombExplosion);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), bomb->transform().position());
    EXPECT_TRUE(Played("ColorBomb"));
}

TEST_F(TileBlastPatternTest, EffectsGoBackToTheirPoolsOnTheirOwn) {
    LoadPicture({"B Rh G", "G B G"});
    auto* striped = At(1, 0)->GetComponent<Common::StripedCandy>();
    striped->Explode();
    striped->ShowExplosionFx(*board->fxPool);
    // Without this check, the empty pools at the end could also mean that no effect was ever
    // shown.
    ASSERT_FALSE(ActiveCopies(board->fxPool->horizontalStripedCandyExplosion).empty());

    RunSeconds(0.5);

    EXPECT_TRUE(ActiveCopies(board->fxPool->horizontalStripedCandyExplosion).empty());
    EXPECT_TRUE(ActiveCopies(board->fxPool->redCandyExplosion).empty());
}

} // namespace
} // namespace Lumora::Testing
