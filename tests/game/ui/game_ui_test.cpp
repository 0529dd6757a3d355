// The in-game display on a real board: what the player reads in the limit, the score, the stars and
// the goals, and the sounds that go with them.

#include "engine/animator.h"
#include "engine/image.h"
#include "engine/localization.h"
#include "engine/text.h"
#include "game/ui/base_goal_ui_element.h"
#include "game/ui/game_ui_fixture.h"
#include "game/ui/progress_bar.h"
#include "game/ui/progress_star.h"
#include "game/ui/score_goal_ui_element.h"

namespace Lumora::Testing {
namespace {

using GameUiTest = GameUiFixture;
using Game::UI::GameUi;

// Swapping (2,0) with (2,1) lines up three reds in the top row.
const std::vector<std::string> Picture{"R R G O", "G B R P", "B O P G"};

// Takes the fields by value and adds the type name to that copy: ReachScoreGoal with a score of
// 5000 becomes an object holding the score and "$type" set to "Lumora.Game.Common.ReachScoreGoal".
Json Goal(const std::string& kind, Json fields) {
    fields["$type"] = "Lumora.Game.Common." + kind;
    return fields;
}

// Loads a level limited by moves and then one limited by time into the same display, so the second
// load also has to change the font size the first one left.
TEST_F(GameUiTest, TheLimitShowsMovesLeftAndTheCountdownInLargeType) {
    LoadPicture(Picture, {{"limit", 20}});
    EXPECT_EQ(View().limit, "20");
    EXPECT_NE(gameUi->limitText->fontSize, GameUi::TimeLimitFontSize);
    StartPlay();
    // There is no Settle after this drag, so the count of 19 must come from the drag itself and
    // not from the end of the cascade.
    ASSERT_TRUE(session->Drag(2, 0, 2, 1));
    EXPECT_EQ(View().limit, "19") << "a move is booked at once";
    EXPECT_EQ(gameUi->limitText->gameObject().GetComponent<Engine::Animator>()->GetInteger("MovesLeft"), 19);

    LoadPicture(Picture, {{"limitType", "Time"}, {"limit", 61}});
    EXPECT_EQ(gameUi->limitText->fontSize, GameUi::TimeLimitFontSize);
    EXPECT_EQ(View().limit, "61") << "a plain number until the countdown first ticks";
    StartPlay();
    // Starting play takes the first second off at once, 61 to 60, which is why the clock opens at
    // 01:00 and needs just 60 more seconds to reach 00:00.
    EXPECT_EQ(View().limit, "01:00");
    RunSeconds(60.0);
    EXPECT_EQ(View().limit, "00:00");
}

TEST_F(GameUiTest, StarsLightOnceEachWithTheirSoundAndTheBarMovesInWholePercents) {
    LoadPicture(Picture, {{"score1", 1000}, {"score2", 2000}, {"score3", 3000}});
    const Engine::Image& fill = *gameUi->progressBar->progressBarImage;
    EXPECT_EQ(View().score, "0");
    EXPECT_EQ(View().stars, 0);

    // UpdateScore adds to the score: the steps 900, 2100 and 9345 give totals of 900, 3000 and
    // 12345.
    board->UpdateScore(900);
    EXPECT_EQ(View().score, "900");
    EXPECT_EQ(View().stars, 0);
    // The bar is measured against the third threshold: 900 of 3000 is 0.30.
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.30f);
    EXPECT_EQ(SoundCount("StarProgressBar"), 0);

    // The total is now exactly 3000, so reaching a threshold is enough to light its star.
    board->UpdateScore(2100);
    EXPECT_EQ(View().stars, 3) << "all three thresholds passed in one step";
    EXPECT_EQ(SoundCount("StarProgressBar"), 3) << "each star with its own sound";
    EXPECT_TRUE(gameUi->progressBar->star3Image->IsOn());

    board->UpdateScore(9345);
    EXPECT_EQ(View().score, "12345") << "the score is written in plain decimal";
    EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f) << "full beyond the third threshold";
    EXPECT_EQ(SoundCount("StarProgressBar"), 3) << "a star lit once stays quiet";

    board->ResetLevelData();
    EXPECT_EQ(View().stars, 0) << "a restart counts the stars again";
    EXPECT_EQ(View().score, "0");
}

