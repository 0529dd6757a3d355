// The idle hint and the regeneration of a board without a usable move, in simulated time.

#include "engine/animator.h"
#include "game/common/board_fixture.h"

#include <algorithm>

namespace Lumora::Testing {
namespace {

class HintsTest : public BoardFixture {
protected:
    // Sorted by x and then y, so that a test does not depend on the order in which the board lists
    // the hinted tiles. That is why (2, 1) stands between (1, 0) and (3, 0) in an expected list.
    std::vector<std::pair<int, int>> HintCells() const {
        std::vector<std::pair<int, int>> cells;
        for (const Engine::GameObject* tile : board->suggestedMatch) {
            const auto* component = tile->GetComponent<Common::Tile>();
            cells.emplace_back(component->x, component->y);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    // Looks at the latest trigger alone, so an earlier one of the same name does not count. An
    // empty history gives false. The tile must carry an Animator, as the component is used
    // unchecked.
    static bool LastTriggerIs(const Engine::GameObject* tile, const std::string& trigger) {
        const auto& history = tile->GetComponent<Engine::Animator>()->triggerHistory();
        return !history.empty() && history.back() == trigger;
    }

    int PopupsOpened(const std::string& path) const {
        return static_cast<int>(std::count(sceneServices.popups.begin(), sceneServices.popups.end(), path));
    }
};

TEST_F(HintsTest, FiveIdleSecondsShowTheFirstMatchOfTheBestSwapUntilTheNextMove) {
    // Moving the red of row 1 up makes a line of five (score 6); the other swaps make three or four.
    LoadPicture({"R R G R R", "B O R O B", "P P O P G", "G O P O B"});
    StartPlay();
    // 4.9 and then 0.2 seconds bracket the five second mark: nothing may show at 4.9, and the hint
    // must be there at 5.1.
    RunSeconds(4.9);
    EXPECT_TRUE(board->suggestedMatch.empty());
    RunSeconds(0.2);
    // The hint names the tiles where they stand before the swap, so the red that would complete
    // the line is listed at (2, 1) and not at (2, 0).
    EXPECT_EQ(HintCells(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}));
    for (const Engine::GameObject* tile : board->suggestedMatch) {
        EXPECT_TRUE(LastTriggerIs(tile, "SuggestedMatch"));
    }
    // A copy, because the drag below empties the board's own list.
    const std::vector<Engine::GameObject*> shown = board->suggestedMatch;
    Drag(2, 1, 2, 0);
    EXPECT_TRUE(board->suggestedMatch.empty()) << "a move clears the hint";
    // The first hinted tile is part of the line just made, so it may already be inactive;
    // otherwise its last trigger has to be the reset.
    EXPECT_TRUE(LastTriggerIs(shown.front(), "Reset") || !shown.front()->activeInHierarchy());
    ASSERT_TRUE(Settle());
    RunSeconds(4.9);
    EXPECT_TRUE(board->suggestedMatch.empty()) << "the timer starts again when the board settles";
}

TEST_F(HintsTest, APlayableColourBombIsHintedAndSparesTheBoard) {
    // No swap lines up three, but the bomb can be dragged onto the green at its left.
    LoadPicture({"O R R B", "G * G B", "B O O G", "R G O R"});
    ASSERT_TRUE(board->GetPossibleSwapsWithoutBoosters().empty());
    StartPlay();
    RunSeconds(5.1);
    EXPECT_EQ(HintCells(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(PopupsOpened("Popups/RegenLevelPopup"), 0);
}

TEST_F(HintsTest, ABoardWhoseOnlySwapIsIcedIsRegeneratedAfterASecondOfRest) {
    LoadPicture({"O:i R O O", "O B G B", "G R R G", "G G O B"},
                {{"availableColors", {"Red", "Green", "Blue", "Orange"}}});
    // The listed swap moves the iced orange of (0, 0) to the right, which would line up the
    // oranges at x 1 to 3 of the top row.
    ASSERT_EQ(board->possibleSwaps.size(), 1u) << "the iced swap is listed";
    ASSERT_TRUE(board->GetPossibleSwapsWithoutBoosters().empty()) << "but it is not usable";
    // Kept as pointers, so the checks below compare the objects in the cells and not their
    // colours: a cell that draws its old colour again still counts as replaced.
    const std::vector<Engine::GameObject*> before = board->tiles;
    StartPlay();
    RunSeconds(0.95);
    EXPECT_EQ(PopupsOpened("Popups/RegenLevelPopup"), 0);
    RunSeconds(0.1);
    EXPECT_EQ(PopupsOpened("Popups/RegenLevelPopup"), 1);
    EXPECT_EQ(board->tiles, before) << "the new colours come a second after the popup";
    RunSeconds(1.0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NE(board->tiles[i], before[i]) << "every plain candy is replaced, cell " << i;
        EXPECT_TRUE(board->TileComponentAtIndex(static_cast<int>(i))->IsPlainCandy());
    }
    EXPECT_TRUE(board->suggestedMatch.empty());
}

TEST_F(HintsTest, RegenerationKeepsSpecialCandiesAndBlocksInPlace) {
    LoadPicture({"Rh O B G", "G * O C", "B O G B", "O Gw B O"},
                {{"availableColors", {"Purple", "Yellow", "Green"}}});
    Engine::GameObject* striped = At(0, 0);
    Engine::GameObject* bomb = At(1, 1);
    Engine::GameObject* crate = At(3, 1);
    Engine::GameObject* wrapped = At(1, 3);
    Engine::GameObject* plain = At(1, 0);
    board->RegenerateLevelIfNeeded();
    // The bomb next to candies is a usable move, so nothing happens...
    RunSeconds(1.5);
    EXPECT_EQ(At(1, 0), plain);
    // ...but a regeneration asked for directly re-colours only the plain candies.
    runtime->Start(board->RegenerateLevel()).Detach();
    // Longer than the second that passes between the start of a regeneration and the new colours.
    RunSeconds(1.1);
    EXPECT_EQ(At(0, 0), striped);
    EXPECT_EQ(At(1, 1), bomb);
    EXPECT_EQ(At(3, 1), crate);
    EXPECT_EQ(At(1, 3), wrapped);
    EXPECT_NE(At(1, 0), plain);
    EXPECT_FALSE(plain->activeSelf()) << "the old candy is back in its pool";
}

// The board is the one that is regenerated after a second of rest in the test above. Six seconds
// pass both that mark and the five seconds of the idle hint, so the award flag is what holds the
// two back.
TEST_F(HintsTest, NeitherHintsNorRegenerationDuringTheAward) {
    LoadPicture({"O:i R O O", "O B G B", "G R R G", "G G O B"});
    StartPlay();
    board->currentlyAwarding = true;
    RunSeconds(6.0);
    EXPECT_TRUE(board->suggestedMatch.empty());
    EXPECT_EQ(PopupsOpened("Popups/RegenLevelPopup"), 0);
}

} // namespace
} // namespace Lumora::Testing
