// The out-of-moves and out-of-time popup: balances and price as shown, buying more in either currency
// through the accounts and the bridge, giving up, and the round trip through the coins shop.

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_effect.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/popups/buy_coins_popup.h"
#include "game/popups/no_moves_or_time_popup.h"
#include "game/popups/popup_fixture.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using Game::Popups::NoMovesOrTimePopup;
using ::testing::ElementsAre;

// Adds one score goal of 5000 to the shared fixture and counts how often the static exit event is
// raised. A test first picks its bridge with UseHost or UseStandalone and sets the configuration,
// and only then opens the popup. UseHost clears the calls made while the bridge was built, so
// HostMethods lists just what the test itself caused.
class NoMovesOrTimePopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        auto goal = std::make_unique<Game::Common::ReachScoreGoal>();
        goal->score = 5000;
        scene->level.goals.push_back(std::move(goal));
        exits = Game::Common::NoMovesOrTimePopupBase::ExitEvent.Subscribe([this] { ++exitsRaised; });
    }

    NoMovesOrTimePopup& OpenForScene() {
        // The scene is handed over in the opening callback, not after Open returns, because Open
        // also runs the frame in which the popup starts.
        return Open<NoMovesOrTimePopup>(NoMovesOrTimePopup::Path,
                                        [this](NoMovesOrTimePopup* popup) { popup->SetGameScene(scene); });
    }
    std::vector<std::string> HostMethods() const { return host.Methods(); }
    // The animation triggers set on a button of the popup (before the popup is swept).
    static std::vector<std::string> TriggersOf(const NoMovesOrTimePopup& popup, const char* button) {
        // The button must exist, as the result of Find is used unchecked. A button without an
        // animator yields the entry "no animator" instead of an empty list, so an IsEmpty check
        // cannot pass just because there is nothing to trigger.
        const Engine::Animator* animator = popup.gameObject().Find(button)->GetComponent<Engine::Animator>();
        return animator != nullptr ? std::vector<std::string>(animator->triggerHistory().begin(),
                                                              animator->triggerHistory().end())
                                   : std::vector<std::string>{"no animator"};
    }

    Engine::Subscription exits;
    int exitsRaised = 0;
};

TEST_F(NoMovesOrTimePopupTest, ShowsBalancesWithGroupsThePriceTheExtraMovesAndTheGoals) {
    UseHost(12500, 1234567, 40, "premium");
    Config().numExtraMoves = 5;
    OpenForScene();
    EXPECT_EQ(TextOf("NumCoins"), "12,500");
    EXPECT_EQ(TextOf("NumDiamonds"), "1,234,567");
    EXPECT_EQ(TextOf("Title"), "Out of moves!");
    EXPECT_EQ(TextOf("ExtraMoves"), "+5");
    EXPECT_EQ(TextOf("Play/Cost"), "40");
    EXPECT_EQ(Top()->gameObject().Find("Play/Icon")->GetComponent<Engine::Image>()->sprite, "diamonds_icon");
    // Compared with the goal's own ToString, so the test fixes which goal is shown and how often,
    // not its wording.
    EXPECT_EQ(scene->goalElements, (std::vector<std::string>{scene->level.goals[0]->ToString()}));
}

TEST_F(NoMovesOrTimePopupTest, PremiumBelowThePriceGreysThePlayButtonAndAPressAnywaySpendsNothing) {
    UseHost(1000, 30, 50, "premium");
    auto& popup = OpenForScene();
    Engine::GameObject* play = popup.gameObject().Find("Play");
    EXPECT_TRUE(play->GetComponent<Engine::Image>()->greyscale);
    EXPECT_FALSE(Press("Play")) << "the button takes no press";
    // Calls the handler directly, past the greyed button, to show that the handler checks the
    // balance itself: 30 diamonds do not cover 50. The 1000 coins would, but must not be used in
    // their place.
    popup.OnPlayButtonPressed();
    EXPECT_THAT(Sounds(), ElementsAre("Error"));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 30);
    EXPECT_EQ(Stored(StoredKeys::NumCoins), 1000);
    EXPECT_TRUE(host.calls.empty()) << "the host is asked for nothing";
    EXPECT_EQ(scene->continues, 0);
    EXPECT_EQ(TopPath(), NoMovesOrTimePopup::Path) << "it stays open";
}

TEST_F(NoMovesOrTimePopupTest, MovesBoughtWithDiamondsAreSpentThroughTheHostReportedAndPlayGoesOn) {
    UseHost(1000, 80, 50, "premium");
    Config().numExtraMoves = 5;
    host.answers["spendHardCurrency"] = IntAnswer(30);
    host.answers["trackSpentHCForExtraMoves"] = VoidAnswer();
    auto& popup = OpenForScene();
    ASSERT_TRUE(Press("Play"));
    EXPECT_THAT(HostMethods(), ElementsAre("spendHardCurrency", "trackSpentHCForExtraMoves"));
    // The price comes first and the number of extra moves second. The report follows the spending,
    // so a refused purchase is never reported.
    EXPECT_EQ(host.calls[1].arguments, (std::vector<HostArgument>{50, 5}));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 30);
    EXPECT_EQ(popup.diamondParticles->playCount, 1);
    EXPECT_THAT(Sounds(), ElementsAre("CoinsPopButton"));
    EXPECT_EQ(scene->continues, 1);
    EXPECT_FALSE(scene->ArePopupsOpen());
    EXPECT_FALSE(Press("Play"));
    EXPECT_EQ(scene->continues, 1);
}

