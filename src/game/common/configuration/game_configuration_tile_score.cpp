#include "game/common/configuration/game_configuration.h"
#include "game/common/tiles/tile.h"

namespace Lumora::Game::Common {

// Special candies are asked first: a striped or wrapped candy is a candy too, but scores as special.
int GameConfiguration::GetTileScore(const Tile& tile) const {
    if (tile.IsSpecialCandy()) {
        return GetTileScore(TileScoreType::SpecialCandy);
    }
    if (tile.IsSpecialBlock()) {
        return GetTileScore(TileScoreType::SpecialBlock);
    }
    if (tile.IsCollectable()) {
        return GetTileScore(TileScoreType::Collectable);
    }
    if (tile.IsCandy()) {
        return GetTileScore(TileScoreType::NormalCandy);
    }
    return defaultTileScore;
}

} // namespace Lumora::Game::Common
