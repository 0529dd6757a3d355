// The popups that close by themselves (goals, award), the end popups (win with stars, lose), tap to
// continue, the alert, and every template's buttons by name.

#include "engine/image.h"
#include "engine/particle_effect.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/popups/alert_popup.h"
#include "game/popups/buy_coins_popup.h"
#include "game/popups/buy_power_ups_popup.h"
#include "game/popups/confirmation_popup.h"
#include "game/popups/exit_game_popup.h"
#include "game/popups/how_to_play_popup.h"
#include "game/popups/in_game_settings_popup.h"
#include "game/popups/level_goals_popup.h"
#include "game/popups/lose_popup.h"
#include "game/popups/no_moves_or_time_popup.h"
#include "game/popups/popup_fixture.h"
#include "game/popups/special_candies_award_popup.h"
#include "game/popups/tap_to_continue_popup.h"
#include "game/popups/win_popup.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using namespace Game::Popups;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Uses the standalone bridge and measures closing times on the runtime's clock, not in real time.
// Open returns after the frame in which the popup started, so a time taken right afterwards counts
// from that start. Tests that open the same path again in a loop run some frames in between,
// because WaitForTop compares paths only.
class TimedAndEndPopupsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        UseStandalone();
    }
    // Seconds from the current frame until the stack is empty, in whole frames.
    double SecondsUntilClosed() {
        // Gives up after 10 seconds of game time, so a popup that never closes fails the
        // comparison with a value near 10 instead of hanging the test.
        const double start = runtime->clock().Time();
        while (scene->ArePopupsOpen() && runtime->clock().Time() - start < 10.0) {
            runtime->RunFrame();
        }
        return runtime->clock().Time() - start;
    }
};

TEST_F(TimedAndEndPopupsTest, TheGoalsPopupShowsEachGoalAtTwiceItsSizeAndHandsOverASecondAfterItStarts) {
    for (int score : {1000, 2000}) {
        auto goal = std::make_unique<Game::Common::ReachScoreGoal>();
        goal->score = score;
        scene->level.goals.push_back(std::move(goal));
    }
    // The goals and the state have to arrive in the callback: the popup builds its goal elements
    // from them, and its one second is already running when Open returns.
    auto& popup = Open<LevelGoalsPopup>(LevelGoalsPopup::Path, [this](LevelGoalsPopup* opened) {
        opened->SetGoalsAndLevel(scene->level.goals, scene->state);
    });
    ASSERT_EQ(popup.goalGroup->transform().childCount(), 2u);
    // Only the second child's scale is checked; depth stays at 1 while width and height double.
    EXPECT_EQ(popup.goalGroup->transform().GetChild(1).localScale(), (Engine::Vector3{2.0f, 2.0f, 1.0f}));
    EXPECT_EQ(scene->goalElements, (std::vector<std::string>{scene->level.goals[0]->ToString(),
                                                             scene->level.goals[1]->ToString()}));
    // Its closing is already scheduled, and the scene reports that as a transition although the
    // popup is still on the stack.
    EXPECT_TRUE(scene->ArePopupsInTransition()) << "it counts as closing from the start";
    EXPECT_FALSE(popup.FindButton("Close")) << "it has no buttons";
    EXPECT_NEAR(SecondsUntilClosed(), 1.0, 1e-6) << "counted from the frame of its start";
    EXPECT_EQ(scene->goalsPopupClosed, 1);
}

TEST_F(TimedAndEndPopupsTest, TheAwardPopupClosesItself1Point8SecondsAfterItStarts) {
    Open<SpecialCandiesAwardPopup>(SpecialCandiesAwardPopup::Path);
    EXPECT_NEAR(SecondsUntilClosed(), 1.8, 1e-6);
}

