#pragma once

#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {
class GameBoard;
struct Swap;
} // namespace Lumora::Game::Common

namespace Lumora::Game::Scenes::Bot {

// How much a move would bring the goals not yet complete forward, estimated from the board as it
// stands: the board has no snapshot to play a move on and look, so nothing is simulated. The tiles
// the board's move search says would match (and, for striped and wrapped candies among them, what
// they bring into the match) are read together with their cells' elements, the special blocks beside
// them, the collectables above them and the water and pot sprouts they touch, all through the board's
// own queries. One unit is one piece a goal counts (a candy, an element layer, a block layer, a
// collectable that falls); a bloom is worth more, since water has to be carried to the sprout first.
// Score goals add nothing here: the score breaks ties.
int EstimateSwapProgress(Common::GameBoard& board, const Common::Swap& swap);

// The same for a combo of two neighbouring tiles, from the tiles both bring into a match.
int EstimateComboProgress(Common::GameBoard& board, Engine::GameObject* tileA, Engine::GameObject* tileB);

} // namespace Lumora::Game::Scenes::Bot
