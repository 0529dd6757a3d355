#pragma once

#include "engine/object_template.h"

namespace Lumora::Core {
class ObjectPool;
}

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

// A frame piece: a sprite and its M3BoardLimitSprite with a picture for every direction that shows one.
Engine::ObjectTemplate MakeFramePieceTemplate();

// The pool of frame pieces as a child of `parent`, filled with enough pieces for the corner points of
// the largest board, so that drawing a frame creates nothing.
Core::ObjectPool& MakeOutlinePool(Engine::GameObject& parent);

} // namespace Lumora::Game::Common
