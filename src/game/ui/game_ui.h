#pragma once

#include "engine/component.h"
#include "engine/routine.h"
#include "game/common/board/board_services.h"
#include "game/ui/goal_ui_element_factory.h"
#include "game/ui/hud_view.h"

#include <array>
#include <string>
#include <vector>

namespace Lumora::Engine {
class GameObject;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {
class Match3SpritesBinder;
}

namespace Lumora::Game::UI {

class BaseGoalUIElement;
class ProgressBar;

// The in-game display's controller: goals with their progress, the score and its bar with three
// stars, and the moves or time left. The board and the limit bookkeeping call it whenever a number
// changes.
class GameUi : public Engine::Component, public Common::GameUiServices {
public:
    static constexpr const char* updatingScoreHash = "UpdatingAmount";
    static constexpr const char* MovesLeftParameter = "MovesLeft";
    static constexpr const char* StoppedParameter = "Stopped";
    static constexpr int TimeLimitFontSize = 200;

    Engine::GameObject* goalGroup = nullptr;
    Engine::Text* limitText = nullptr;
    Engine::Text* scoreText = nullptr;
    ProgressBar* progressBar = nullptr;
    GoalUIElementFactory goalUIElementFactory;
    const Common::Match3SpritesBinder* spritesBinder = nullptr;
    // No rule reads them.
    std::array<std::string, 2> localizedStringForLimits;

    // The sounds the display plays; registered while it lives.
    static const std::vector<std::string>& SoundNames();

    void SetLimitType(Common::LimitType type) override;
    void SetLimit(int amount) override;
    void SetLimit(const std::string& amount);
    void SetLimitText(const std::string& text) override { SetLimit(text); }
    void StopLimitTextAnimation();
    void SetScore(int score) override;
    void SetGoals(const std::vector<const Common::Goal*>& goals, const Common::GameState& gameState) override;
    void InitializeProgressBar(int score1, int score2, int score3);
    void SetStarScores(int score1, int score2, int score3) override {
        InitializeProgressBar(score1, score2, score3);
    }
    void SetProgressBar(int score) override;
    void UpdateGoals(const Common::GameState& state) override;
    // Counts the score text down to 0 over `time` seconds.
    void AnimatedEmptying(float time);

    // The goal elements under goalGroup, in sibling order; those being destroyed are left out.
    std::vector<BaseGoalUIElement*> GoalElements() const;
    // The texts, stars and ticks as shown.
    HudView View() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Routine EmptyScore(GameUi* ui, float time);

    std::vector<BaseGoalUIElement*> goalScratch_;
    bool soundsRegistered_ = false;
};

} // namespace Lumora::Game::UI
