#pragma once

namespace Lumora::Game::Scenes {

class BoardSession;

// Starts a game without a host in `session`, a fresh run: the game's manager (it reads the configuration
// and seeds the stored settings a first start lacks), the standalone bridge playing built-in level
// `level`, then the game scene's start, which loads the level and opens the goals once the scene is
// active. With the game scene (BoardSession::WithGameScene) it starts at once and throws the reader's
// DocumentError for a level that cannot be read; behind the loading screen
// (BoardSession::WithLoadingScene) the loading scene starts it once it has loaded it, and the error
// comes out of that frame.
void StartStandaloneGame(BoardSession& session, int level);

} // namespace Lumora::Game::Scenes
