/*
 * Compares what each goal asks for with the most the level could ever provide, and warns when the
 * goal is out of reach. WarnGoalsBeyondSupply picks a shortfall function by the goal's class; that
 * function asks Supply for counts and returns a reason, or an empty string when it finds none.
 * Supply stores nothing but references and scans the tiles afresh for each question. Goals are
 * judged one at a time, so two goals that are each within supply but exceed it together raise no
 * warning.
 */
#include "game/common/level/internal/level_lint.h"
#include "game/common/tiles/tile_templates.h"
#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

// What a level can ever give towards its goals.
struct Supply {
    // Both are references, so a Supply must not outlive the level and reach it was made from. The
    // two must belong together, because a tile index is also used as an index into the reach
    // vectors.
    const Level& level;
    const CellReach& reach;

    // The test receives the cell and its index, the index being what gives access to the reach
    // vectors. Cells are dereferenced unchecked, so every entry must be non-null, as ValidateLevel
    // demands.
    bool AnyCell(auto&& test) const {
        for (std::size_t i = 0; i < level.tiles.size(); ++i) {
            if (test(*level.tiles[i], i)) {
                return true;
            }
        }
        return false;
    }
    int CountCells(auto&& test) const {
        int count = 0;
        for (std::size_t i = 0; i < level.tiles.size(); ++i) {
            count += test(*level.tiles[i], i) ? 1 : 0;
        }
        return count;
    }

    // Elements are hit only through the tile of their cell, so one where no tile ever stands stays.
    int ElementsThatCanBeHit(ElementType type) const {
        return CountCells([&](const LevelTile& cell, std::size_t i) {
            // Blocks that stay for good count as holding a tile in canHoldTile, so they have to be
            // excluded separately: an element under one is never hit.
            return cell.elementType == type && reach.canHoldTile[i] && !reach.blockedForGood[i];
        });
    }
    int Elements(ElementType type) const {
        return CountCells([&](const LevelTile& cell, std::size_t) { return cell.elementType == type; });
    }
    int Blocks(SpecialBlockType type) const {
        return CountCells([&](const LevelTile& cell, std::size_t) {
            return cell.Kind() == LevelTileKind::SpecialBlock &&
                   static_cast<const SpecialBlockTile&>(cell).type == type;
        });
    }
    int PlacedCollectables(CollectableType type) const {
        return CountCells([&](const LevelTile& cell, std::size_t) {
            return cell.Kind() == LevelTileKind::Collectable &&
                   static_cast<const CollectableTile&>(cell).type == type;
        });
    }
    // Refills spawn at most what the collect goals of the kind ask for, all together, and only where a
    // spawned tile can arrive.
    int SpawnableCollectables(CollectableType type) const {
        // closedBy is also -1 for holes and for blocks that stay for good, so a negative value
        // alone does not prove that spawns arrive; the first two tests rule those cells out.
        const bool anySpawn = AnyCell([&](const LevelTile& cell, std::size_t i) {
            return !cell.IsHole() && !reach.blockedForGood[i] && reach.closedBy[i] < 0;
        });
        if (level.collectableChance <= 0 || !anySpawn) {
            return 0;
        }
        // Goals of the same kind add up: one asking for 2 and another for 3 let refills bring 5. A
        // negative amount counts as 0 so that it cannot lower the sum.
        int owed = 0;
        for (const auto& goal : level.goals) {
            if (const auto* collect = dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
                owed += collect->collectableType == type ? std::max(0, collect->amount) : 0;
            }
        }
        return owed;
    }
};

std::string Amount(int amount, const std::string& what) {
    return fmt::format("{} {}", amount, what);
}

// Why the element goal can never be met, or nothing.
std::string ElementShortfall(const Supply& supply, ElementType type, int amount) {
    if (type == ElementType::None) {
        return "None is no element";
    }
    if (type == ElementType::Water) {
        return "nothing removes water";
    }
    // The two counts differ when some of the elements sit where no tile can ever hit them, and the
    // message below then gives both.
    const int all = supply.Elements(type);
    const int hittable = supply.ElementsThatCanBeHit(type);
    if (all == 0) {
        return fmt::format("the level holds no {}", EnumName(type));
    }
    // With 5 placed, 3 of them hittable and a goal of 4, the text says the level holds only 3
    // where a tile can stand to hit it (5 in all). If all 5 were hittable and the goal asked for
    // 6, the part about standing would be left out.
    if (hittable < amount) {
        return fmt::format("it asks for {} but the level holds only {}{}", Amount(amount, EnumName(type)),
                           hittable,
                           hittable < all ? fmt::format(" where a tile can stand to hit it ({} in all)", all)
                                          : std::string());
    }
    return {};
}

