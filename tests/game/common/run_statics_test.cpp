// The statics the rules name live in the run: a fresh run starts them anew, and a run never sees
// another's.

#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Lumora::Game::Common {
namespace {

// Counts how often the run asked it to stop listening.
class ListeningBridge final : public GameSceneInvoker {
public:
    // The counter is borrowed, so a test can still read the count once the bridge itself is gone.
    explicit ListeningBridge(int* stops) : stops_(stops) {}

    void StopListening() override { ++*stops_; }
    std::string GetLevelContentsToLoad() override { return {}; }
    std::int32_t SpendSoftCurrency(int) override { return 0; }
    std::int32_t SpendHardCurrency(int) override { return 0; }
    bool CanUseQAMenu() override { return false; }
    bool ConsumeLife() override { return false; }
    bool ConsumeSelectedBoosters() override { return false; }
    void OnLoss() override {}
    void OnGameFinished() override {}
    bool FireworkBoosterSelected() override { return false; }
    bool BombBoosterSelected() override { return false; }
    bool CrystalBallBoosterSelected() override { return false; }
    bool ConsumePowerUp(PowerUpType) override { return false; }
    std::int32_t GetPowerUpCost(PowerUpType) override { return 0; }
    std::int32_t GetPowerUpSaleQty(PowerUpType) override { return 0; }
    bool AddPowerUps(PowerUpType, int) override { return false; }
    bool ShowConfirmations() override { return false; }
    std::string GetPowerUpName(PowerUpType) override { return {}; }
    std::string GetPowerUpDescription(PowerUpType) override { return {}; }
    void TrackSpentHCForPowerUps(int, PowerUpType) override {}
    void TrackSpentHCForExtraMoves(int, int) override {}

private:
    int* stops_;
};

// Dirties the statics in one run, ends it, then reads them in a second. The values written differ
// from the fresh ones, such as 5 against 0 for standaloneLevel, so anything carried over shows.
TEST(RunStaticsTest, AFreshRunStartsEveryNamedStaticAnew) {
    // Both counters stand outside the inner block, since the listeners and the bridge write to
    // them and they are read once the first run has ended.
    int heardByFirst = 0;
    int stops = 0;
    {
        Engine::Runtime first;
        ExitGamePopupBase::PlayerActed = true;
        GameSceneInvoker::standaloneLevel = 5;
        GameSceneInvoker::Install(std::make_unique<ListeningBridge>(&stops));
        // Not called in this run, as the slot is already filled; a factory that outlived its run
        // would build a bridge at the lastInstance check below.
        GameSceneInvoker::RegisterFactory([&stops] { return std::make_unique<ListeningBridge>(&stops); });
        (void)GameBoard::MoveSpentEvent.Subscribe([&heardByFirst] { ++heardByFirst; });
        (void)GameBoard::CascadeMatchEvent.Subscribe([&heardByFirst](int) { ++heardByFirst; });
        // Proves the listener is attached before the run ends; without this, silence in the second
        // run would show nothing.
        GameBoard::MoveSpentEvent.Raise();
        ASSERT_EQ(heardByFirst, 1);
        ASSERT_TRUE(ExitGamePopupBase::PlayerActed);
    }
    EXPECT_EQ(stops, 1) << "the run's bridge stops listening when the run ends";

    Engine::Runtime second;
    EXPECT_FALSE(ExitGamePopupBase::PlayerActed);
    EXPECT_EQ(GameSceneInvoker::standaloneLevel, 0);
    // lastInstance builds from a factory when the slot is empty, so null rules out a leftover
    // bridge and a leftover factory at once.
    EXPECT_EQ(GameSceneInvoker::lastInstance(), nullptr) << "no bridge and no factory in a fresh run";
    EXPECT_TRUE(GameSceneInvoker::_instance == nullptr);
    EXPECT_TRUE(PuzzleMatchManager::instance == nullptr);
    EXPECT_EQ(GameBoard::MoveSpentEvent.listenerCount(), 0u);
    GameBoard::MoveSpentEvent.Raise();
    // The cascade event has no count check here, so raising it is its test: had either listener
    // survived, heardByFirst would pass 1.
    GameBoard::CascadeMatchEvent.Raise(2);
    EXPECT_EQ(heardByFirst, 1) << "a listener of the first run hears nothing of the second";
}

TEST(RunStaticsTest, ReplacingTheBridgeStopsTheOldOneAndTheFactoryFillsAnEmptySlot) {
    Engine::Runtime run;
    int stops = 0;
    GameSceneInvoker& old = GameSceneInvoker::Install(std::make_unique<ListeningBridge>(&stops));
    EXPECT_EQ(GameSceneInvoker::lastInstance(), &old);
    GameSceneInvoker::Install(std::make_unique<ListeningBridge>(&stops));
    EXPECT_EQ(stops, 1);
    // Emptied by hand, because lastInstance turns to the factory when the slot is null.
    GameSceneInvoker::_instance = nullptr;
    int made = 0;
    GameSceneInvoker::RegisterFactory([&] {
        ++made;
        return std::make_unique<ListeningBridge>(&stops);
    });
    GameSceneInvoker* built = GameSceneInvoker::lastInstance();
    EXPECT_NE(built, nullptr);
    // The second call finds the slot filled and returns the same bridge, so made stays at 1.
    EXPECT_EQ(GameSceneInvoker::lastInstance(), built);
    EXPECT_EQ(made, 1);
}

TEST(RunStaticsTest, UsingAStaticWithoutARunNamesIt) {
    // Turns the outcome of a use into text: the what() of a logic_error, or a fixed string that
    // holds none of the names sought, so a use that throws nothing fails its check. Another
    // exception type would escape and fail the test.
    const auto message = [](auto&& use) {
        try {
            use();
        } catch (const std::logic_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // Even a plain assignment has to find the current run, and with no Runtime alive that throws.
    EXPECT_THAT(message([] { ExitGamePopupBase::PlayerActed = true; }), ::testing::HasSubstr("PlayerActed"));
    EXPECT_THAT(message([] { (void)GameSceneInvoker::lastInstance(); }),
                ::testing::HasSubstr("GameSceneInvoker"));
    EXPECT_THAT(message([] { GameBoard::MoveSpentEvent.Raise(); }), ::testing::HasSubstr("MoveSpentEvent"));
    EXPECT_THAT(message([] { GameBoard::CascadeMatchEvent.Raise(1); }),
                ::testing::HasSubstr("CascadeMatchEvent"));
}

} // namespace
} // namespace Lumora::Game::Common
