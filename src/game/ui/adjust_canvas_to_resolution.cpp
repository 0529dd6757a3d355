/*
 * Fits a canvas to the screen and to the stored UI scale. Awake remembers the original reference
 * resolution and applies the scale, Update reapplies it when the setting changes, and the
 * width-or-height match waits until a PuzzleMatchManager exists.
 */
#include "game/ui/adjust_canvas_to_resolution.h"

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "engine/wait.h"
#include "game/common/configuration/puzzle_match_manager.h"

namespace Lumora::Game::UI {

void AdjustCanvasToResolution::Awake() {
    canvasScaler = gameObject().GetComponent<Engine::Canvas>();
    if (canvasScaler != nullptr) {
        referenceResolution_ = canvasScaler->referenceResolution;
    }
    ApplyUiScale(ComfortSettings::Read(Engine::Settings()).uiScale);
    TryScaling();
}

void AdjustCanvasToResolution::TryScaling() {
    if (Common::PuzzleMatchManager::instance.Get() == nullptr) {
        // RetryLater calls TryScaling again, so this repeats every RetrySeconds until the manager
        // is there.
        StartRoutine(RetryLater(this));
        return;
    }
    Scale();
}

void AdjustCanvasToResolution::Update() {
    const UiScale stored = ComfortSettings::Read(Engine::Settings()).uiScale;
    if (stored != appliedScale_) {
        ApplyUiScale(stored);
    }
}

void AdjustCanvasToResolution::ApplyUiScale(UiScale scale) {
    // Recorded before the null check, so without a canvas Update does not call this again every
    // frame.
    appliedScale_ = scale;
    if (canvasScaler == nullptr) {
        return;
    }
    const float factor = UiScaleFactor(scale);
    // Divides the remembered original, so repeated changes do not compound: 1080 at factor 1.25
    // gives 864.
    canvasScaler->referenceResolution = {referenceResolution_.x / factor, referenceResolution_.y / factor};
}

Engine::Routine AdjustCanvasToResolution::RetryLater(AdjustCanvasToResolution* self) {
    co_await Engine::WaitSeconds(RetrySeconds);
    self->TryScaling();
}

void AdjustCanvasToResolution::Scale() {
    const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance.Get();
    if (canvasScaler == nullptr || manager == nullptr) {
        return;
    }
    const Common::GameConfiguration& config = manager->gameConfig;
    // The default stands unless an entry equals the screen size exactly; the first match wins.
    canvasScaler->matchWidthOrHeight = config.defaultCanvasScalingMatch;
    for (const Common::ResolutionOverride& entry : config.resolutionOverrides) {
        if (entry.width == Engine::Screen::Width() && entry.height == Engine::Screen::Height()) {
            canvasScaler->matchWidthOrHeight = entry.canvasScalingMatch;
            break;
        }
    }
}

} // namespace Lumora::Game::UI
