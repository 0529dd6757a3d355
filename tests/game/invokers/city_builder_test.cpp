// The host bridge speaks the host contract: its construction's questions in order, one host method per
// operation with the contract's argument and result types, the game's reports, and a failed call
// logged and answered with its type's default.

#include "engine/crash_metadata.h"
#include "engine/localization.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/stored_keys.h"
#include "game/invokers/host_bridge_fixture.h"
#include "game/invokers/host_construction_calls.h"
#include "game/scenes/expose_event_name_and_level.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using Game::Common::GameSceneInvoker;
using Game::Common::PowerUpType;
namespace StoredKeys = Game::Common::StoredKeys;
using ::testing::ElementsAre;

// A reference to the shared list, so a change in what the construction asks is made in one place
// and is seen by all the tests that compare with it.
const std::vector<std::string>& ConstructionCalls = Lumora::Testing::HostConstructionCalls;

using CityBuilderTest = HostBridgeFixture;

// The answers expected below are those that AnswerTheConstruction scripts, so the numbers here
// must change together with the fixture.
TEST_F(CityBuilderTest, ConstructionAsksTheHostInOrderAndKeepsItsAnswers) {
    AnswerTheConstruction();
    // Differs from the host's 1500, so the check below can tell an overwritten value from one left
    // alone.
    Engine::Settings().SetInt(StoredKeys::NumCoins, 99);
    Game::Invokers::CityBuilder& bridge = Bridge();

    // Compares the whole sequence: a question that is missing, repeated or moved fails here.
    EXPECT_EQ(host.Methods(), ConstructionCalls);
    for (const HostCall& call : host.calls) {
        EXPECT_TRUE(call.arguments.empty()) << call.method;
    }
    EXPECT_EQ(GameSceneInvoker::_instance, &bridge);
    EXPECT_EQ(manager->lastSelectedLevel, 7);
    auto& settings = Engine::Settings();
    // The fallback of -1 is no value the host gave, so a key that was not written shows up at
    // once.
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 1500) << "the host's coins replace the stored ones";
    EXPECT_EQ(settings.GetInt(StoredKeys::NumDiamonds, -1), 30);
    // The host's separate power-up counts land under keys made from the kind. Three different
    // numbers show that no two of them are swapped.
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), -1), 3);
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), -1), 4);
    EXPECT_EQ(settings.GetInt(StoredKeys::PowerUpCountKey(PowerUpType::Switch), -1), 5);
    EXPECT_EQ(manager->gameConfig.extraMovesCost, 12);
    EXPECT_EQ(manager->gameConfig.extraMovesCostCurrency, "premium");
    EXPECT_EQ(std::string(Game::Scenes::ExposeEventNameAndLevel::localizedEventName), "Harvest Fair");
    EXPECT_EQ(Engine::Localization::Current().SelectedLocale()->code, "de")
        << "the host's language starts the run";

    const auto& crash = Engine::CrashMetadata::Current();
    // The metadata holds text, so the numbers are compared as strings. Level and balances repeat
    // what was checked above.
    EXPECT_EQ(crash.Get("citybuilder"), "1");
    EXPECT_EQ(crash.Get("level"), "7");
    EXPECT_EQ(crash.Get("starting_coins"), "1500");
    EXPECT_EQ(crash.Get("starting_diamonds"), "30");
    // The counters start from zero with each bridge, and the reports of a win or a loss are built
    // from them.
    EXPECT_EQ(bridge.movesMade, 0);
    EXPECT_EQ(bridge.maxConsecutiveCascades, 0);
    EXPECT_EQ(bridge.powerupsConsumed, 0);
}

