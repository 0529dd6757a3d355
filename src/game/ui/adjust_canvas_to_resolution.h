#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "game/ui/comfort_settings.h"

namespace Lumora::Engine {
class Canvas;
}

namespace Lumora::Game::UI {

// Fits the canvas of its object to the screen: the configuration's default width-or-height match, or
// that of the first resolution override of exactly the screen's size. Waits for the configuration's
// manager, trying again every 0.1 seconds. The player's stored UI scale enlarges or shrinks the layout
// (the canvas's reference resolution divided by its factor), again in the frame after it changes.
class AdjustCanvasToResolution : public Engine::Component {
public:
    static constexpr float RetrySeconds = 0.1f;

    Engine::Canvas* canvasScaler = nullptr;

    void TryScaling();
    void Scale();

protected:
    void Awake() override;
    void Update() override;

private:
    void ApplyUiScale(UiScale scale);

    static Engine::Routine RetryLater(AdjustCanvasToResolution* self);

    Engine::Vector2 referenceResolution_;
    UiScale appliedScale_ = UiScale::Normal;
};

} // namespace Lumora::Game::UI
