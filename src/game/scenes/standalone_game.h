#pragma once

namespace Lumora::Game::Scenes {

class BoardSession;

// Starts a game without a host in `session`, a fresh run with the game scene (BoardSession::
// WithGameScene): the game's manager (it reads the configuration and seeds the stored settings a first
// start lacks), the standalone bridge playing built-in level `level`, then the game scene's start,
// which loads the level and opens the goals once the scene is active. Throws the reader's
// DocumentError for a level that cannot be read.
// Not yet: through the loading scene, which is to take over the start once it exists.
void StartStandaloneGame(BoardSession& session, int level);

} // namespace Lumora::Game::Scenes
