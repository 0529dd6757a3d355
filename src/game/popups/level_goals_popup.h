#pragma once

#include "core/popup.h"
#include "engine/routine.h"

#include <memory>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {
class GameState;
class Goal;
} // namespace Lumora::Game::Common

namespace Lumora::Game::Popups {

// Shows the level's goals at the start of a game; it has no buttons and closes itself a second after it
// starts, then hands over to the game scene.
class LevelGoalsPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/LevelGoalsPopup";
    static constexpr float TimeShown = 1.0f;

    Engine::GameObject* goalGroup = nullptr;

    // One goal element per goal, in list order, under `goalGroup` at twice its size. Needs a game scene
    // as the parent scene, which makes the elements.
    void SetGoalsAndLevel(const std::vector<std::unique_ptr<Common::Goal>>& goals,
                          const Common::GameState& gameState);

    bool ClosesByItself() const override { return true; }

protected:
    void Start() override;

private:
    Engine::Routine CloseAfterShowing();
};

} // namespace Lumora::Game::Popups
