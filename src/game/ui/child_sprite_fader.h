#pragma once

#include "engine/component.h"

#include <vector>

namespace Lumora::Engine {
class Sprite;
}

namespace Lumora::Game::UI {

// Fades every sprite of its object and the children to opaque or clear. A new fade stops the one
// under way and starts from the opacity reached.
class ChildSpriteFader : public Engine::Component {
public:
    void FadeIn(float time) { Fade(1.0f, time); }
    void FadeOut(float time) { Fade(0.0f, time); }
    bool IsFading() const;

private:
    void Fade(float target, float time);
    static Engine::Routine FadeSprites(ChildSpriteFader* self, float target, float time);

    Engine::RoutineId fade_{};
    std::vector<Engine::Sprite*> sprites_;
};

} // namespace Lumora::Game::UI
