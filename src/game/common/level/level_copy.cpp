/*
 * Makes a deep copy of a level by building each cell and goal anew as its own class. Cells are
 * chosen by their Kind and goals by trying each known class in turn; both then check the exact
 * run-time type. A class that is not listed here throws, so a new cell or goal class must be added
 * here before levels holding it can be copied.
 */
#include "game/common/level/level_copy.h"

#include "game/common/level/level_tile.h"
#include "game/common/state/goals.h"

#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace Lumora::Game::Common {

namespace {

template <typename T> std::unique_ptr<LevelTile> CopyCell(const LevelTile& tile) {
    // Exact classes only: a subclass would lose what it adds.
    if (typeid(tile) != typeid(T)) {
        throw std::logic_error("CopyLevel does not know the cell class " + std::string(typeid(tile).name()));
    }
    // The exact type was just checked, which makes this downcast valid.
    return std::make_unique<T>(static_cast<const T&>(tile));
}

std::unique_ptr<LevelTile> CopyTile(const LevelTile& tile) {
    switch (tile.Kind()) {
    case LevelTileKind::Plain:
        return CopyCell<LevelTile>(tile);
    case LevelTileKind::Candy:
        return CopyCell<CandyTile>(tile);
    case LevelTileKind::SpecialCandy:
        return CopyCell<SpecialCandyTile>(tile);
    case LevelTileKind::SpecialBlock:
        return CopyCell<SpecialBlockTile>(tile);
    case LevelTileKind::Collectable:
        return CopyCell<CollectableTile>(tile);
    case LevelTileKind::Hole:
        return CopyCell<HoleTile>(tile);
    }
    // Reached only when Kind returns a value outside the cases above.
    throw std::logic_error("CopyLevel does not know the cell class " + std::string(typeid(tile).name()));
}

template <typename T> bool TryCopyGoal(const Goal& goal, std::unique_ptr<Goal>& out) {
    // Exact classes only: a subclass would lose what it adds.
    if (typeid(goal) != typeid(T)) {
        return false;
    }
    out = std::make_unique<T>(static_cast<const T&>(goal));
    return true;
}

std::unique_ptr<Goal> CopyGoal(const Goal& goal) {
    std::unique_ptr<Goal> copy;
    // The chain stops at the first class that matches, and that call has filled copy. Since only
    // exact types match, the order of the attempts does not matter.
    if (TryCopyGoal<ReachScoreGoal>(goal, copy) || TryCopyGoal<CollectCandyGoal>(goal, copy) ||
        TryCopyGoal<CollectElementGoal>(goal, copy) || TryCopyGoal<CollectSpecialBlockGoal>(goal, copy) ||
        TryCopyGoal<CollectCollectableGoal>(goal, copy) || TryCopyGoal<DestroyAllGoal>(goal, copy)) {
        return copy;
    }
    throw std::logic_error("CopyLevel does not know the goal class " + std::string(typeid(goal).name()));
}

} // namespace

Level CopyLevel(const Level& level) {
    // Level holds vectors of unique_ptr and so cannot be copied as a whole. Every field is carried
    // over by hand: one added to Level but not here would keep its default in the copy.
    Level copy;
    copy.id = level.id;
    copy.levelName = level.levelName;
    copy.width = level.width;
    copy.height = level.height;
    copy.tiles.reserve(level.tiles.size());
    for (const auto& tile : level.tiles) {
        // A null entry stays null, so every later cell keeps its index and with it its position.
        copy.tiles.push_back(tile ? CopyTile(*tile) : nullptr);
    }
    copy.limitType = level.limitType;
    copy.limit = level.limit;
    copy.goals.reserve(level.goals.size());
    for (const auto& goal : level.goals) {
        copy.goals.push_back(goal ? CopyGoal(*goal) : nullptr);
    }
    copy.availableColors = level.availableColors;
    copy.score1 = level.score1;
    copy.score2 = level.score2;
    copy.score3 = level.score3;
    copy.awardSpecialCandies = level.awardSpecialCandies;
    copy.awardedSpecialCandyType = level.awardedSpecialCandyType;
    copy.collectableChance = level.collectableChance;
    return copy;
}

} // namespace Lumora::Game::Common
