/*
 * Builds the English text of each goal class and turns a destroy-all goal's settings into one
 * type-and-number pair. The game state and the sprite binder both read that pair, so neither has
 * to choose between the goal's two kind fields itself.
 */
#include "game/common/state/goals.h"

#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

namespace Lumora::Game::Common {

std::string ReachScoreGoal::ToString() const {
    return fmt::format("Reach {} points", score);
}

std::string CollectCandyGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, EnumName(candyType));
}

std::string CollectElementGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, EnumName(elementType));
}

std::string CollectSpecialBlockGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, EnumName(specialBlockType));
}

std::string CollectCollectableGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, EnumName(collectableType));
}

std::string DestroyAllGoal::ToString() const {
    // Stays empty for `DestroyAllType::None`, which leaves nothing after the comma in the text.
    std::string kind;
    if (destroyAllType == DestroyAllType::Element) {
        kind = EnumName(elementType);
    } else if (destroyAllType == DestroyAllType::SpecialBlock) {
        kind = EnumName(specialBlockType);
    }
    return fmt::format("Destroy all {}, {} ", EnumName(destroyAllType), kind);
}

// The kind travels as an int because the two enumerations share one return type; the first member
// tells the reader which one to cast it back to.
std::optional<std::pair<DestroyAllType, int>> DestroyAllGoal::GetTypeToDestroy() const {
    switch (destroyAllType) {
    case DestroyAllType::Element:
        return std::pair{DestroyAllType::Element, static_cast<int>(elementType)};
    case DestroyAllType::SpecialBlock:
        return std::pair{DestroyAllType::SpecialBlock, static_cast<int>(specialBlockType)};
    case DestroyAllType::None:
        break;
    }
    return std::nullopt;
}

} // namespace Lumora::Game::Common
