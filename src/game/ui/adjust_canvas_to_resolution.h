#pragma once

#include "engine/component.h"

namespace Lumora::Engine {
class Canvas;
}

namespace Lumora::Game::UI {

// Fits the canvas of its object to the screen: the configuration's default width-or-height match, or
// that of the first resolution override of exactly the screen's size. Waits for the configuration's
// manager, trying again every 0.1 seconds.
class AdjustCanvasToResolution : public Engine::Component {
public:
    static constexpr float RetrySeconds = 0.1f;

    Engine::Canvas* canvasScaler = nullptr;

    void TryScaling();
    void Scale();

protected:
    void Awake() override;

private:
    static Engine::Routine RetryLater(AdjustCanvasToResolution* self);
};

} // namespace Lumora::Game::UI
