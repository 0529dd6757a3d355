// The standalone bridge plays without a host: the stored settings and the configuration answer, a life
// is taken at the first action and given back on a win, the boosters are the chosen ones the player
// owns, and the game's end forgets it.

#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/stored_keys.h"
#include "game/invokers/host_bridge_fixture.h"
#include "game/invokers/standalone.h"

namespace Lumora::Testing {
namespace {

using Game::Common::GameSceneInvoker;
using Game::Common::PowerUpType;
namespace StoredKeys = Game::Common::StoredKeys;

class StandaloneTest : public HostBridgeFixture {
protected:
    // Starts a standalone game first and then reads the current invoker, so the cast throws if
    // something other than the standalone bridge is current.
    Game::Invokers::Standalone& Play(int level) {
        Game::Invokers::PlayStandalone(level);
        return dynamic_cast<Game::Invokers::Standalone&>(*GameSceneInvoker::lastInstance());
    }
};

// The default of -1 in the reads tells a stored 0 from a key that was never written: after the
// first game the shovel count is 1 and the other two are real zeros.
TEST_F(StandaloneTest, AFirstGameGetsOneShovelAndLaterGamesKeepTheStoredCounts) {
    auto& settings = Engine::Settings();
    (void)Play(4);
    EXPECT_EQ(manager->lastSelectedLevel, 4);
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), -1), 1);
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), -1), 0);
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::Switch), -1), 0);
    EXPECT_EQ(manager->gameConfig.extraMovesCostCurrency, "coins") << "extra moves are paid in coins";
    EXPECT_TRUE(host.calls.empty()) << "the host bridge is never built while the standalone one is current";

    // Zero is the telling value here: a start that took an empty count for a first game would put
    // the shovel back to 1. The 9 shows that a larger count is not reset either.
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), 0);
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), 9);
    (void)Play(5);
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), -1), 0)
        << "a used shovel is not handed out again";
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), -1), 9);
}

TEST_F(StandaloneTest, AnswersComeFromTheStoredSettingsAndTheConfiguration) {
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::NumCoins, 320);
    settings.SetInt(StoredKeys::NumDiamonds, 14);
    // Cost and pack size are set in the manager's configuration before the game starts, and the
    // bridge gives them back below as 250 and 3.
    manager->gameConfig.ingamePowerUpCost[PowerUpType::Cross] = 250;
    manager->gameConfig.ingamePowerUpAmount[PowerUpType::Switch] = 3;
    Game::Invokers::Standalone& bridge = Play(1);

    EXPECT_EQ(bridge.GetLevelContentsToLoad(), "");
    // The amount asked for does not enter the answer: spending 100 of 320 still returns 320, not
    // 220, and the stored count is read again below to show it is untouched.
    EXPECT_EQ(bridge.SpendSoftCurrency(100), 320) << "answers the stored coins and changes nothing";
    EXPECT_EQ(bridge.SpendHardCurrency(5), 14);
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 320);
    EXPECT_EQ(settings.GetInt(StoredKeys::NumDiamonds, -1), 14);
    EXPECT_FALSE(bridge.CanUseQAMenu());
    // Succeeds with no booster chosen, so true does not mean that anything was spent.
    EXPECT_TRUE(bridge.ConsumeSelectedBoosters());
    EXPECT_FALSE(bridge.FireworkBoosterSelected());
    EXPECT_FALSE(bridge.BombBoosterSelected());
    EXPECT_FALSE(bridge.CrystalBallBoosterSelected());
    // Answers true although this test gave the player no such power-up.
    EXPECT_TRUE(bridge.ConsumePowerUp(PowerUpType::Cross));
    EXPECT_TRUE(bridge.AddPowerUps(PowerUpType::ColorBomb, 2));
    EXPECT_EQ(bridge.GetPowerUpCost(PowerUpType::Cross), 250);
    EXPECT_EQ(bridge.GetPowerUpSaleQty(PowerUpType::Switch), 3);
    EXPECT_FALSE(bridge.ShowConfirmations());
    EXPECT_EQ(bridge.GetPowerUpName(PowerUpType::OneTile), "Shovel");
    EXPECT_EQ(bridge.GetPowerUpName(PowerUpType::Switch), "Gloves");
    // A type without a text gives an empty string, for the name here and for the description
    // below.
    EXPECT_EQ(bridge.GetPowerUpName(PowerUpType::ColorBomb), "");
    EXPECT_EQ(bridge.GetPowerUpDescription(PowerUpType::Cross),
              "Clear a vertical and horizonal line of tiles, with the center where you choose");
    EXPECT_EQ(bridge.GetPowerUpDescription(PowerUpType::ColorBomb), "");
}