// The first two thresholds are low enough for a single match and the third is out of its reach, so
// exactly two stars are expected whatever the cascade adds.
TEST_F(GameUiTest, APlayedMoveReachesTheScoreStarsAndGoals) {
    LoadPicture(Picture, {{"score1", 10},
                          {"score2", 20},
                          {"score3", 1000000},
                          {"goals", {Goal("CollectCandyGoal", {{"candyType", "Red"}, {"amount", 50}})}}});
    StartPlay();
    ASSERT_TRUE(session->Drag(2, 0, 2, 1));
    ASSERT_TRUE(Settle());
    const int score = board->gameState.score;
    // The two stars expected below depend on this, so a lower score stops the test here.
    ASSERT_GE(score, 20);
    const Game::UI::HudView view = View();
    EXPECT_EQ(view.score, std::to_string(score));
    EXPECT_EQ(view.stars, 2);
    // Cascades may collect more than the three matched reds, so the expected text is worked out
    // from the board's own count: 3 reds would leave 47 of 50.
    const int reds = board->gameState.collectedCandies[Common::CandyColor::Red];
    ASSERT_GE(reds, 3);
    ASSERT_EQ(view.goals.size(), 1u);
    EXPECT_EQ(view.goals[0].amount, std::to_string(50 - reds)) << "what is still to collect";
    EXPECT_FALSE(view.goals[0].tick);
}

