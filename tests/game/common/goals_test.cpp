/*
 * Checks the parts of the goals that need no GameState: the text each goal shows, the amount it
 * asks for and the kind a destroy-all goal points at. The goals are plain objects whose fields the
 * tests set directly before calling them through the Goal interface or, for DestroyAllGoal, its
 * own GetTypeToDestroy.
 */
#include "game/common/state/goals.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

TEST(Goals, TextsAndAmounts) {
    ReachScoreGoal score;
    score.score = 1000;
    CollectCandyGoal candy;
    candy.candyType = CandyColor::Red;
    candy.amount = 12;
    CollectElementGoal element;
    element.elementType = ElementType::Jelly;
    element.amount = 4;
    CollectSpecialBlockGoal block;
    block.specialBlockType = SpecialBlockType::WoodenCrate;
    block.amount = 6;
    CollectCollectableGoal collectable;
    collectable.collectableType = CollectableType::FloatyUnicorn;
    collectable.amount = 2;
    DestroyAllGoal destroyIce;
    destroyIce.destroyAllType = DestroyAllType::Element;
    destroyIce.elementType = ElementType::Ice;
    DestroyAllGoal destroySand;
    destroySand.destroyAllType = DestroyAllType::SpecialBlock;
    destroySand.specialBlockType = SpecialBlockType::Sand;

    struct Case {
        const Goal& goal;
        std::string text;
        int amount;
    };
    // A destroy-all goal has no fixed amount, so GoalAmount is 0. Its text ends in a space, which
    // the exact comparison requires.
    const Case cases[] = {
        {score, "Reach 1000 points", 1000},
        {candy, "Collect 12 Red", 12},
        {element, "Collect 4 Jelly", 4},
        {block, "Collect 6 WoodenCrate", 6},
        {collectable, "Collect 2 FloatyUnicorn", 2},
        {destroyIce, "Destroy all Element, Ice ", 0},
        {destroySand, "Destroy all SpecialBlock, Sand ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.goal.ToString(), c.text);
        EXPECT_EQ(c.goal.GoalAmount(), c.amount);
    }
}

TEST(Goals, DestroyAllNamesWhatToCountByNumber) {
    DestroyAllGoal goal;
    goal.elementType = ElementType::Honey;
    goal.specialBlockType = SpecialBlockType::PotSprout;

    // Both kinds are set, but without a destroyAllType neither is chosen and the result is empty.
    EXPECT_FALSE(goal.GetTypeToDestroy().has_value());

    goal.destroyAllType = DestroyAllType::Element;
    // The second value is the enum member as an int, Honey being 1, so one pair type can carry
    // either an element or a block.
    EXPECT_EQ(goal.GetTypeToDestroy(), std::optional(std::pair{DestroyAllType::Element, 1}));

    goal.destroyAllType = DestroyAllType::SpecialBlock;
    // Changing only destroyAllType switches to the other field, here PotSprout with number 3;
    // elementType still holds Honey and is ignored.
    EXPECT_EQ(goal.GetTypeToDestroy(), std::optional(std::pair{DestroyAllType::SpecialBlock, 3}));
}

} // namespace
} // namespace Lumora::Game::Common