TEST_F(NoMovesOrTimePopupTest, ARefusalOfTheHostLeavesTheDiamondsAndTheGameOver) {
    UseHost(1000, 80, 50, "premium");
    // A negative answer is a refusal. The 80 diamonds would cover the price of 50, so here only
    // the host stands in the way, and neither the report nor Continue may follow.
    host.answers["spendHardCurrency"] = IntAnswer(-1);
    OpenForScene();
    ASSERT_TRUE(Press("Play"));
    EXPECT_THAT(HostMethods(), ElementsAre("spendHardCurrency"));
    EXPECT_EQ(Stored(StoredKeys::NumDiamonds), 80);
    EXPECT_THAT(Sounds(), ElementsAre("Error"));
    EXPECT_EQ(scene->continues, 0);
    EXPECT_EQ(TopPath(), NoMovesOrTimePopup::Path);
}

TEST_F(NoMovesOrTimePopupTest, MovesAndTimeBoughtWithCoinsReportNoDiamondSpending) {
    struct Case {
        Game::Common::LimitType limit;
        const char* title;
        int expectedCoins;
    };
    for (const Case& c : {Case{Game::Common::LimitType::Moves, "Out of moves!", 950},
                          Case{Game::Common::LimitType::Time, "Out of time!", 880}}) {
        SCOPED_TRACE(c.title);
        // Each case gets a fresh runtime, scene and sound record. The scripted host is a member of
        // the test and survives this, but UseHost clears its calls again.
        TearDown();
        SetUp();
        // Set after SetUp, which makes a new scene, and before opening, since title and price
        // depend on it.
        scene->level.limitType = c.limit;
        UseHost(1000, 0, 50, "coins");
        Config().extraTimeCost = 120;
        // Zero counts as accepted and is not taken as the new balance: 1000 - 50 leaves 950 for
        // moves, at the host's price, and 1000 - 120 leaves 880 for time, at the configured one.
        host.answers["spendSoftCurrency"] = IntAnswer(0);
        auto& popup = OpenForScene();
        EXPECT_EQ(TextOf("Title"), c.title);
        EXPECT_EQ(TextOf("Play/Cost"), c.limit == Game::Common::LimitType::Time ? "120" : "50");
        ASSERT_TRUE(Press("Play"));
        EXPECT_EQ(Stored(StoredKeys::NumCoins), c.expectedCoins);
        EXPECT_THAT(HostMethods(), ElementsAre("spendSoftCurrency"));
        // The popup is already off the stack here, so its parts are read before another frame
        // runs.
        EXPECT_EQ(popup.coinParticles->playCount, 1);
        EXPECT_EQ(scene->continues, 1);
        EXPECT_THAT(TriggersOf(popup, "Play"), ElementsAre("Continue")) << "the continue trigger fired";
        EXPECT_THAT(TriggersOf(popup, "Exit"), ::testing::IsEmpty());
    }
}

TEST_F(NoMovesOrTimePopupTest, GivingUpRaisesExitOnceAndChangesToThePostGameScene) {
    UseHost(1000, 80, 50, "premium");
    host.answers["loss"] = VoidAnswer();
    auto& popup = OpenForScene();
    ASSERT_TRUE(Press("Exit"));
    EXPECT_THAT(TriggersOf(popup, "Exit"), ElementsAre("Quit")) << "the quit trigger fired";
    EXPECT_THAT(TriggersOf(popup, "Play"), ::testing::IsEmpty());
    EXPECT_EQ(exitsRaised, 1);
    EXPECT_THAT(HostMethods(), ElementsAre("loss"));
    EXPECT_FALSE(scene->ArePopupsOpen());
    // The press raises the event and tells the host at once; the scene change needs these 60
    // frames and must not raise the event again.
    RunSeconds(1.0);
    EXPECT_EQ(runtime->sceneManager().ActiveScene(), postGame);
    EXPECT_EQ(exitsRaised, 1);
}

TEST_F(NoMovesOrTimePopupTest, TheCoinsShopOpenedFromItBringsItBackWithTheSameSceneAndFreshBalances) {
    UseStandalone();
    Config().iapItems.resize(1);
    Config().iapItems[0].numCoins = 700;
    Engine::Settings().SetInt(StoredKeys::NumCoins, 100);
    OpenForScene();
    EXPECT_EQ(TextOf("NumCoins"), "100");
    ASSERT_TRUE(Press("Coins"));
    // The shop takes the popup's place instead of lying on top of it, so the stack holds one path
    // at a time.
    WaitForTop(Game::Popups::BuyCoinsPopup::Path);
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{Game::Popups::BuyCoinsPopup::Path}));
    ASSERT_TRUE(Press("Buy0"));
    ASSERT_TRUE(Press("Close"));
    WaitForTop(NoMovesOrTimePopup::Path);
    // This is a new popup that the test did not open through OpenForScene, so the scene must have
    // been passed along on the way through the shop. The 100 coins and the pack of 700 make the
    // 800 shown.
    EXPECT_EQ(Top<NoMovesOrTimePopup>()->gameScene, scene);
    EXPECT_EQ(TextOf("NumCoins"), "800");
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{NoMovesOrTimePopup::Path}));
    // The list is never cleared: one goal for the first opening and one for the second.
    EXPECT_EQ(scene->goalElements.size(), 2u) << "the goals are shown again";
}

} // namespace
} // namespace Lumora::Testing
