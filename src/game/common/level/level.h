#pragma once

#include "game/common/level/level_tile.h"
#include "game/common/state/goals.h"
#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumora::Game::Common {

// A level as its document gives it. The board keeps it for the whole game and changes it in place:
// the colours chosen for random candies and the layers of hit elements.
class Level {
public:
    std::int32_t id = 0;
    // Empty when the document has none.
    std::string levelName;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Row by row from the top, each row left to right: cell (x, y) is entry x + y * width.
    std::vector<std::unique_ptr<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;
    std::int32_t limit = 0;
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<CandyColor> availableColors;
    std::int32_t score1 = 0;
    std::int32_t score2 = 0;
    std::int32_t score3 = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
    std::int32_t collectableChance = 0;

    // The number after the last "_", else after the last "/", else the whole path; 0 when it is none.
    static int GetLevelIdFromPath(std::string_view path);
    // Reads the built-in level resource named path ("Levels/12"); throws DocumentError when it is
    // missing or cannot be read. The id comes from the path.
    static Level LoadLevelFromPath(std::string_view path);

    int GetStarsFromScore(int score) const;
    std::unordered_map<PowerUpType, bool> GetAvailableBoosters() const;
    int GetElementsInLevel(ElementType elementType) const;
    int GetSpecialBlocksInLevel(SpecialBlockType specialBlockType) const;
};

} // namespace Lumora::Game::Common
