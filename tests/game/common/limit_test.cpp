// The level's limit: moves spent by swaps, the countdown of timed levels, continuing and the QA setter.

#include "game/common/board_fixture.h"

namespace Lumora::Testing {
namespace {

using LimitTest = BoardFixture;

// Each row after the first is the one above shifted by one colour, so no two neighbours are alike
// and no run can clear by itself.
const std::vector<std::string> Picture{"R G B O", "G B O R", "B O R G"};

TEST_F(LimitTest, ATimedLevelCountsDownInWholeSecondsAndChecksTheEndAfterTheLast) {
    LoadPicture(Picture, {{"limitType", "Time"}, {"limit", 61}});
    EXPECT_EQ(hud.limitTexts.back(), "61") << "a plain number until the countdown first ticks";
    // Starting play takes the first second off at once: 61 becomes 60, shown as 01:00. Sixty more
    // seconds reach 00:00, and the end check follows one second later.
    StartPlay();
    EXPECT_EQ(hud.limitTexts.back(), "01:00");
    RunSeconds(60.0);
    EXPECT_EQ(hud.limitTexts.back(), "00:00");
    EXPECT_EQ(sceneServices.endGameChecks, 0);
    RunSeconds(1.0);
    EXPECT_EQ(sceneServices.endGameChecks, 1);
    RunSeconds(5.0);
    EXPECT_EQ(sceneServices.endGameChecks, 1) << "the countdown ends with its check";
}

TEST_F(LimitTest, EndGameFreezesTheCountdownAndContinueRefillsIt) {
    LoadPicture(Picture, {{"limitType", "Time"}, {"limit", 30}});
    StartPlay();
    RunSeconds(10.0);
    const int left = board->currentLimit;
    board->EndGame();
    RunSeconds(5.0);
    EXPECT_EQ(board->currentLimit, left);
    board->gameConfig.numExtraTime = 15;
    // The refill replaces what was left rather than adding to it: 15, less the first step, is 14.
    board->Continue();
    EXPECT_EQ(board->currentLimit, 14) << "the new countdown's first step runs at once";
    EXPECT_EQ(hud.limitTexts.back(), "00:14");
}

TEST_F(LimitTest, ContinueOnAMovesLevelSetsTheExtraMoves) {
    LoadPicture(Picture, {{"limit", 1}});
    board->gameConfig.numExtraMoves = 5;
    board->currentLimit = 0;
    board->Continue();
    EXPECT_EQ(board->currentLimit, 5);
    EXPECT_EQ(hud.limitTexts.back(), "5");
}

TEST_F(LimitTest, TheTimeTextDropsWholeHoursAndQaMovesNeverGoBelowZero) {
    LoadPicture(Picture, {{"limitType", "Time"}, {"limit", 10}});
    // 3700 seconds are 61 minutes 40 seconds, and 61 minutes without the whole hour leave 1.
    board->currentLimit = 3700;
    board->UpdateLimitText();
    EXPECT_EQ(hud.limitTexts.back(), "01:40");
    // Without a time limit type the text is a plain number again.
    LoadPicture(Picture);
    board->QASetMoves(-3);
    EXPECT_EQ(board->currentLimit, 0);
    board->QASetMoves(12);
    EXPECT_EQ(board->currentLimit, 12);
    EXPECT_EQ(hud.limitTexts.back(), "12");
}

TEST_F(LimitTest, SpendingAtZeroStaysAtZeroAndRaisesNothing) {
    LoadPicture(Picture, {{"limit", 1}});
    int events = 0;
    Common::GameBoard::MoveSpentEvent.Subscribe([&events] { ++events; });
    board->SpendMove();
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(events, 1);
    // Already at 0, so neither the limit nor the event count may change.
    board->SpendMove();
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(events, 1);
}

} // namespace
} // namespace Lumora::Testing
