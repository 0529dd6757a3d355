#pragma once

#include <optional>
#include <string>

namespace Lumora::Engine {
class SceneManager;
}

namespace Lumora::Game::Common {
class PuzzleMatchManager;
}

namespace Lumora::Game::Scenes {

// The game's long-lived manager with its lives and coin accounts, in a scene of its own from which it
// moves to the scene that survives scene changes. It reads the configuration (the given document, else
// the built-in one) and seeds the stored settings a first start lacks. Throws DocumentError for a
// configuration that cannot be read.
Common::PuzzleMatchManager& StartPuzzleMatchManager(Engine::SceneManager& scenes,
                                                    std::optional<std::string> configurationDocument = {});

} // namespace Lumora::Game::Scenes
