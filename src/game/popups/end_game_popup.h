#pragma once

#include "core/popup.h"

namespace Lumora::Engine {
class GameObject;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

// The base of the win and lose popups: the score in decimal; the level, the goals and the replay button
// show nothing of their own.
class EndGamePopup : public Core::Popup {
public:
    Engine::Text* levelText = nullptr;
    Engine::Text* scoreText = nullptr;

    void SetScore(int score);
    void SetLevel(int /*level*/) {}
    void SetGoals(Engine::GameObject* /*group*/) {}
    void OnReplayButtonPressed() {}

protected:
    // Changes to the post-game scene once, however often its button is pressed.
    void LeaveToPostGame();

private:
    bool leaving_ = false;
};

} // namespace Lumora::Game::Popups
