/*
 * Holds the fixed list of full type names that documents may refer to and hands it out as a
 * read-only view. The names are plain text, with nothing here that ties them to the C++ types, so
 * renaming a type leaves its entry as it was.
 */
#include "game/common/documents/internal/document_types.h"

#include <array>

namespace Lumora::Game::Common {

namespace {

// The size must match the entries: one too many does not compile, while one too few leaves an
// empty name at the end. The last entry sits in the UI namespace, so a test on the common prefix
// could not replace this list.
constexpr std::array<std::string_view, 40> Names{
    "Lumora.Game.Common.Level",
    "Lumora.Game.Common.LevelTile",
    "Lumora.Game.Common.CandyTile",
    "Lumora.Game.Common.SpecialCandyTile",
    "Lumora.Game.Common.SpecialBlockTile",
    "Lumora.Game.Common.CollectableTile",
    "Lumora.Game.Common.HoleTile",
    "Lumora.Game.Common.Goal",
    "Lumora.Game.Common.ReachScoreGoal",
    "Lumora.Game.Common.CollectCandyGoal",
    "Lumora.Game.Common.CollectElementGoal",
    "Lumora.Game.Common.CollectSpecialBlockGoal",
    "Lumora.Game.Common.CollectCollectableGoal",
    "Lumora.Game.Common.DestroyAllGoal",
    "Lumora.Game.Common.GameConfiguration",
    "Lumora.Game.Common.ScoreOverride",
    "Lumora.Game.Common.TileScore",
    "Lumora.Game.Common.ElementScore",
    "Lumora.Game.Common.ResolutionOverride",
    "Lumora.Game.Common.IapItem",
    "Lumora.Game.Common.DailyBonusItem",
    "Lumora.Game.Common.SpinWheelItem",
    "Lumora.Game.Common.CandyColor",
    "Lumora.Game.Common.CandyType",
    "Lumora.Game.Common.ElementType",
    "Lumora.Game.Common.SpecialBlockType",
    "Lumora.Game.Common.CollectableType",
    "Lumora.Game.Common.SpecialCandyType",
    "Lumora.Game.Common.AwardedSpecialCandyType",
    "Lumora.Game.Common.StripeDirection",
    "Lumora.Game.Common.PowerUpType",
    "Lumora.Game.Common.BoosterType",
    "Lumora.Game.Common.LimitType",
    "Lumora.Game.Common.TileScoreType",
    "Lumora.Game.Common.DestroyAllType",
    "Lumora.Game.Common.HandleStrategy",
    "Lumora.Game.Common.ConsiderMatchMode",
    "Lumora.Game.Common.DailyBonusType",
    "Lumora.Game.Common.CoinIcon",
    "Lumora.Game.UI.ComplimentType",
};

} // namespace

// The view points at a constant with static storage, so callers may keep it for the whole run and
// never free it.
std::span<const std::string_view> GameDocumentTypes() {
    return Names;
}

} // namespace Lumora::Game::Common
