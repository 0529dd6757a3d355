/*
 * Keeps the counts that goals are measured against. `Reset` has to run first for each level: it
 * zeroes the collected totals and takes from the level the starting number of pieces for its
 * destroy-all goals. After that, destruction raises a collected total and lowers the matching
 * board count, spreading raises the board count, and `GetGoalStateAmount` picks the number that
 * belongs to a given goal.
 */
#include "game/common/state/game_state.h"

#include "game/common/level/level.h"
#include "game/common/state/goals.h"

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

// Casts the numbers 0 to Capacity - 1 to the key type, so it relies on the enumeration being
// numbered from 0 without gaps. Each kind then has an entry of 0 instead of being absent.
template <class Map> void FillWithEveryMember(Map& map) {
    map.Clear();
    for (int member = 0; member < Map::Capacity; ++member) {
        map.Set(static_cast<typename Map::Key>(member), 0);
    }
}

// Destruction never drives a board count below 0, and kinds that are not counted stay absent.
template <class Map> void CountOneLessOnBoard(Map& map, typename Map::Key kind) {
    if (map.Contains(kind)) {
        map.Set(kind, std::max(0, map.Get(kind) - 1));
    }
}

} // namespace

void GameState::Reset(const Level& level) {
    score = 0;
    FillWithEveryMember(collectedCandies);
    FillWithEveryMember(collectedElements);
    FillWithEveryMember(collectedSpecialBlocks);
    FillWithEveryMember(collectedCollectables);
    // Cleared but not filled with zeros, because in these maps an absent kind means that it is not
    // counted.
    _elementsInBoard.Clear();
    _specialBlocksInBoard.Clear();

    for (const auto& goal : level.goals) {
        const auto* destroyAll = dynamic_cast<const DestroyAllGoal*>(goal.get());
        if (destroyAll == nullptr) {
            continue;
        }
        const auto typeToDestroy = destroyAll->GetTypeToDestroy();
        if (!typeToDestroy) {
            continue;
        }
        const auto [type, value] = *typeToDestroy;
        if (type == DestroyAllType::SpecialBlock) {
            const auto kind = static_cast<SpecialBlockType>(value);
            if (SpecialBlockCounts::IsMember(kind)) {
                // `Set` stores the level's whole count, so two goals for the same kind don't
                // double it.
                _specialBlocksInBoard.Set(kind, level.GetSpecialBlocksInLevel(kind));
            }
        } else if (type == DestroyAllType::Element) {
            const auto kind = static_cast<ElementType>(value);
            if (ElementCounts::IsMember(kind)) {
                _elementsInBoard.Set(kind, level.GetElementsInLevel(kind));
            }
        }
    }
}

void GameState::AddCandy(CandyColor candy) {
    collectedCandies.Add(candy, 1);
}

void GameState::OnElementDestroyed(ElementType element) {
    collectedElements.Add(element, 1);
    // With 3 pieces counted at the start, 2 more from spreading and 4 destroyed, the board count
    // is 3 + 2 - 4 = 1, while the collected total is 4.
    CountOneLessOnBoard(_elementsInBoard, element);
}

void GameState::OnSpecialBlockDestroyed(SpecialBlockType block) {
    collectedSpecialBlocks.Add(block, 1);
    CountOneLessOnBoard(_specialBlocksInBoard, block);
}

void GameState::AddCollectable(CollectableType collectable) {
    collectedCollectables.Add(collectable, 1);
}

void GameState::OnElementExpand(ElementType elementType, int amount) {
    // Unlike destruction, this doesn't test for an existing entry first, so a kind that no
    // destroy-all goal asks for can appear here once it spreads.
    _elementsInBoard.Add(elementType, amount);
}

void GameState::OnSpecialBlockExpand(SpecialBlockType specialBlockType, int amount) {
    _specialBlocksInBoard.Add(specialBlockType, amount);
}

// The direction depends on the goal class: collected amounts rise towards the goal's amount,
// whereas a destroy-all goal gets the pieces left, which must fall to 0.
std::int32_t GameState::GetGoalStateAmount(const Goal* goal) const {
    if (goal == nullptr) {
        return 0;
    }
    if (const auto* candy = dynamic_cast<const CollectCandyGoal*>(goal)) {
        return collectedCandies.Get(candy->candyType);
    }
    if (const auto* element = dynamic_cast<const CollectElementGoal*>(goal)) {
        return collectedElements.Get(element->elementType);
    }
    if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
        return collectedSpecialBlocks.Get(block->specialBlockType);
    }
    if (const auto* collectable = dynamic_cast<const CollectCollectableGoal*>(goal)) {
        return collectedCollectables.Get(collectable->collectableType);
    }
    if (const auto* destroyAll = dynamic_cast<const DestroyAllGoal*>(goal)) {
        return AmountOfGoalInBoard(*destroyAll);
    }
    if (dynamic_cast<const ReachScoreGoal*>(goal) != nullptr) {
        return score;
    }
    return 0;
}

std::int32_t GameState::AmountOfGoalInBoard(const DestroyAllGoal& destroyAllGoal) const {
    const auto typeToDestroy = destroyAllGoal.GetTypeToDestroy();
    if (!typeToDestroy) {
        // `DestroyAllGoal::IsComplete` compares this number with 0, so a goal without a type to
        // destroy counts as complete.
        return 0;
    }
    const auto [type, value] = *typeToDestroy;
    switch (type) {
    case DestroyAllType::SpecialBlock:
        return _specialBlocksInBoard.Get(static_cast<SpecialBlockType>(value));
    case DestroyAllType::Element:
        return _elementsInBoard.Get(static_cast<ElementType>(value));
    case DestroyAllType::None:
        break;
    }
    return 0;
}

} // namespace Lumora::Game::Common
