#pragma once

#include "game/common/sprites/sprite_binders.h"
#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumora::Game::Common {

// Layer counts by kind and the name of the level being made, for the tools that make levels.
class LevelEditorBinder {
public:
    LevelEditorBinder() = default;
    LevelEditorBinder(std::vector<SpecialBlockConfig> specialBlockConfigs,
                      std::vector<ElementConfig> elementConfigs);

    const std::string& CurrentEditorLevelName() const { return _levelName; }
    void SetName(std::string name);
    void Reset();

    // The first configured entry of the kind, else 1.
    std::int32_t GetSpecialBlockLayers(SpecialBlockType specialBlockType) const;
    std::int32_t GetElementLayers(ElementType elementType) const;

private:
    std::string _levelName;
    std::vector<SpecialBlockConfig> _specialBlockConfigs;
    std::vector<ElementConfig> _elementConfigs;
};

} // namespace Lumora::Game::Common
