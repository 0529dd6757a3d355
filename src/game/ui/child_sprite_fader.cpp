#include "game/ui/child_sprite_fader.h"

#include "engine/game_object.h"
#include "engine/routine_scheduler.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/wait.h"

namespace Lumora::Game::UI {

bool ChildSpriteFader::IsFading() const {
    return Engine::Runtime::Get().routines().IsRunning(fade_);
}

void ChildSpriteFader::Fade(float target, float time) {
    StopRoutine(fade_);
    fade_ = StartRoutine(FadeSprites(this, target, time));
}

Engine::Routine ChildSpriteFader::FadeSprites(ChildSpriteFader* self, float target, float time) {
    double elapsed = 0.0;
    while (true) {
        co_await Engine::NextFrame();
        elapsed += Engine::Runtime::Get().clock().DeltaTime();
        // Looked up at every step: children may come and go during a fade.
        self->gameObject().GetComponentsInChildren<Engine::Sprite>(self->sprites_);
        if (elapsed < time) {
            // From the opacity already reached, so the fade eases in.
            const auto t = static_cast<float>(elapsed / time);
            for (Engine::Sprite* sprite : self->sprites_) {
                sprite->color.a += (target - sprite->color.a) * t;
            }
        } else {
            for (Engine::Sprite* sprite : self->sprites_) {
                sprite->color.a = target;
            }
            co_return;
        }
    }
}

} // namespace Lumora::Game::UI
