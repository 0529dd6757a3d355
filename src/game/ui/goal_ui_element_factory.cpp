/*
 * Supplies the templates that build goal elements, picks one by the goal's class and lines the
 * finished elements up in their parent. A template pairs a name with a build function;
 * CreateElement makes an empty child, runs that function on it and then places the whole row anew.
 * The build functions share BuildCommonParts for the label, tick and cross, and add what is
 * particular to their kind. What comes back is linked and active but carries no goal yet, so the
 * caller has to fill it.
 */
#include "game/ui/goal_ui_element_factory.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "game/common/state/goals.h"
#include "game/ui/collect_goal_ui_element.h"
#include "game/ui/destroy_all_goal_ui_element.h"
#include "game/ui/score_goal_ui_element.h"

#include <cmath>
#include <string>
#include <vector>

namespace Lumora::Game::UI {

namespace {

using Engine::GameObject;

// Leaves the anchors at their defaults, so the position is relative to whatever anchor a new
// RectTransform has.
Engine::RectTransform& AddRect(GameObject& object, Engine::Vector2 position, Engine::Vector2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Engine::Image& AddPicture(GameObject& parent, std::string name, std::string sprite, Engine::Vector2 position,
                          Engine::Vector2 size, bool animated) {
    GameObject& object = parent.CreateChild(std::move(name));
    AddRect(object, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    if (animated) {
        object.AddComponent<Engine::Animator>();
    }
    return image;
}

Engine::Text& AddLabel(GameObject& parent, std::string name, Engine::Vector2 position, int fontSize) {
    GameObject& object = parent.CreateChild(std::move(name));
    AddRect(object, position, {160.0f, 60.0f});
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    object.AddComponent<Engine::Animator>();
    return text;
}

// The parts every element has. The object stays inactive while it is put together, so that the
// element's start-up hook runs once its links are set (the caller activates it).
template <typename Element> Element& BuildCommonParts(GameObject& object, Engine::Image** picture) {
    object.SetActive(false);
    AddRect(object, {0.0f, 0.0f}, {160.0f, 200.0f});
    Engine::Image* image = nullptr;
    // A null `picture` means that the element has no main picture to link; BuildScore passes null
    // and adds its fixed rosette itself.
    if (picture != nullptr) {
        image = &AddPicture(object, "Image", "", {0.0f, 30.0f}, {130.0f, 130.0f}, true);
        *picture = image;
    }
    Engine::Text& amount = AddLabel(object, "AmountText", {0.0f, -70.0f}, 44);
    // Shares the amount label's position, so tick and amount overlap when both are shown; the
    // cross stands 40 units to the right.
    Engine::Image& tick = AddPicture(object, "Tick", "goal_tick", {0.0f, -70.0f}, {60.0f, 60.0f}, true);
    Engine::Image& cross = AddPicture(object, "Cross", "goal_cross", {40.0f, -70.0f}, {40.0f, 40.0f}, false);
    // `Element` needs the three members set below, and has to derive from BaseGoalUIElement, since
    // CreateElement looks the component up by that type.
    auto& element = object.AddComponent<Element>();
    element.amountText = &amount;
    element.tickImage = &tick;
    element.crossImage = &cross;
    return element;
}

void BuildCollect(GameObject& object, bool showTargetAmount) {
    object.name = "CollectGoalUIElement";
    Engine::Image* picture = nullptr;
    auto& element = BuildCommonParts<CollectGoalUIElement>(object, &picture);
    element.image = picture;
    element.showTargetAmount = showTargetAmount;
    object.SetActive(true);
}

void BuildDestroyAll(GameObject& object) {
    object.name = "DestroyAllGoalUIElement";
    Engine::Image* picture = nullptr;
    auto& element = BuildCommonParts<DestroyAllGoalUIElement>(object, &picture);
    element.image = picture;
    object.SetActive(true);
}

void BuildScore(GameObject& object) {
    object.name = "ScoreGoalUIElement";
    auto& element = BuildCommonParts<ScoreGoalUIElement>(object, nullptr);
    // The score to reach under a rosette, as the other goals show their amount under their picture.
    AddPicture(object, "Rosette", "UI/goal_score", {0.0f, 30.0f}, {130.0f, 130.0f}, false);
    Engine::Text& points = AddLabel(object, "PointsText", {0.0f, 30.0f}, 36);
    points.localizationKey = ScoreGoalUIElement::POINTS_KEY;
    // The locale's string without a number; ScoreGoalUIElement::Fill writes it again with the
    // score to reach.
    points.text = Engine::Localization::Current().GetString(points.localizationKey);
    element.scorePointsText = &points;
    // Filled with the score to reach; the number under the rosette already says it in so little room.
    points.gameObject().SetActive(false);
    object.SetActive(true);
}

// Room between two goals of one group.
constexpr float GoalSpacing = 30.0f;

// The group's goal elements in a row around its centre, in the order they were made, as a horizontal
// layout would place them.
void ArrangeInRow(GameObject& group) {
    std::vector<Engine::RectTransform*> row;
    for (std::size_t i = 0; i < group.transform().childCount(); ++i) {
        GameObject& child = group.transform().GetChild(i).gameObject();
        // Children marked as destroyed may still be listed under the group; counting them would
        // leave a gap in the row. Children that are no goal elements keep their own place.
        if (!child.IsDestroyed() && child.GetComponent<BaseGoalUIElement>() != nullptr) {
            if (auto* rect = child.GetComponent<Engine::RectTransform>()) {
                row.push_back(rect);
            }
        }
    }
    // An element takes the room it is drawn in: the goals popup shows them at twice their size.
    const auto drawnWidth = [](const Engine::RectTransform* rect) {
        // The absolute value keeps the width positive for an element mirrored by a negative scale.
        return rect->sizeDelta().x * std::abs(rect->transform().localScale().x);
    };
    // Two elements of 160 at scale 1 make a row of 350, which starts at -175 and puts the centres
    // at -95 and 95. At scale 2 the row is 670 wide, and the centres are at -175 and 175.
    float width = 0.0f;
    for (const Engine::RectTransform* rect : row) {
        width += drawnWidth(rect);
    }
    // One gap fewer than there are elements. The empty row is treated apart because size() is
    // unsigned, and 0 - 1 would wrap to a huge count.
    width += GoalSpacing * static_cast<float>(row.empty() ? 0 : row.size() - 1);
    float left = -width * 0.5f;
    for (Engine::RectTransform* rect : row) {
        // Only x is changed; each element keeps the height it was given.
        rect->SetAnchoredPosition({left + drawnWidth(rect) * 0.5f, rect->anchoredPosition().y});
        left += drawnWidth(rect) + GoalSpacing;
    }
}

} // namespace

// Works from the current sizes and scales alone, not from earlier positions, so it can be called
// again after elements were scaled, added or removed.
void ArrangeGoalRow(GameObject& group) {
    ArrangeInRow(group);
}

// Only the collect template depends on `showTargetAmount`. The flag is captured by value because
// the template is used long after this call has returned.
GoalUIElementFactory GoalUIElementFactory::BuiltIn(bool showTargetAmount) {
    GoalUIElementFactory factory;
    factory.collectGoalTemplate =
        Engine::ObjectTemplate{"CollectGoalUIElement", [showTargetAmount](GameObject& object) {
                                   BuildCollect(object, showTargetAmount);
                               }};
    factory.scoreGoalTemplate = Engine::ObjectTemplate{"ScoreGoalUIElement", BuildScore};
    factory.destroyAllGoalTemplate = Engine::ObjectTemplate{"DestroyAllGoalUIElement", BuildDestroyAll};
    return factory;
}

// A null goal fails both casts and gets the collect template, as does a goal of any other class.
const Engine::ObjectTemplate& GoalUIElementFactory::GetGoalTemplate(const Common::Goal* goal) const {
    if (dynamic_cast<const Common::DestroyAllGoal*>(goal) != nullptr) {
        return destroyAllGoalTemplate;
    }
    if (dynamic_cast<const Common::ReachScoreGoal*>(goal) != nullptr) {
        return scoreGoalTemplate;
    }
    return collectGoalTemplate;
}

BaseGoalUIElement* GoalUIElementFactory::CreateElement(const Common::Goal* goal, GameObject& parent) const {
    const Engine::ObjectTemplate& source = GetGoalTemplate(goal);
    // The template fields are public and may have been left unset, so this ends in a logged error
    // and null; no child has been created yet.
    if (!source) {
        Engine::Log::Error("No goal element template for {0}",
                           goal != nullptr ? goal->ToString() : "no goal");
        return nullptr;
    }
    GameObject& object = parent.CreateChild(source.name);
    try {
        // The child already hangs under `parent`, so if the build throws it has to be destroyed
        // before the exception travels on, or a half-built object would stay there.
        source.build(object);
    } catch (...) {
        GameObject::Destroy(&object);
        throw;
    }
    // A replaced template may build an object without a goal element. That is found only after the
    // build, hence the second clean-up.
    auto* element = object.GetComponent<BaseGoalUIElement>();
    if (element == nullptr) {
        Engine::Log::Error("The goal element template {0} carries no goal element", source.name);
        GameObject::Destroy(&object);
        return nullptr;
    }
    // Comes after the build, which sets the element's size, and moves the older elements too: a
    // single element at 0 goes to -95 when a second one of 160 joins it.
    ArrangeGoalRow(parent);
    return element;
}

} // namespace Lumora::Game::UI
