#pragma once

#include "core/popup.h"

namespace Lumora::Engine {
class Button;
}

namespace Lumora::Game::Popups {

// The pause menu: sound and music switches ("Sound", "Music"), the comfort switches ("HighContrast",
// "ReduceMotion", "Hint" for the idle hint, "UiScale" going small, normal, large), the rules ("Help")
// and leaving the level ("Exit"). While it is open the scene's pause button is moved above it, so that
// pressing it again closes the menu.
class InGameSettingsPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/InGameSettingsPopup";
    // The scene objects it moves the pause button between.
    static constexpr const char* SettingsButtonName = "SettingsButton";
    static constexpr const char* OverPopupsParentName = "UISafeAreaCanvas";
    static constexpr const char* HudParentName = "GameUISafeArea";

    Engine::Button* soundButton = nullptr;
    Engine::Button* musicButton = nullptr;
    Engine::Button* highContrastButton = nullptr;
    Engine::Button* reduceMotionButton = nullptr;
    Engine::Button* hintButton = nullptr;
    // Its label names the scale in use.
    Engine::Button* uiScaleButton = nullptr;

    static constexpr const char* UiScaleSmallKey = "match3_ui_scale_small";
    static constexpr const char* UiScaleNormalKey = "match3_ui_scale_normal";
    static constexpr const char* UiScaleLargeKey = "match3_ui_scale_large";

    // A switch's picture is white when it is on, grey otherwise.
    void UpdateButtons();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnHighContrastButtonPressed();
    void OnReduceMotionButtonPressed();
    void OnHintButtonPressed();
    void OnUiScaleButtonPressed();
    void OnHelpButtonPressed();
    void OnExitButtonPressed();

protected:
    void Start() override;

private:
    // Moves the scene's pause button under the object called `parentName`, last among its children.
    void MoveSettingsButton(const char* parentName, bool keepWorldPlacement);
};

} // namespace Lumora::Game::Popups
