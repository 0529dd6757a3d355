// The two mends of the host bridge: a failed diamond purchase is refused, and a finished bridge is not
// deleted inside its own listener.

#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/stored_keys.h"
#include "game/invokers/host_bridge_fixture.h"

namespace Lumora::Testing {
namespace {

using Game::Common::GameSceneInvoker;
namespace StoredKeys = Game::Common::StoredKeys;

using CityBuilderMendsTest = HostBridgeFixture;

// A failed call is no answer: the purchase must not go through as if the host had said 0.
TEST_F(CityBuilderMendsTest, AFailedDiamondPurchaseIsRefusedAndChangesNothing) {
    AnswerTheConstruction();
    (void)Bridge();
    HostAnswer thrown;
    thrown.error = "java.lang.IllegalStateException: store closed";
    host.answers["spendHardCurrency"] = thrown;
    EXPECT_FALSE(coins->SpendDiamonds(10));
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumDiamonds, -1), 30);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Exception with calling spendHardCurrency on Android: "
                                                      "java.lang.IllegalStateException: store closed"));

    host.answers["spendHardCurrency"] = IntAnswer(-1);
    EXPECT_FALSE(coins->SpendDiamonds(10)) << "the host refuses";
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumDiamonds, -1), 30);

    host.answers["spendHardCurrency"] = IntAnswer(0);
    EXPECT_TRUE(coins->SpendDiamonds(10));
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumDiamonds, -1), 20);
}

// The bridge's own listener hands control back; whoever hears the event after it still finds the
// bridge, which goes at the end of the frame.
TEST_F(CityBuilderMendsTest, AFinishedBridgeIsDeletedAtTheEndOfTheFrameNotInsideItsListener) {
    AnswerTheConstruction();
    host.answers["backToGame"] = VoidAnswer();
    (void)Bridge();
    ASSERT_EQ(host.channelsOpen, 1);
    int openWhenHeardAfter = -1;
    (void)Game::Common::PostGameSceneBase::GameFinished.Subscribe(
        [&] { openWhenHeardAfter = host.channelsOpen; });

    Game::Common::PostGameSceneBase::GameFinished.Raise();
    EXPECT_EQ(openWhenHeardAfter, 1);
    EXPECT_TRUE(GameSceneInvoker::_instance == nullptr) << "forgotten at once";
    EXPECT_EQ(host.channelsOpen, 1);
    runtime->RunFrame();
    EXPECT_EQ(host.channelsOpen, 0) << "deleted at the end of the frame";
}

} // namespace
} // namespace Lumora::Testing
