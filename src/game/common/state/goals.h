/*
 * Declares the goals a level can set, one class for each way of winning. Each class holds its own
 * target and answers `IsComplete` from a `GameState` passed in, so a goal keeps no progress itself
 * and can be asked again at any time. Code holding a plain `Goal` pointer finds the concrete class
 * by `dynamic_cast`, so a new goal class also needs a branch in `GameState::GetGoalStateAmount`
 * and in `Match3SpritesBinder::GetGoalSprite`.
 */
#pragma once

#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Lumora::Game::Common {

class GameState;

// One goal of a level, as the document gives it. Whether a goal is met is decided by the game state.
class Goal {
public:
    // Virtual so that a goal deleted through a `Goal` pointer also runs the derived class's
    // destructor.
    virtual ~Goal() = default;

    // The number the goal counts towards.
    virtual std::int32_t GoalAmount() const { return 0; }
    virtual bool IsComplete(const GameState& state) const = 0;
    virtual std::string ToString() const = 0;

protected:
    Goal() = default;
    // Copying is protected so that outside code can't slice a derived goal down to its base; the
    // derived classes can still be copied whole.
    Goal(const Goal&) = default;
    Goal& operator=(const Goal&) = default;
};

class ReachScoreGoal : public Goal {
public:
    std::int32_t score = 0;

    std::int32_t GoalAmount() const override { return score; }
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectCandyGoal : public Goal {
public:
    CandyColor candyType = CandyColor::Blue;
    // Completion tests for at least this amount, so a goal left at 0 is met from the start.
    std::int32_t amount = 0;

    std::int32_t GoalAmount() const override { return amount; }
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectElementGoal : public Goal {
public:
    ElementType elementType = ElementType::None;
    std::int32_t amount = 0;

    std::int32_t GoalAmount() const override { return amount; }
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectSpecialBlockGoal : public Goal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::WoodenCrate;
    std::int32_t amount = 0;

    std::int32_t GoalAmount() const override { return amount; }
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectCollectableGoal : public Goal {
public:
    CollectableType collectableType = CollectableType::BeachBall;
    std::int32_t amount = 0;

    std::int32_t GoalAmount() const override { return amount; }
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class DestroyAllGoal : public Goal {
public:
    // May stand in documents; no rule reads it.
    bool completed = false;
    // Selects which of the two kind fields below is read; the other is ignored, whatever it holds.
    DestroyAllType destroyAllType = DestroyAllType::None;
    ElementType elementType = ElementType::None;
    SpecialBlockType specialBlockType = SpecialBlockType::WoodenCrate;

    // `GoalAmount` is not overridden and stays 0, which matches the board count at which this goal
    // is complete.
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    // (Element, elementType) or (SpecialBlock, specialBlockType) by number; none for DestroyAllType::None.
    std::optional<std::pair<DestroyAllType, int>> GetTypeToDestroy() const;
};

} // namespace Lumora::Game::Common
