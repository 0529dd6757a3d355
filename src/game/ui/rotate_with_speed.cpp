/*
 * Adds degPerSecond times the frame's duration, so the speed is independent of the frame rate.
 */
#include "game/ui/rotate_with_speed.h"

#include "engine/runtime.h"
#include "engine/transform.h"

namespace Lumora::Game::UI {

void RotateWithSpeed::Update() {
    transform().SetLocalRotation(transform().localRotation() +
                                 degPerSecond * Engine::Runtime::Get().clock().DeltaTime());
}

} // namespace Lumora::Game::UI