std::string BlockShortfall(const Supply& supply, SpecialBlockType type, int amount) {
    // Tested before counting, so a block that nothing destroys gets this reason whether or not the
    // level holds one.
    if (!TileTemplates::SpecialBlockIsDestructable(type)) {
        return fmt::format("nothing destroys {}", EnumName(type));
    }
    const int placed = supply.Blocks(type);
    if (placed == 0) {
        return fmt::format("the level holds no {}", EnumName(type));
    }
    // Sand grows after quiet moves, so a level with any can give any number.
    if (type != SpecialBlockType::Sand && placed < amount) {
        return fmt::format("it asks for {} but the level holds only {}", Amount(amount, EnumName(type)),
                           placed);
    }
    return {};
}

std::string CollectableShortfall(const Supply& supply, CollectableType type, int amount) {
    if (type == CollectableType::PotFlower) {
        // Flowers only grow where water reaches a pot sprout, one each.
        const int sprouts = supply.Blocks(SpecialBlockType::PotSprout);
        if (sprouts == 0) {
            return "the level holds no PotSprout for a flower to grow from";
        }
        if (supply.Elements(ElementType::Water) == 0) {
            return "the level holds no Water, which pot sprouts need to flower";
        }
        // Each sprout gives one flower, so 2 sprouts cannot meet a goal of 3. The count takes
        // every sprout in the level, without asking whether water can get to it.
        if (sprouts < amount) {
            return fmt::format("it asks for {} but the level's {} PotSprout can give only {}",
                               Amount(amount, "PotFlower"), sprouts, sprouts);
        }
        return {};
    }
    const int placed = supply.PlacedCollectables(type);
    const int spawnable = supply.SpawnableCollectables(type);
    // A separate message for the plainest case, no refills and none placed. With a chance of 0 but
    // one placed, a goal of 3 falls through to the next test and reads "only 1 (1 placed, 0 from
    // refills)".
    if (placed == 0 && supply.level.collectableChance <= 0) {
        return fmt::format("collectableChance is 0 and the level places no {}", EnumName(type));
    }
    // When refills can arrive, spawnable already includes this goal's own amount, so the sum falls
    // short only if spawnable is 0.
    if (placed + spawnable < amount) {
        return fmt::format("it asks for {} but the level can give only {} ({} placed, {} from refills)",
                           Amount(amount, EnumName(type)), placed + spawnable, placed, spawnable);
    }
    return {};
}

std::string DestroyAllShortfall(const Supply& supply, const DestroyAllGoal& goal) {
    if (goal.destroyAllType == DestroyAllType::SpecialBlock) {
        const SpecialBlockType type = goal.specialBlockType;
        // A block that cannot be destroyed matters only if the level holds one; with none placed
        // there is nothing left to destroy.
        if (!TileTemplates::SpecialBlockIsDestructable(type) && supply.Blocks(type) > 0) {
            return fmt::format("nothing destroys {}", EnumName(type));
        }
    } else if (goal.destroyAllType == DestroyAllType::Element && goal.elementType != ElementType::Water &&
               goal.elementType != ElementType::None) {
        // Any element out of reach spoils a goal to clear them all: 5 placed with 3 hittable
        // leaves 2, reported as 2 of the level's 5.
        const int left = supply.Elements(goal.elementType) - supply.ElementsThatCanBeHit(goal.elementType);
        if (left > 0) {
            return fmt::format("{} of the level's {} {} never hold a tile that could clear them", left,
                               supply.Elements(goal.elementType), EnumName(goal.elementType));
        }
    }
    return {};
}

} // namespace

// Expects a level that passed ValidateLevel, since cells and goals are used without null checks.
void WarnGoalsBeyondSupply(const Level& level, const CellReach& reach, std::vector<std::string>& warnings) {
    const Supply supply{level, reach};
    for (std::size_t i = 0; i < level.goals.size(); ++i) {
        const Goal* goal = level.goals[i].get();
        std::string why;
        if (const auto* element = dynamic_cast<const CollectElementGoal*>(goal)) {
            // An amount of 0 is met from the start, so it never counts as a shortfall, even for a
            // kind the level lacks.
            why = element->amount > 0 ? ElementShortfall(supply, element->elementType, element->amount) : "";
        } else if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
            why = block->amount > 0 ? BlockShortfall(supply, block->specialBlockType, block->amount) : "";
        } else if (const auto* collectable = dynamic_cast<const CollectCollectableGoal*>(goal)) {
            why = collectable->amount > 0
                      ? CollectableShortfall(supply, collectable->collectableType, collectable->amount)
                      : "";
        } else if (const auto* destroyAll = dynamic_cast<const DestroyAllGoal*>(goal)) {
            why = DestroyAllShortfall(supply, *destroyAll);
        }
        // Score and candy goals match none of the branches above, so their reason stays empty and
        // they pass without a warning.
        if (!why.empty()) {
            warnings.push_back(fmt::format("goals[{}] ({}) can never be met: {}", i, goal->ToString(), why));
        }
    }
}

} // namespace Lumora::Game::Common
