// The host bridge hears the real board: its first accepted swap, the moves it spends and the cascades
// it counts.

#include "game/common/board_fixture.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/invokers/city_builder.h"
#include "game/invokers/host_bridge.h"
#include "game/invokers/scripted_host.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using ::testing::ElementsAre;

class CityBuilderBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        for (const char* method : {"consumeSelectedBoosters", "consumeLife"}) {
            host.answers[method] = BoolAnswer(true);
        }
        host.answers["win"] = VoidAnswer();
        Game::Invokers::UseHostChannel([this] { return host.Channel(); });
        bridge = dynamic_cast<Game::Invokers::CityBuilder*>(Common::GameSceneInvoker::lastInstance());
        host.calls.clear();
    }

    // The host's calls after the construction's questions (which this host leaves unanswered).
    std::vector<std::string> Reports() const { return host.Methods(); }

    ScriptedHost host;
    Game::Invokers::CityBuilder* bridge = nullptr;
};

const std::vector<std::string> OneSwap{"R G R O", "B R O G", "O B G B"};

TEST_F(CityBuilderBoardTest, AMovesLevelCountsEachSpentMoveAndTheFirstSwapSendsBoostersThenLife) {
    Load(LevelFromPicture(OneSwap));
    session->StartPlay();
    // The start of play asks which boosters were chosen (this host leaves them unanswered: none).
    EXPECT_THAT(Reports(), ElementsAre("isFireworkBoosterSelected", "isBombBoosterSelected",
                                       "isCrystalBallBoosterSelected"));
    host.calls.clear();
    ASSERT_TRUE(session->Drag(1, 1, 1, 0));
    EXPECT_THAT(Reports(), ElementsAre("consumeSelectedBoosters", "consumeLife"));
    ASSERT_TRUE(session->Settle().settled);
    EXPECT_EQ(bridge->movesMade, 1);
}

// No move is announced on a timed level, so the win reports none made.
TEST_F(CityBuilderBoardTest, OnATimedLevelTheWinReportsNoMovesMade) {
    Load(LevelFromPicture(OneSwap, {{"limitType", "Time"}, {"limit", 60}}));
    session->StartPlay();
    ASSERT_TRUE(session->Drag(1, 1, 1, 0));
    ASSERT_TRUE(session->Settle().settled);
    host.calls.clear();
    Common::GameSceneBase::WinEvent.Raise();
    ASSERT_THAT(Reports(), ElementsAre("win"));
    EXPECT_EQ(std::get<std::int32_t>(host.calls[0].arguments[0]), 0);
    EXPECT_EQ(bridge->movesMade, 0);
}

} // namespace
} // namespace Lumora::Testing
