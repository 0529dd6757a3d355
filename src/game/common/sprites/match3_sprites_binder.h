#pragma once

#include "game/common/sprites/sprite_binders.h"

#include <string>
#include <vector>

namespace Lumora::Game::Common {

class DestroyAllGoal;
class Goal;

// Gives the picture of a goal for the display and the popups. Pictures are names; an empty name
// means none.
class Match3SpritesBinder {
public:
    std::string Default;
    std::string ReachScoreSprite;
    std::vector<CandyBinder> CandyBinders;
    std::vector<ElementBinder> ElementBinders;
    std::vector<SpecialBlockBinder> SpecialBlockBinders;
    std::vector<CollectableBinder> CollectableBinders;

    // The binder the game ships with: one picture per kind, named as the tile templates name them.
    static const Match3SpritesBinder& BuiltIn();

    // None for no goal or a goal class the binder does not know; `Default` for a kind without a picture.
    const std::string& GetGoalSprite(const Goal* goal) const;
    const std::string& GetSpriteForDestroAllGoal(const DestroyAllGoal& goal) const;
};

} // namespace Lumora::Game::Common