// Each operation: the host method it calls, with its arguments and result type, and what it gives back.
TEST_F(CityBuilderTest, EveryOperationIsOneHostCallWithTheContractsTypes) {
    AnswerTheConstruction();
    Game::Invokers::CityBuilder& bridge = Bridge();
    struct Case {
        // Wraps the call and turns its result into text, so operations with different result types
        // fit into one table.
        std::function<std::string()> operation; // what the bridge gave, as text
        std::string method;
        std::vector<HostArgument> arguments;
        HostResultType result;
        HostAnswer answer;
        std::string expected;
    };
    // Must be generic, as the branch not taken is dropped only in a template: std::to_string has
    // no overload for a string. A bool is promoted to int, so true reads "1" in the table.
    const auto text = [](auto value) {
        if constexpr (std::is_same_v<decltype(value), std::string>) {
            return value;
        } else {
            return std::to_string(value);
        }
    };
    // The kind of power-up reaches the host in two ways. Consuming, cost, sale quantity and adding
    // pick a method by kind: shovel for OneTile, rake for Cross, gloves for Switch. Name,
    // description and tracking use one method and pass the kind as a number, so Cross goes out as
    // 1, Switch as 2 and ColorBomb as 3.
    const std::vector<Case> cases{
        {[&] { return bridge.GetLevelContentsToLoad(); },
         "getLevelFileContents",
         {},
         HostResultType::String,
         StringAnswer("{\"id\": 3}"),
         "{\"id\": 3}"},
        {[&] { return text(bridge.SpendSoftCurrency(40)); },
         "spendSoftCurrency",
         {40},
         HostResultType::Int,
         IntAnswer(960),
         "960"},
        {[&] { return text(bridge.SpendHardCurrency(6)); },
         "spendHardCurrency",
         {6},
         HostResultType::Int,
         IntAnswer(24),
         "24"},
        {[&] { return text(bridge.CanUseQAMenu()); },
         "canUseQAMenu",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.ConsumeLife()); },
         "consumeLife",
         {0.0f},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.ConsumeSelectedBoosters()); },
         "consumeSelectedBoosters",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.FireworkBoosterSelected()); },
         "isFireworkBoosterSelected",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.BombBoosterSelected()); },
         "isBombBoosterSelected",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.CrystalBallBoosterSelected()); },
         "isCrystalBallBoosterSelected",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.ConsumePowerUp(PowerUpType::OneTile)); },
         "consumeShovelPowerUp",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.ConsumePowerUp(PowerUpType::Cross)); },
         "consumeRakePowerUp",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.ConsumePowerUp(PowerUpType::Switch)); },
         "consumeGlovesPowerUp",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.GetPowerUpCost(PowerUpType::OneTile)); },
         "getShovelCost",
         {},
         HostResultType::Int,
         IntAnswer(11),
         "11"},
        {[&] { return text(bridge.GetPowerUpCost(PowerUpType::Cross)); },
         "getRakeCost",
         {},
         HostResultType::Int,
         IntAnswer(12),
         "12"},
        {[&] { return text(bridge.GetPowerUpCost(PowerUpType::Switch)); },
         "getGlovesCost",
         {},
         HostResultType::Int,
         IntAnswer(13),
         "13"},
        {[&] { return text(bridge.GetPowerUpSaleQty(PowerUpType::OneTile)); },
         "getShovelSaleQty",
         {},
         HostResultType::Int,
         IntAnswer(2),
         "2"},
        {[&] { return text(bridge.GetPowerUpSaleQty(PowerUpType::Cross)); },
         "getRakeSaleQty",
         {},
         HostResultType::Int,
         IntAnswer(3),
         "3"},
        {[&] { return text(bridge.GetPowerUpSaleQty(PowerUpType::Switch)); },
         "getGlovesSaleQty",
         {},
         HostResultType::Int,
         IntAnswer(4),
         "4"},
        {[&] { return text(bridge.AddPowerUps(PowerUpType::OneTile, 5)); },
         "addShovels",
         {5},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.AddPowerUps(PowerUpType::Cross, 6)); },
         "addRakes",
         {6},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.AddPowerUps(PowerUpType::Switch, 7)); },
         "addGloves",
         {7},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return text(bridge.ShowConfirmations()); },
         "showConfirmations",
         {},
         HostResultType::Boolean,
         BoolAnswer(true),
         "1"},
        {[&] { return bridge.GetPowerUpName(PowerUpType::Cross); },
         "getPowerUpName",
         {1},
         HostResultType::String,
         StringAnswer("Rake"),
         "Rake"},
        {[&] { return bridge.GetPowerUpDescription(PowerUpType::ColorBomb); },
         "getPowerUpDescription",
         {3},
         HostResultType::String,
         StringAnswer("Boom"),
         "Boom"},
        {[&] {
             // Nothing comes back from a void operation, so a dash fills the result column. What
             // counts is the call itself, with the amount first and then the kind.
             bridge.TrackSpentHCForPowerUps(20, PowerUpType::Switch);
             return std::string("-");
         },
         "trackSpentHCForPowerUps",
         {20, 2},
         HostResultType::Void,
         VoidAnswer(),
         "-"},
        {[&] {
             // The two amounts differ, so passing them in the wrong order would fail the
             // comparison of arguments.
             bridge.TrackSpentHCForExtraMoves(15, 5);
             return std::string("-");
         },
         "trackSpentHCForExtraMoves",
         {15, 5},
         HostResultType::Void,
         VoidAnswer(),
         "-"},
        {[&] {
             // The name on the host's side differs from the one on the bridge. The bridge has to
             // outlive this call, as its counter is read after the loop.
             bridge.BackToCityBuilder();
             return std::string("-");
         },
         "backToGame",
         {},
         HostResultType::Void,
         VoidAnswer(),
         "-"},
    };
    for (const Case& c : cases) {
        // Drops the calls of the construction or the previous row, so the list holds just what
        // this operation causes.
        host.calls.clear();
        // The answer has to be in place before the operation runs, since a method without one
        // makes the host throw.
        host.answers[c.method] = c.answer;
        EXPECT_EQ(c.operation(), c.expected) << c.method;
        // Stops the test before the element below is read from an empty list, and also catches an
        // operation that calls the host twice.
        ASSERT_EQ(host.calls.size(), 1u) << c.method;
        EXPECT_EQ(host.calls[0].method, c.method);
        EXPECT_EQ(host.calls[0].arguments, c.arguments) << c.method;
        // The result type is part of the contract too: it records what the bridge asked for, apart
        // from what the host answered.
        EXPECT_EQ(host.calls[0].result, c.result) << c.method;
    }
    // The table consumes OneTile, Cross and Switch once each with the answer true, which makes 3.
    // Adding power-ups or asking their cost leaves the counter alone.
    EXPECT_EQ(bridge.powerupsConsumed, 3) << "each of the three host power-ups counts";
    EXPECT_TRUE(Logged(Engine::LogLevel::Error).empty());
}

