#include "game/popups/level_goals_popup.h"

#include "core/base_scene.h"
#include "engine/game_object.h"
#include "engine/wait.h"
#include "game/common/state/goals.h"
#include "game/popups/game_scene_popup_services.h"
#include "game/ui/goal_ui_element_factory.h"

namespace Lumora::Game::Popups {

void LevelGoalsPopup::SetGoalsAndLevel(const std::vector<std::unique_ptr<Common::Goal>>& goals,
                                       const Common::GameState& gameState) {
    auto* scene = dynamic_cast<GameScenePopupServices*>(parentScene);
    if (scene == nullptr || goalGroup == nullptr) {
        return;
    }
    for (const std::unique_ptr<Common::Goal>& goal : goals) {
        if (Engine::GameObject* element = scene->CreateGoalElement(*goal, *goalGroup, gameState)) {
            element->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
        }
    }
    // Drawn twice their size, the elements need twice the room.
    UI::ArrangeGoalRow(*goalGroup);
}

void LevelGoalsPopup::Start() {
    Popup::Start();
    StartRoutine(CloseAfterShowing());
}

Engine::Routine LevelGoalsPopup::CloseAfterShowing() {
    co_await Engine::WaitSeconds(TimeShown);
    // Read before closing: the scene is told after the popup has left the stack.
    auto* scene = dynamic_cast<GameScenePopupServices*>(parentScene);
    Close();
    if (scene != nullptr) {
        scene->OnLevelGoalsPopupClosed();
    }
}

} // namespace Lumora::Game::Popups
