/*
 * Runs the pause menu. A press on a switch first changes the stored settings or the sound manager
 * and then calls UpdateButtons, which reads all the states back, so the pictures follow them and
 * no copy is kept here. Help and Exit close this popup and open another on the same scene. The
 * pause button is moved over the popups at the start and back to the HUD on the way to the exit
 * popup.
 */
#include "game/popups/in_game_settings_popup.h"

#include "core/base_scene.h"
#include "core/sound_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/popups/exit_game_popup.h"
#include "game/popups/how_to_play_popup.h"
#include "game/popups/localized_text.h"
#include "game/popups/popup_support.h"
#include "game/ui/comfort_settings.h"

namespace Lumora::Game::Popups {

namespace {

const Engine::Color Grey{0.5f, 0.5f, 0.5f, 1.0f};

// A button without an image is left alone, like a null one.
void ShowSwitch(Engine::Button* button, bool on) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->gameObject().GetComponent<Engine::Image>()) {
        image->color = on ? Engine::Color::White() : Grey;
    }
}

} // namespace

void InGameSettingsPopup::Start() {
    Popup::Start();
    UpdateButtons();
    // World placement is not kept here, unlike on the way back in OnExitButtonPressed.
    MoveSettingsButton(OverPopupsParentName, false);
}

void InGameSettingsPopup::UpdateButtons() {
    ShowSwitch(soundButton, Core::SoundManager::IsSoundEnabled());
    ShowSwitch(musicButton, Core::SoundManager::IsMusicEnabled());
    const UI::ComfortSettings comfort = UI::ComfortSettings::Read(Engine::Settings());
    ShowSwitch(highContrastButton, comfort.highContrast);
    ShowSwitch(reduceMotionButton, comfort.reduceMotion);
    ShowSwitch(hintButton, comfort.idleHint);
    if (uiScaleButton != nullptr) {
        if (auto* label = uiScaleButton->gameObject().GetComponentInChildren<LocalizedText>()) {
            // Anything but Small or Large gets the normal label.
            label->SetKey(comfort.uiScale == UI::UiScale::Small   ? UiScaleSmallKey
                          : comfort.uiScale == UI::UiScale::Large ? UiScaleLargeKey
                                                                  : UiScaleNormalKey);
        }
    }
}

void InGameSettingsPopup::OnSoundButtonPressed() {
    Core::SoundManager::Instance().ToggleSound();
    UpdateButtons();
}

void InGameSettingsPopup::OnMusicButtonPressed() {
    Core::SoundManager::Instance().ToggleMusic();
    UpdateButtons();
}

void InGameSettingsPopup::OnHighContrastButtonPressed() {
    UI::ComfortSettings::Toggle(Engine::Settings(), UI::ComfortSettings::HighContrastKey);
    UpdateButtons();
}

void InGameSettingsPopup::OnReduceMotionButtonPressed() {
    UI::ComfortSettings::Toggle(Engine::Settings(), UI::ComfortSettings::ReduceMotionKey);
    UpdateButtons();
}

void InGameSettingsPopup::OnHintButtonPressed() {
    // The key is named for the hint being off, while the field UpdateButtons shows is named for it
    // being on.
    UI::ComfortSettings::Toggle(Engine::Settings(), UI::ComfortSettings::IdleHintOffKey);
    UpdateButtons();
}

void InGameSettingsPopup::OnUiScaleButtonPressed() {
    UI::ComfortSettings::NextUiScale(Engine::Settings());
    UpdateButtons();
}

void InGameSettingsPopup::OnHelpButtonPressed() {
    if (parentScene == nullptr) {
        return;
    }
    // Copied first, so that nothing is read from this popup once it has been closed. The close
    // comes before the open because CloseCurrentPopup acts on whichever popup is current.
    Core::BaseScene* scene = parentScene;
    scene->CloseCurrentPopup();
    scene->OpenPopup<HowToPlayPopup>(HowToPlayPopup::Path);
}

void InGameSettingsPopup::OnExitButtonPressed() {
    if (parentScene == nullptr) {
        return;
    }
    // Done before closing, while this popup can still reach its scene, so the button is back in
    // the HUD when the exit question opens.
    MoveSettingsButton(HudParentName, true);
    Core::BaseScene* scene = parentScene;
    scene->CloseCurrentPopup();
    scene->OpenPopup<ExitGamePopup>(ExitGamePopup::Path);
}

// Both objects are looked up by name at each call, and if either is not found nothing moves.
void InGameSettingsPopup::MoveSettingsButton(const char* parentName, bool keepWorldPlacement) {
    Engine::Scene* scene = gameObject().scene();
    if (scene == nullptr) {
        return;
    }
    Engine::GameObject* settingsButton = Support::FindActiveObject(*scene, SettingsButtonName);
    Engine::GameObject* parent = Support::FindActiveObject(*scene, parentName);
    if (settingsButton == nullptr || parent == nullptr) {
        return;
    }
    settingsButton->transform().SetParent(&parent->transform(), keepWorldPlacement);
    // Must follow SetParent, since the order counts among the new parent's children.
    settingsButton->transform().SetAsLastSibling();
}

} // namespace Lumora::Game::Popups