TEST_F(CityBuilderTest, APowerUpBeyondSwitchAsksTheHostNothing) {
    AnswerTheConstruction();
    Game::Invokers::CityBuilder& bridge = Bridge();
    // Forgets the construction's questions, so the empty list below speaks for the four operations
    // alone.
    host.calls.clear();
    EXPECT_FALSE(bridge.ConsumePowerUp(PowerUpType::ColorBomb));
    EXPECT_FALSE(bridge.AddPowerUps(PowerUpType::ColorBomb, 3));
    EXPECT_EQ(bridge.GetPowerUpSaleQty(PowerUpType::ColorBomb), 0);
    // With no host method for this kind, the bridge gives a fixed price instead of 0, which would
    // make the power-up free.
    EXPECT_EQ(bridge.GetPowerUpCost(PowerUpType::ColorBomb), 9999999);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(bridge.powerupsConsumed, 0);

    // So buying one is refused unless the diamonds reach that price.
    Engine::Settings().SetInt(StoredKeys::NumDiamonds, 500);
    // The purchase itself does go to the host, which refuses it with a negative answer, so the 500
    // stored diamonds stay as they are.
    host.answers["spendHardCurrency"] = IntAnswer(-1);
    EXPECT_FALSE(coins->SpendDiamonds(bridge.GetPowerUpCost(PowerUpType::ColorBomb)));
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumDiamonds, 0), 500);
}

