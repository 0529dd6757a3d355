/*
 * Lets tiles report their destruction to a game state and checks the counters and the goal that
 * reads them. The tiles are bare components on scene objects, with no board or pool involved. Each
 * test first resets the state with a level, then calls UpdateGameState on the tiles. Candies add
 * to the count of their colour, while a layered block is counted only once no layer is left.
 */
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/common/grid_level.h"
#include "game/common/state/game_state.h"
#include "game/common/state/goals.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/color_bomb.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/wooden_crate.h"
#include "game/common/tiles/wrapped_candy.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

// What a destroyed tile reports to the game state, through the tiles themselves.
class TileReportsTest : public testing::Test {
protected:
    template <typename T> T& MakeTile(const char* name) { return scene.CreateObject(name).AddComponent<T>(); }

    // Declared before scene, which refers to a scene owned by this runtime.
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
    GameState state;
};

TEST_F(TileReportsTest, StripedAndWrappedCandiesCountForTheirColourAndAColourBombForNothing) {
    state.Reset(Testing::MakeGridLevel({"c"}));
    auto& candy = MakeTile<Candy>("Candy");
    candy.color = CandyColor::Orange;
    auto& striped = MakeTile<StripedCandy>("Striped");
    striped.color = CandyColor::Orange;
    auto& wrapped = MakeTile<WrappedCandy>("Wrapped");
    wrapped.color = CandyColor::Orange;
    auto& bomb = MakeTile<ColorBomb>("ColorBomb");
    auto& ball = MakeTile<Collectable>("BeachBall");

    candy.UpdateGameState(state);
    striped.UpdateGameState(state);
    wrapped.UpdateGameState(state);
    bomb.UpdateGameState(state);
    ball.UpdateGameState(state);

    // One each from the plain, the striped and the wrapped candy.
    EXPECT_EQ(state.collectedCandies[CandyColor::Orange], 3);
    // Summing up the other colours would reveal a colour bomb or a collectable that had been
    // counted as some candy.
    int otherCandies = 0;
    for (int color = 0; color < CandyColorCount; ++color) {
        otherCandies += color == static_cast<int>(CandyColor::Orange)
                            ? 0
                            : state.collectedCandies[static_cast<CandyColor>(color)];
    }
    EXPECT_EQ(otherCandies, 0);
    // An exploded collectable is not collected.
    EXPECT_EQ(state.collectedCollectables[CollectableType::BeachBall], 0);
}

TEST_F(TileReportsTest, ALayeredBlockCountsOnceWhenItsLastLayerGoes) {
    Level level = Testing::MakeGridLevel({"Cc"});
    auto goal = std::make_unique<DestroyAllGoal>();
    goal->destroyAllType = DestroyAllType::SpecialBlock;
    goal->specialBlockType = SpecialBlockType::WoodenCrate;
    // The goal joins the level before the reset, so the state is set up from the complete level.
    level.goals.push_back(std::move(goal));
    state.Reset(level);
    auto& crate = MakeTile<WoodenCrate>("Crate");
    crate.IsLayered = true;

    // A report with 2 or 1 layers left must change nothing: the counter stays at 0 and the goal
    // stays open. Only the report with 0 left counts, and it adds one for the whole crate, not one
    // per layer.
    for (const int layerLeft : {2, 1}) {
        crate.SetLayer(layerLeft);
        crate.UpdateGameState(state);
        EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::WoodenCrate], 0) << layerLeft << " left";
        EXPECT_FALSE(level.goals.front()->IsComplete(state));
    }
    crate.SetLayer(0);
    crate.UpdateGameState(state);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::WoodenCrate], 1);
    EXPECT_TRUE(level.goals.front()->IsComplete(state));
}

} // namespace
} // namespace Lumora::Game::Common