// With a count of 2, stars 1 and 2 keep their lit sprite and both kinds of particles, while star 3
// gets the disabled sprite and its particle objects are switched off. A count of 0 puts out all
// three. The full three stars are the default, which the score test checks.
TEST_F(TimedAndEndPopupsTest, SetStarsPutsOutTheStarsAboveTheCount) {
    struct Case {
        int stars;
        std::array<bool, 3> lit;
    };
    for (const Case& c :
         {Case{2, {true, true, false}}, Case{1, {true, false, false}}, Case{0, {false, false, false}}}) {
        SCOPED_TRACE(c.stars);
        // Capturing the case by reference is sound because Open does not return before the popup
        // is up and the callback has run.
        auto& popup = Open<WinPopup>(WinPopup::Path, [&c](WinPopup* opened) { opened->SetStars(c.stars); });
        const std::array<Engine::Image*, 3> stars{popup.star1, popup.star2, popup.star3};
        const std::array<Engine::ParticleEffect*, 3> particles{popup.star1Particles, popup.star2Particles,
                                                               popup.star3Particles};
        const std::array<Engine::ParticleEffect*, 3> white{
            popup.star1WhiteParticles, popup.star2WhiteParticles, popup.star3WhiteParticles};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(stars[i]->sprite != popup.disabledStarSprite, c.lit[i]) << "star " << i + 1;
            EXPECT_EQ(particles[i]->gameObject().activeSelf(), c.lit[i]);
            EXPECT_EQ(white[i]->gameObject().activeSelf(), c.lit[i]);
        }
        // Closes without pressing "Collect", which would start the change to the post-game scene
        // and end the loop's use of this one.
        popup.CloseNow();
        RunSeconds(0.3);
    }
}

TEST_F(TimedAndEndPopupsTest, TheWinPopupShowsTheScoreAndCollectChangesToThePostGameSceneOnce) {
    // SetStars is left out on purpose so that the default shows. The score is plain digits,
    // "12345", without the group separators that the coin balances have.
    auto& popup = Open<WinPopup>(WinPopup::Path, [](WinPopup* opened) { opened->SetScore(12345); });
    EXPECT_EQ(TextOf("Score"), "12345");
    EXPECT_EQ(popup.star3->sprite, "star_lit") << "three stars unless told otherwise";
    ASSERT_TRUE(Press("Collect"));
    EXPECT_FALSE(Press("Collect"));
    RunSeconds(1.0);
    EXPECT_EQ(runtime->sceneManager().ActiveScene(), postGame);
}

TEST_F(TimedAndEndPopupsTest, TheLosePopupsCloseButtonChangesToThePostGameScene) {
    Open<LosePopup>(LosePopup::Path, [](LosePopup* opened) { opened->SetScore(70); });
    EXPECT_EQ(TextOf("Score"), "70");
    // For this popup "Close" also leaves the level, unlike CloseNow, which the rain test uses to
    // take away the popup alone.
    ASSERT_TRUE(Press("Close"));
    RunSeconds(1.0);
    EXPECT_EQ(runtime->sceneManager().ActiveScene(), postGame);
}

TEST_F(TimedAndEndPopupsTest, RainLoopsBehindTheLosePopupUntilItIsDestroyed) {
    Open<LosePopup>(LosePopup::Path);
    // The fixture registers only "Error" and "CoinsPopButton", so the popup itself has to bring
    // the "Rain" clip and take it away again.
    EXPECT_THAT(sounds->looping(), ElementsAre("Rain"));
    EXPECT_THAT(Sounds(), ElementsAre("Rain")) << "a loop counts as played when it starts";
    Top<LosePopup>()->CloseNow();
    // The loop ends when the popup object is destroyed, which happens in a later frame than the
    // closing.
    RunSeconds(1.0);
    EXPECT_THAT(sounds->looping(), IsEmpty());
    EXPECT_FALSE(Core::SoundManager::Instance().HasClip("Rain")) << "the name goes with the popup";
}

TEST_F(TimedAndEndPopupsTest, WithSoundOffTheLosePopupIsSilent) {
    // Overrides the 1 written by the fixture, and does so before opening, because the rain starts
    // with the popup.
    Engine::Settings().SetInt(StoredKeys::SoundEnabled, 0);
    Open<LosePopup>(LosePopup::Path);
    EXPECT_THAT(sounds->looping(), IsEmpty());
    EXPECT_THAT(Sounds(), IsEmpty());
}

TEST_F(TimedAndEndPopupsTest, ATapRaisesContinueTappedOnceAndClosesWithoutDimming) {
    int taps = 0;
    Game::Common::TapToContinuePopupBase::ContinueTapped.Subscribe([&taps] { ++taps; });
    Open<TapToContinuePopup>(TapToContinuePopup::Path);
    // The panel is added while frames run, so it is looked for only after 18 of them. It does
    // exist for this popup, but with alpha 0, so nothing behind it darkens.
    RunSeconds(0.3);
    ASSERT_EQ(scene->currentPanels.size(), 1u);
    EXPECT_EQ(scene->currentPanels.back().Get()->GetComponent<Engine::Image>()->color.a, 0.0f);
    ASSERT_TRUE(Press("Continue"));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(scene->ArePopupsOpen());
}