// A host that throws from every method never stops the game: each call is logged with the contract's
// message and its type's default is used.
TEST_F(CityBuilderTest, AHostThatThrowsEverywhereGivesTheDefaultsWithEachCallLogged) {
    // A stored balance does not survive a failed question: the 250 is replaced by 0, the default
    // for a number.
    Engine::Settings().SetInt(StoredKeys::NumCoins, 250);
    // Nothing is scripted before this, unlike in the other tests, so every question of the
    // construction throws.
    Game::Invokers::CityBuilder& bridge = Bridge();
    // One failed question does not cut the construction short, as the whole list is still asked in
    // order.
    EXPECT_EQ(host.Methods(), ConstructionCalls);
    EXPECT_EQ(manager->lastSelectedLevel, 0);
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumCoins, -1), 0);
    EXPECT_EQ(manager->gameConfig.extraMovesCost, 0);
    EXPECT_EQ(manager->gameConfig.extraMovesCostCurrency, "");
    // Without a language from the host the game falls back to English.
    EXPECT_EQ(Engine::Localization::Current().SelectedLocale()->code, "en");
    EXPECT_EQ(Engine::CrashMetadata::Current().Get("level"), "0");

    EXPECT_EQ(bridge.GetLevelContentsToLoad(), "") << "null contents load the built-in level";
    EXPECT_EQ(bridge.SpendSoftCurrency(10), 0);
    EXPECT_FALSE(bridge.CanUseQAMenu());
    EXPECT_FALSE(bridge.ConsumeLife());
    EXPECT_FALSE(bridge.ConsumeSelectedBoosters());
    EXPECT_FALSE(bridge.FireworkBoosterSelected());
    EXPECT_FALSE(bridge.ConsumePowerUp(PowerUpType::Cross));
    EXPECT_EQ(bridge.GetPowerUpCost(PowerUpType::Cross), 0);
    EXPECT_EQ(bridge.GetPowerUpName(PowerUpType::Cross), "");
    // Called directly instead of through the event, to include a method without a result: it must
    // swallow the failure and log it as well.
    bridge.OnWin();

    const std::vector<std::string> errors = Logged(Engine::LogLevel::Error);
    // The calls were not cleared, so those of the construction count too. The sizes must agree
    // before the loop, which uses one index for both lists.
    ASSERT_EQ(errors.size(), host.calls.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // The method appears twice: first in the bridge's own message, then in the text of the
        // exception that the scripted host throws.
        EXPECT_EQ(errors[i], "Exception with calling " + host.calls[i].method +
                                 " on Android: java.lang.NoSuchMethodException: " + host.calls[i].method);
    }
    // Empty level contents bring a warning of their own, in addition to the error for the failed
    // call.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warn, "The host gave no level contents"));
}

TEST_F(CityBuilderTest, NegativeCountsFromTheHostAreStoredAsZeroWithAWarning) {
    AnswerTheConstruction();
    // Replaces the usual answers after they are set and before the bridge is built, because the
    // construction is what reads them.
    host.answers["getSoftCurrency"] = IntAnswer(-20);
    host.answers["getRakePowerUpCount"] = IntAnswer(-1);
    (void)Bridge();
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumCoins, -1), 0);
    // Neither the host's -1 nor the fallback of -1 equals the expected 0, so both an unchanged
    // count and a missing key would fail.
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), -1), 0);
    // The warning gives the raw answer and the method, since the stored 0 no longer shows what the
    // host said.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warn, "The host answered -1 to getRakePowerUpCount"));
}

TEST_F(CityBuilderTest, TheGamesEventsAreCountedAndReported) {
    AnswerTheConstruction();
    host.answers["win"] = VoidAnswer();
    host.answers["consumeRakePowerUp"] = BoolAnswer(true);
    // The bridge has to exist before the events are raised, as it counts what it hears from then
    // on.
    Game::Invokers::CityBuilder& bridge = Bridge();
    using Game::Common::GameBoard;
    GameBoard::MoveSpentEvent.Raise();
    GameBoard::CascadeMatchEvent.Raise(2);
    GameBoard::CascadeMatchEvent.Raise(5);
    GameBoard::MoveSpentEvent.Raise();
    // Lower than the 5 before it, so it must not replace the maximum: out of 2, 5 and 1 the bridge
    // keeps 5.
    GameBoard::CascadeMatchEvent.Raise(1);
    (void)bridge.ConsumePowerUp(PowerUpType::Cross);
    // Removes the construction and the call that consumed the rake, leaving the win as the sole
    // report to check.
    host.calls.clear();
    Game::Common::GameSceneBase::WinEvent.Raise();
    ASSERT_THAT(host.Methods(), ElementsAre("win"));
    // Two moves were spent, the longest cascade was 5 and one power-up was consumed, which gives
    // 2, 5, 1 in this order.
    EXPECT_EQ(host.calls[0].arguments, (std::vector<HostArgument>{2, 5, 1}))
        << "moves, cascade maximum, power-ups";
}