TEST_F(GameUiTest, GoalElementsCountTickOnceAndStayCompleted) {
    struct Case {
        bool showTargetAmount;
        std::vector<std::string> collectTexts; // at the start, after 4 and after 10 collected
        const char* why;
    };
    const Case cases[] = {
        {true, {"0/10", "4/10", ""}, "collected of target; the text goes when the tick comes"},
        {false, {"10", "6", ""}, "what is still to collect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The factory has to be in place before the level is loaded, because loading is what
        // creates the goal elements.
        gameUi->goalUIElementFactory = Game::UI::GoalUIElementFactory::BuiltIn(c.showTargetAmount);
        // Both cases run on one fixture and the played sounds add up, so each case counts from
        // where it began.
        const long soundsBefore = SoundCount("ReachedGoal");
        LoadPicture(Picture,
                    {{"goals",
                      {Goal("CollectCandyGoal", {{"candyType", "Red"}, {"amount", 10}}),
                       Goal("ReachScoreGoal", {{"score", 5000}}),
                       Goal("DestroyAllGoal", {{"destroyAllType", "Element"}, {"elementType", "Ice"}})}}});
        const auto sounds = [&] { return SoundCount("ReachedGoal") - soundsBefore; };
        auto view = View();
        ASSERT_EQ(view.goals.size(), 3u);
        EXPECT_EQ(view.goals[0].amount, c.collectTexts[0]);
        EXPECT_FALSE(view.goals[0].tick);
        EXPECT_EQ(view.goals[1].amount, "5000");
        // Elements stand in the order of the level's goals, so index 1 is the score goal; the cast
        // gives access to its extra points label.
        const auto* scoreGoal = dynamic_cast<const Game::UI::ScoreGoalUIElement*>(gameUi->GoalElements()[1]);
        ASSERT_NE(scoreGoal, nullptr);
        EXPECT_EQ(scoreGoal->scorePointsText->text, "5000 points")
            << "the points label names the score to reach";
        EXPECT_TRUE(view.goals[2].tick) << "no ice on the board: met as soon as it is shown";
        EXPECT_EQ(sounds(), 1);

        // AddCandy changes only the state, and the display follows at RefreshGoals. Four of ten
        // reads "4/10" or, counted down, "6".
        for (int i = 0; i < 4; ++i) {
            board->gameState.AddCandy(Common::CandyColor::Red);
        }
        board->RefreshGoals();
        EXPECT_EQ(View().goals[0].amount, c.collectTexts[1]);
        const auto* collect = gameUi->GoalElements()[0];
        const auto& bumps =
            collect->amountText->gameObject().GetComponent<Engine::Animator>()->triggerHistory();
        // Four candies followed by one refresh give one bump: it belongs to the change of the
        // shown amount, not to each candy. Loading the level adds none.
        EXPECT_EQ(std::count(bumps.begin(), bumps.end(), "GoalAchieved"), 1)
            << "the amount bumps on a change";

        for (int i = 0; i < 6; ++i) {
            board->gameState.AddCandy(Common::CandyColor::Red);
        }
        board->RefreshGoals();
        view = View();
        EXPECT_EQ(view.goals[0].amount, c.collectTexts[2]);
        EXPECT_TRUE(view.goals[0].tick);
        // The first sound was the ice goal at load, the second is the red goal now.
        EXPECT_EQ(sounds(), 2);

        board->gameState.AddCandy(Common::CandyColor::Red);
        board->gameState.AddCandy(Common::CandyColor::Red);
        board->RefreshGoals();
        EXPECT_TRUE(View().goals[0].tick) << "more than the target keeps it completed";
        // Twelve reds have been collected by now, but the element's amount stops at its target of
        // 10.
        EXPECT_EQ(collect->currentAmount, 10);
        EXPECT_EQ(sounds(), 2) << "the tick sounds once";

        board->UpdateScore(4999);
        board->RefreshGoals();
        EXPECT_FALSE(View().goals[1].tick);
        board->UpdateScore(1);
        board->RefreshGoals();
        EXPECT_TRUE(View().goals[1].tick) << "the score goal ticks at exactly its score";
        // Unlike the collect goal, whose text is emptied by the tick, the score goal keeps its
        // number.
        EXPECT_EQ(View().goals[1].amount, "5000");
        EXPECT_EQ(sounds(), 3);
    }
}

// The amount is followed through one level: 3 water tiles at the start, 1231 more make 1234, one
// destroyed leaves 1233, and 1233 more bring it to zero and the tick.
TEST_F(GameUiTest, ADestroyAllGoalShowsWhatIsLeftWithTheLocalesSeparators) {
    LoadPicture(
        {"R:w R G:w O", "G B R P", "B O:w P G"},
        {{"goals", {Goal("DestroyAllGoal", {{"destroyAllType", "Element"}, {"elementType", "Water"}})}}});
    EXPECT_EQ(View().goals[0].amount, "3");
    EXPECT_FALSE(View().goals[0].tick);

    board->gameState.OnElementExpand(Common::ElementType::Water, 1231);
    board->RefreshGoals();
    EXPECT_EQ(View().goals[0].amount, "1,234");

    auto& localization = Engine::Localization::Current();
    // The refresh after the change of locale writes the number with a dot where English had a
    // comma.
    localization.SetSelectedLocale(localization.FindLocale("de"));
    board->gameState.OnElementDestroyed(Common::ElementType::Water);
    board->RefreshGoals();
    EXPECT_EQ(View().goals[0].amount, "1.233");

    for (int i = 0; i < 1233; ++i) {
        board->gameState.OnElementDestroyed(Common::ElementType::Water);
    }
    board->RefreshGoals();
    EXPECT_TRUE(View().goals[0].tick);
    EXPECT_EQ(View().goals[0].amount, "") << "the number goes when the tick comes";
    EXPECT_EQ(SoundCount("ReachedGoal"), 1);
}

TEST_F(GameUiTest, ARestartRebuildsTheGoalElementsAndLeavesOtherChildren) {
    LoadPicture(Picture, {{"goals",
                           {Goal("CollectCandyGoal", {{"candyType", "Red"}, {"amount", 10}}),
                            Goal("CollectCandyGoal", {{"candyType", "Blue"}, {"amount", 5}})}}});
    // A child of the group that is no goal element, so a rebuild that cleared the whole group
    // would be noticed.
    Engine::GameObject& decoration = gameUi->goalGroup->CreateChild("Separator");
    board->gameState.AddCandy(Common::CandyColor::Red);
    board->RefreshGoals();
    EXPECT_EQ(View().goals[0].amount, "9");

    // The reset also drops the collected red, so the first goal goes from 9 back to 10.
    board->ResetLevelData();
    auto view = View();
    ASSERT_EQ(view.goals.size(), 2u) << "the old elements are gone at once for the display";
    EXPECT_EQ(view.goals[0].amount, "10");
    EXPECT_EQ(view.goals[1].amount, "5");
    // The view must be right straight after the reset, while the group's children are counted only
    // once a frame has run.
    RunFrames(1);
    EXPECT_EQ(gameUi->goalGroup->transform().childCount(), 3u) << "the separator and two elements";
    EXPECT_FALSE(decoration.IsDestroyed());
}

TEST_F(GameUiTest, PowerUpButtonsShowTheStoredCountsAndAskTheScene) {
    // The stored counts are set before the level is loaded, and the number ending each key is the
    // power-up type that button i must carry.
    auto& settings = Engine::Settings();
    settings.SetInt("num_powerUps_0", 0);
    settings.SetInt("num_powerUps_1", 3);
    settings.SetInt("num_powerUps_2", 1);
    LoadPicture(Picture);
    const auto& buttons = ui.powerUpButtons;
    const std::string texts[] = {"x0", "x3", "x1"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::size_t>(buttons[i]->powerUpType), i);
        EXPECT_EQ(buttons[i]->amountText->text, texts[i]);
        EXPECT_EQ(buttons[i]->moreGroup->activeSelf(), i == 0) << "the purchase badge only with none left";
    }

    // The count decides what a press asks for: with none left it is a purchase, with three left
    // the power-up is armed.
    EXPECT_TRUE(buttons[0]->button->Press());
    EXPECT_TRUE(buttons[1]->button->Press());
    EXPECT_EQ(powerUpScene.requests, (std::vector<std::string>{"buy 0", "arm 1"}));

    powerUpScene.awarding = true;
    // This button still has one left and would otherwise ask to arm, so only the award can keep
    // the list at two requests.
    buttons[2]->button->Press();
    EXPECT_EQ(powerUpScene.requests.size(), 2u) << "nothing during the end-of-level award";

    // The label and the badge both follow the amount passed in, though the stored count is still
    // 1.
    buttons[2]->UpdateAmount(0);
    EXPECT_EQ(buttons[2]->amountText->text, "x0");
    EXPECT_TRUE(buttons[2]->moreGroup->activeSelf());
}

} // namespace
} // namespace Lumora::Testing