// Traces one won game: lives go 5, 4, 5. The refill runs only while the count is below the maximum
// of 5, and a repeated win event finds no taken life left to return.
TEST_F(StandaloneTest, ALifeGoesAtTheFirstActionAndComesBackOnAWin) {
    auto& settings = Engine::Settings();
    manager->gameConfig.maxLives = 5;
    manager->gameConfig.timeToNextLife = 60;
    settings.SetInt(StoredKeys::NumLives, 5);
    settings.SetInt(StoredKeys::NumCoins, 100);
    Game::Invokers::Standalone& won = Play(1);
    EXPECT_TRUE(won.ConsumeLife());
    // The second call also answers true but takes nothing, so a caller may ask at every action.
    EXPECT_TRUE(won.ConsumeLife());
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 4) << "one life per game";
    EXPECT_TRUE(lives->refillRunning());
    Game::Common::GameSceneBase::WinEvent.Raise();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 5) << "a win costs no life";
    // Read after the first win event only, so the coins are the 100 stored plus a single reward.
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 100 + Game::Invokers::Standalone::CoinsForAWin);
    EXPECT_FALSE(lives->refillRunning()) << "full again, nothing to count down";
    Game::Common::GameSceneBase::WinEvent.Raise();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 5) << "only the life taken comes back";
}

// The life is taken by ConsumeLife, 3 to 2, and not by the exit events. Raising both of them shows
// that neither takes another.
TEST_F(StandaloneTest, ALossCostsTheOneLifeOfTheFirstActionAndLeavingBeforeActingNone) {
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::NumLives, 3);
    Game::Invokers::Standalone& lost = Play(1);
    EXPECT_TRUE(lost.ConsumeLife());
    Game::Common::ExitGamePopupBase::ExitEvent.Raise();
    Game::Common::NoMovesOrTimePopupBase::ExitEvent.Raise();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 2) << "a loss costs one life, not two";

    (void)Play(1);
    Game::Common::ExitGamePopupBase::ExitEvent.Raise();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 2);
    Game::Common::GameSceneBase::WinEvent.Raise();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 2) << "a win gives back only a life it took";
}

// Covers the three cases: Bomb is chosen and owned, Firework is chosen with no stored count, and
// CrystalBall is owned but not chosen. Only the first is reported as selected and spent, from 2 to
// 1.
TEST_F(StandaloneTest, TheBoostersAreTheChosenOnesThePlayerOwnsAndTheFirstActionSpendsThem) {
    using Game::Common::BoosterType;
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::BoosterCountKey(BoosterType::Bomb), 2);
    settings.SetInt(StoredKeys::BoosterCountKey(BoosterType::CrystalBall), 1);
    settings.SetInt(StoredKeys::BoosterSelectedKey(BoosterType::Bomb), 1);
    settings.SetInt(StoredKeys::BoosterSelectedKey(BoosterType::Firework), 1);
    Game::Invokers::Standalone& bridge = Play(2);
    EXPECT_TRUE(bridge.BombBoosterSelected());
    EXPECT_FALSE(bridge.FireworkBoosterSelected()) << "chosen but none owned";
    EXPECT_FALSE(bridge.CrystalBallBoosterSelected()) << "owned but not chosen";

    EXPECT_TRUE(bridge.ConsumeSelectedBoosters());
    EXPECT_EQ(settings.GetInt(StoredKeys::BoosterCountKey(BoosterType::Bomb), -1), 1);
    // Still the default, so spending wrote no count for a booster the player never had.
    EXPECT_EQ(settings.GetInt(StoredKeys::BoosterCountKey(BoosterType::Firework), -1), -1);
    EXPECT_EQ(settings.GetInt(StoredKeys::BoosterCountKey(BoosterType::CrystalBall), -1), 1);
    EXPECT_FALSE(bridge.BombBoosterSelected()) << "the choice holds for one game";
    // The choice is erased even for the booster that could not be spent, so it cannot carry over
    // into a later game.
    EXPECT_FALSE(settings.HasKey(StoredKeys::BoosterSelectedKey(BoosterType::Firework)));
}

TEST_F(StandaloneTest, TheGamesEndForgetsItAndTheNextReadBuildsTheHostBridge) {
    AnswerTheConstruction();
    (void)Play(1);
    Game::Common::PostGameSceneBase::GameFinished.Raise();
    // Reads the field itself, because lastInstance() would build a host bridge and hide that the
    // slot is empty.
    EXPECT_TRUE(GameSceneInvoker::_instance == nullptr);
    Engine::Settings().SetInt(StoredKeys::NumLives, 3);
    Game::Common::ExitGamePopupBase::ExitEvent.Raise();
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumLives, -1), 3) << "it stopped listening";
    (void)Bridge();
    // Thirteen is the full list of construction calls, repeats included. The count also shows that
    // the standalone game before it asked the host nothing.
    EXPECT_EQ(host.calls.size(), 13u);
}

} // namespace
} // namespace Lumora::Testing
