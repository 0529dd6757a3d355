/*
 * Checks where goal elements land in a shared group, using a bare scene and the built-in factory
 * without a board or level. Creating an element places the whole row anew, while a scale changed
 * afterwards counts only once ArrangeGoalRow is called. The checks compare anchored x positions
 * with the elements' widths, so they hold for whatever spacing the row uses.
 */
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/common/state/goals.h"
#include "game/ui/base_goal_ui_element.h"
#include "game/ui/goal_ui_element_factory.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumora::Game::UI {
namespace {

// The offset is read from the anchored position, where 0 is the centre of the row.
float X(const BaseGoalUIElement* element) {
    return element->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition().x;
}

// Several goals share one group (the HUD's top bar, the goals popup): each element gets its own place.
TEST(GoalRowTest, ElementsOfOneGroupStandSideBySideAroundItsCentre) {
    Engine::Runtime runtime;
    Engine::GameObject& group = runtime.sceneManager().CreateScene("UI").CreateObject("GoalGroup");
    group.AddComponent<Engine::RectTransform>();
    const GoalUIElementFactory factory = GoalUIElementFactory::BuiltIn(false);
    Common::CollectCandyGoal red;
    Common::ReachScoreGoal score;
    Common::CollectCandyGoal blue;

    // The position is checked before the others are added, because each new element shifts the
    // earlier ones: this one starts at 0 and ends left of the centre.
    const BaseGoalUIElement* first = factory.CreateElement(&red, group);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(X(first), 0.0f) << "a lone goal is centred";

    const BaseGoalUIElement* second = factory.CreateElement(&score, group);
    const BaseGoalUIElement* third = factory.CreateElement(&blue, group);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_LT(X(first), X(second));
    EXPECT_LT(X(second), X(third));
    // With three elements the middle one takes the centre and the outer two mirror each other.
    EXPECT_FLOAT_EQ(X(second), 0.0f);
    EXPECT_FLOAT_EQ(X(first), -X(third));
    const float width = first->gameObject().GetComponent<Engine::RectTransform>()->sizeDelta().x;
    EXPECT_GE(X(second) - X(first), width) << "neighbours do not overlap";
}

// The goals popup draws its elements at twice their size: laid out again, they still do not overlap.
TEST(GoalRowTest, ScaledElementsLaidOutAgainTakeTheRoomTheyAreDrawnIn) {
    Engine::Runtime runtime;
    Engine::GameObject& group = runtime.sceneManager().CreateScene("UI").CreateObject("GoalGroup");
    group.AddComponent<Engine::RectTransform>();
    const GoalUIElementFactory factory = GoalUIElementFactory::BuiltIn(false);
    Common::ReachScoreGoal score;
    Common::CollectCandyGoal red;
    std::vector<const BaseGoalUIElement*> elements{factory.CreateElement(&score, group),
                                                   factory.CreateElement(&red, group)};
    for (const BaseGoalUIElement* element : elements) {
        ASSERT_NE(element, nullptr);
        // Scaling leaves sizeDelta as it was, so the row must take the scale into account as well
        // as the width.
        element->gameObject().transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    }
    ArrangeGoalRow(group);
    const float width = elements[0]->gameObject().GetComponent<Engine::RectTransform>()->sizeDelta().x;
    // Half of each doubled element lies between the two centres, which makes two plain widths: at
    // a width of 100 they must be at least 200 apart.
    EXPECT_GE(X(elements[1]) - X(elements[0]), 2.0f * width);
    EXPECT_FLOAT_EQ(X(elements[0]), -X(elements[1]));
}

} // namespace
} // namespace Lumora::Game::UI