TEST_F(TimedAndEndPopupsTest, TapToContinueClosesWhenTheWinPopupOpensAndStopsListeningWhenGone) {
    int taps = 0;
    Game::Common::TapToContinuePopupBase::ContinueTapped.Subscribe([&taps] { ++taps; });
    Open<TapToContinuePopup>(TapToContinuePopup::Path);
    // This is the win popup's static event, not the fixture's Open function; no win popup is made,
    // the event alone must close this one.
    WinPopup::Open.Raise();
    EXPECT_FALSE(scene->ArePopupsOpen());
    EXPECT_EQ(taps, 0) << "closing on the win popup is no tap";
    RunSeconds(0.3);
    // The event outlives the popup, so a listener left behind would be called for an object that
    // is gone. The count is taken after some frames because the popup stops listening when it is
    // destroyed, not when it closes.
    EXPECT_EQ(WinPopup::Open.listenerCount(), 0u);
}

TEST_F(TimedAndEndPopupsTest, TheAlertShowsItsTextsAndEitherButtonClosesIt) {
    // One opening per button, since either press ends the popup.
    for (const char* button : {"Confirm", "Close"}) {
        SCOPED_TRACE(button);
        Open<AlertPopup>(AlertPopup::Path, [](AlertPopup* opened) {
            opened->SetTitle("No connection");
            opened->SetText("Try again later");
        });
        EXPECT_EQ(TextOf("Title"), "No connection");
        EXPECT_EQ(TextOf("Body"), "Try again later");
        ASSERT_TRUE(Press(button));
        EXPECT_FALSE(scene->ArePopupsOpen());
        RunSeconds(0.3);
    }
}

// The scenario runner and the front end press buttons by these names.
TEST_F(TimedAndEndPopupsTest, EveryPopupHasItsButtonsByName) {
    struct Case {
        const char* path;
        std::vector<const char*> buttons;
    };
    const std::vector<Case> cases{
        {LevelGoalsPopup::Path, {}},
        {HowToPlayPopup::Path, {"Close"}},
        {InGameSettingsPopup::Path, {"Sound", "Music", "Help", "Exit"}},
        {ExitGamePopup::Path, {"Exit", "Resume", "Close"}},
        {NoMovesOrTimePopup::Path, {"Play", "Exit", "Coins"}},
        {BuyCoinsPopup::Path, {"Close"}},
        {BuyPowerUpsPopup::Path, {"Buy", "Close"}},
        {ConfirmationPopup::Path, {"Confirm", "Close"}},
        {WinPopup::Path, {"Collect"}},
        {LosePopup::Path, {"Close"}},
        {SpecialCandiesAwardPopup::Path, {}},
        {TapToContinuePopup::Path, {"Continue"}},
        {AlertPopup::Path, {"Confirm", "Close"}},
        {"Popups/RegenLevelPopup", {}},
    };
    // Every popup is compared with this whole list, so a button it should not have fails as well
    // as one that is missing. Names outside the list, such as "HighContrast" or "Buy0", are not
    // compared; a new common button has to be added both here and to its popups' cases.
    const std::vector<const char*> allNames{"Play",  "Exit",  "Close", "Resume",  "Help",    "Sound",
                                            "Music", "Coins", "Buy",   "Confirm", "Collect", "Continue"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Opened as the base type, because the loop knows only a path; FindButton needs no more
        // than that.
        scene->OpenPopup<Core::Popup>(c.path);
        WaitForTop(c.path);
        for (const char* name : allNames) {
            const bool expected =
                std::find_if(c.buttons.begin(), c.buttons.end(), [name](const char* button) {
                    // One side is made a string_view so that the characters are compared; two
                    // const char* would compare addresses.
                    return std::string_view(button) == name;
                }) != c.buttons.end();
            EXPECT_EQ(Top()->FindButton(name) != nullptr, expected) << name;
        }
        // Works for popups without any button too. No frame runs between WaitForTop and this line,
        // so the goals and award popups have not yet closed by themselves.
        Top()->CloseNow();
        RunSeconds(0.6);
    }
}

TEST_F(TimedAndEndPopupsTest, AHiddenButtonIsNotFound) {
    Open<ExitGamePopup>(ExitGamePopup::Path);
    // Find also returns inactive objects, as the exit popup's hidden pictures show, whereas
    // FindButton must skip them; Press relies on that and returns false.
    Top()->gameObject().Find("Resume")->SetActive(false);
    EXPECT_EQ(Top()->FindButton("Resume"), nullptr);
    EXPECT_FALSE(Press("Resume"));
}

} // namespace
} // namespace Lumora::Testing
