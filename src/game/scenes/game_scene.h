#pragma once

#include "core/base_scene.h"
#include "engine/event.h"
#include "engine/object_template.h"
#include "engine/routine.h"
#include "game/common/board/board_services.h"
#include "game/common/board/busy_counter.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/popups/game_scene_popup_services.h"
#include "game/ui/power_up_scene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {
class Button;
class Image;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {
class FxPool;
class GameBoard;
class GameSceneInvoker;
class Level;
} // namespace Lumora::Game::Common

namespace Lumora::Game::UI {
class GameUi;
}

namespace Lumora::Game::Scenes {

// The controller of the scene in which one level is played, from the scene's start to the hand-back:
// it loads the level the bridge gives into the board, shows the goals, starts play, hands each frame's
// pointer to the board, decides after every settled move whether the game is won or the limit is used
// up, and opens the end-of-game popups. It is the board's scene services; WinEvent comes from its base.
class GameScene : public Core::BaseScene,
                  public Common::GameSceneBase,
                  public Common::GameSceneServices,
                  public Popups::GameScenePopupServices,
                  public UI::PowerUpScene {
public:
    static constexpr const char* SceneName = "GameScene";
    static constexpr const char* LevelGoalsPopupPath = "Popups/LevelGoalsPopup";
    static constexpr const char* HowToPlayPopupPath = "Popups/Fullscreen/HowToPlayPopup";
    static constexpr const char* InGameSettingsPopupPath = "Popups/InGameSettingsPopup";
    static constexpr const char* NoMovesOrTimePopupPath = "Popups/NoMovesOrTimePopup";
    static constexpr const char* WinPopupPath = "Popups/WinPopup";
    static constexpr const char* LosePopupPath = "Popups/LosePopup";
    static constexpr const char* BuyPowerUpPopupPath = "Popups/BuyPowerUpPopup";
    static constexpr float PowerUpOverlayFadeInTime = 0.4f;
    static constexpr float PowerUpOverlayFadeOutTime = 0.2f;

    // Raised once the level is loaded into the board.
    Engine::Event<> levelLoadedEvent;
    std::int32_t standaloneLevel = 0;
    // Where the QA menu's button is built, from QAMenuTemplate, when the bridge allows it.
    Engine::GameObject* QAMenu = nullptr;
    Engine::ObjectTemplate QAMenuTemplate;
    Common::GameBoard* gameBoard = nullptr;
    UI::GameUi* gameUi = nullptr;
    // The board's level, refreshed at every load and restart.
    Common::Level* level = nullptr;
    Common::FxPool* fxPool = nullptr;
    // The dark overlay and its text while a power-up is armed; each carries a canvas group.
    Engine::Image* ingamePowerUpPanel = nullptr;
    Engine::Text* ingamePowerUpText = nullptr;
    float startTime = 0.0f;
    bool gameStarted = false;
    bool gameFinished = false;
    bool assumeGoalsAreComplete = false;
    bool powerUpMode = false;
    UI::BuyPowerUpButton* currentPowerUpButton = nullptr;
    std::int32_t ingamePowerUpBgTweenId = 0;
    Common::GameSceneInvoker* invoker = nullptr;

    // The pause button of the HUD; it accepts presses only while they do something.
    Engine::Button* pauseButton = nullptr;
    // A configuration document the board reads in place of the built-in one (scenarios, tools).
    std::optional<std::string> configurationDocument;
    // Raised with each praise text shown.
    Engine::Event<UI::ComplimentType> complimentShown;
    // A restored game: the board loads this level document in place of asking the bridge ("" for the
    // built-in level), and the scene start shows no goals, since play goes on where the saved game was
    // (ResumePlay).
    std::optional<std::string> levelDocument;
    bool resuming = false;

    // The scene start: the bridge, the QA menu, the level, then the goals. Runs once; the scene's start
    // hook runs it unless a headless front end ran it already (it throws the reader's DocumentError for
    // a level or configuration that cannot be read, and then nothing is loaded).
    void StartScene();
    bool SceneStarted() const { return sceneStarted_; }
    // The sounds of the popups opened over the game ("CoinsPopButton" of a purchase), held with the sound
    // manager from the scene start until the scene goes.
    static const std::vector<std::string>& SoundNames();

    // Play goes on from a restored game: started, with the time the goals were shown then; the board's
    // own timers come back with the rest of the board.
    void ResumePlay(float goalsShownAt);

    void ShowLevelGoals();
    void OnLevelGoalsPopupClosed() override;
    void OnHowToPlayPopupClosed() override;
    void StartGame();
    void CheckEndGame() override;
    void EndGame();
    void Continue() override;
    void RestartGame();
    void OpenWinPopup() override;
    void OpenLosePopup();
    void OpenNoMovesOrTimePopup();
    // Closes the top popup, or opens the settings; nothing before play has begun or after the game has
    // ended (it would otherwise close the goals popup so that play never starts, or close the win popup
    // and let the player leave with a loss after the win). The button takes presses only meanwhile.
    void OnPauseButtonPressed();
    bool PauseButtonActs() const { return gameStarted && !gameFinished; }
    void ShowComplimentText(UI::ComplimentType type) override;
    bool PowerUpMode() const override { return powerUpMode; }
    void EnablePowerUpMode(UI::BuyPowerUpButton& button) override;
    void DisablePowerUpMode() override;
    // A power-up button with none left offers to buy more.
    void OpenBuyPowerUpPopup(UI::BuyPowerUpButton& button) override;
    bool CurrentlyAwarding() const override;
    // The rules' way to open a popup by path.
    void OpenPopup(std::string_view path) override;
    using Core::BaseScene::OpenPopup;
    float GetTimeSpent() const;

    // What the popups read of the game: the level, the board's game state, and goal elements made as
    // the HUD makes its own.
    const Common::Level& PlayedLevel() const override { return *level; }
    const Common::GameState& PlayedGameState() const override;
    Engine::GameObject* CreateGoalElement(const Common::Goal& goal, Engine::GameObject& parent,
                                          const Common::GameState& state) override;

    void QAWinLevel();
    void QASetMoves(int moves);
    void QADecreaseMoves();

    // The 0.75 seconds before an end-of-game popup opens are under way.
    bool IsEndGamePopupPending() const { return pendingEndGamePopups_.IsBusy(); }
    // The stars the score reaches against the level's thresholds, 0 to 3.
    int StarsReached() const;

protected:
    void Start() override;
    void OnDestroy() override;

    // The board picks each frame only while a drag holds a tile; power-up mode is always due.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const override;

private:
    void Update() override;

    Engine::Routine ShowLevelGoalsWhenSceneIsActive(std::string sceneName);
    Engine::Routine OpenHowToPlayPopup();
    Engine::Routine OpenWinPopupAsync();
    Engine::Routine OpenNoMovesOrTimePopupAsync();
    bool AllGoalsMet() const;
    // Stores the stars and best score of a win, never lowering either; answers the stars to light.
    int StoreWinResults();
    void RefreshPauseButton();
    void SetOverlayAlpha(float alpha);
    void FadeOverlayOut();

    bool sceneStarted_ = false;
    bool soundsRegistered_ = false;
    Common::BusyCounter pendingEndGamePopups_;
};

} // namespace Lumora::Game::Scenes
