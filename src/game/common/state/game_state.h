#pragma once

#include "game/common/vocabulary/enum_count_map.h"
#include "game/common/vocabulary/enums.h"

#include <cstdint>

namespace Lumora::Game::Common {

class DestroyAllGoal;
class Goal;
class Level;

// The counters of one running game. The board keeps one for its whole life and resets it for each
// level; explosions, elements, spreading and collecting feed it, goals and the display read it.
class GameState {
public:
    static constexpr int ElementTypeCount = 5;
    static constexpr int SpecialBlockTypeCount = 4;
    static constexpr int CollectableTypeCount = 3;

    using CandyCounts = EnumCountMap<CandyColor, CandyColorCount>;
    using ElementCounts = EnumCountMap<ElementType, ElementTypeCount>;
    using SpecialBlockCounts = EnumCountMap<SpecialBlockType, SpecialBlockTypeCount>;
    using CollectableCounts = EnumCountMap<CollectableType, CollectableTypeCount>;

    std::int32_t score = 0;
    // After Reset these hold every member of their enumeration; they only grow.
    CandyCounts collectedCandies;
    ElementCounts collectedElements;
    SpecialBlockCounts collectedSpecialBlocks;
    CollectableCounts collectedCollectables;

    // Pieces of a kind still on the board; only kinds a destroy-all goal asks for, or that have spread,
    // are present.
    const ElementCounts& ElementsInBoard() const { return _elementsInBoard; }
    const SpecialBlockCounts& SpecialBlocksInBoard() const { return _specialBlocksInBoard; }

    void Reset(const Level& level);

    void AddCandy(CandyColor candy);
    // Only when the bottom layer of the element goes.
    void OnElementDestroyed(ElementType element);
    // Only when the block has no layer left.
    void OnSpecialBlockDestroyed(SpecialBlockType block);
    void AddCollectable(CollectableType collectable);
    void OnElementExpand(ElementType elementType, int amount);
    void OnSpecialBlockExpand(SpecialBlockType specialBlockType, int amount);

    // A saved game's counts of pieces still on the board, in place of the ones Reset counted.
    void RestoreInBoard(const ElementCounts& elements, const SpecialBlockCounts& blocks) {
        _elementsInBoard = elements;
        _specialBlocksInBoard = blocks;
    }

    // The state's current number for the goal: what was collected, what is left on the board, or the
    // score; 0 for no goal.
    std::int32_t GetGoalStateAmount(const Goal* goal) const;
    std::int32_t AmountOfGoalInBoard(const DestroyAllGoal& destroyAllGoal) const;

private:
    ElementCounts _elementsInBoard;
    SpecialBlockCounts _specialBlocksInBoard;
};

} // namespace Lumora::Game::Common
