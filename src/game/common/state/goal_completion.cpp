#include "game/common/state/game_state.h"
#include "game/common/state/goals.h"

namespace Lumora::Game::Common {

bool ReachScoreGoal::IsComplete(const GameState& state) const {
    return state.score >= score;
}

bool CollectCandyGoal::IsComplete(const GameState& state) const {
    return state.collectedCandies.Get(candyType) >= amount;
}

bool CollectElementGoal::IsComplete(const GameState& state) const {
    return state.collectedElements.Get(elementType) >= amount;
}

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const {
    return state.collectedSpecialBlocks.Get(specialBlockType) >= amount;
}

bool CollectCollectableGoal::IsComplete(const GameState& state) const {
    return state.collectedCollectables.Get(collectableType) >= amount;
}

// The `completed` flag of the document plays no part: only what is left on the board counts.
bool DestroyAllGoal::IsComplete(const GameState& state) const {
    return state.GetGoalStateAmount(this) == 0;
}

} // namespace Lumora::Game::Common