TEST_F(CityBuilderTest, AWinWithoutCascadesOrPowerUpsReportsTheMovesAlone) {
    AnswerTheConstruction();
    host.answers["win"] = VoidAnswer();
    (void)Bridge();
    for (int i = 0; i < 4; ++i) {
        Game::Common::GameBoard::MoveSpentEvent.Raise();
    }
    host.calls.clear();
    Game::Common::GameSceneBase::WinEvent.Raise();
    ASSERT_EQ(host.calls.size(), 1u);
    // The zeros are sent along, so the host gets three arguments even when there is nothing to
    // report in two of them.
    EXPECT_EQ(host.calls[0].arguments, (std::vector<HostArgument>{4, 0, 0}));
}

// Both ways out report one loss each, with what was counted so far.
TEST_F(CityBuilderTest, LeavingByEitherPopupSendsOneLoss) {
    const std::vector<std::pair<const char*, std::function<void()>>> exits{
        {"exit popup", [] { Game::Common::ExitGamePopupBase::ExitEvent.Raise(); }},
        {"out-of-moves popup", [] { Game::Common::NoMovesOrTimePopupBase::ExitEvent.Raise(); }},
    };
    for (const auto& [name, leave] : exits) {
        // Forgets the bridge of the round before, so that the second exit is tried with a new one
        // whose counters start at zero.
        GameSceneInvoker::_instance = nullptr;
        AnswerTheConstruction();
        host.answers["loss"] = VoidAnswer();
        host.answers["consumeGlovesPowerUp"] = BoolAnswer(true);
        Game::Invokers::CityBuilder& bridge = Bridge();
        // Raised after the bridge is built, so that the report has something to carry besides
        // zeros.
        Game::Common::GameBoard::CascadeMatchEvent.Raise(3);
        (void)bridge.ConsumePowerUp(PowerUpType::Switch);
        host.calls.clear();
        leave();
        ASSERT_THAT(host.Methods(), ElementsAre("loss")) << name;
        // A loss carries the cascade maximum and the consumed power-ups but no moves, unlike a
        // win. With counters kept from the first round, the second would report 2 power-ups
        // instead of 1.
        EXPECT_EQ(host.calls[0].arguments, (std::vector<HostArgument>{3, 1})) << name;
    }
}

TEST_F(CityBuilderTest, AfterTheGameFinishesAFreshBridgeAsksTheHostEverythingAgain) {
    AnswerTheConstruction();
    host.answers["backToGame"] = VoidAnswer();
    host.answers["win"] = VoidAnswer();
    (void)Bridge();
    // Leaves the first bridge with one move, so the zero expected at the end shows that the
    // counter was not carried over.
    Game::Common::GameBoard::MoveSpentEvent.Raise();
    host.calls.clear();

    // The bridge answers this event by handing control back to the host and giving up its place as
    // the current instance.
    Game::Common::PostGameSceneBase::GameFinished.Raise();
    EXPECT_THAT(host.Methods(), ElementsAre("backToGame"));
    EXPECT_TRUE(GameSceneInvoker::_instance == nullptr);

    // The finished bridge hears nothing more.
    host.calls.clear();
    // Both events led to a host call while the bridge was listening, a win report and a return to
    // the game, so silence now shows that it has let go of them.
    Game::Common::GameSceneBase::WinEvent.Raise();
    Game::Common::PostGameSceneBase::GameFinished.Raise();
    EXPECT_TRUE(host.calls.empty());

    Game::Invokers::CityBuilder& second = Bridge();
    // The list was empty before the second bridge was built, so these calls are all its own and
    // nothing was reused from the first.
    EXPECT_EQ(host.Methods(), ConstructionCalls);
    EXPECT_EQ(second.movesMade, 0) << "a new game gets new counters";
}

} // namespace
} // namespace Lumora::Testing
