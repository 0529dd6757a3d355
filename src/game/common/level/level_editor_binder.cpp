/*
 * Answers how many layers a kind of block or element has by searching the configured lists in
 * order, and holds the name of the level being edited.
 */
#include "game/common/level/level_editor_binder.h"

#include <utility>

namespace Lumora::Game::Common {

LevelEditorBinder::LevelEditorBinder(std::vector<SpecialBlockConfig> specialBlockConfigs,
                                     std::vector<ElementConfig> elementConfigs)
    : _specialBlockConfigs(std::move(specialBlockConfigs)), _elementConfigs(std::move(elementConfigs)) {}

void LevelEditorBinder::SetName(std::string name) {
    _levelName = std::move(name);
}

// Clears only the name; the layer configurations stay.
void LevelEditorBinder::Reset() {
    _levelName.clear();
}

std::int32_t LevelEditorBinder::GetSpecialBlockLayers(SpecialBlockType specialBlockType) const {
    for (const auto& config : _specialBlockConfigs) {
        if (config.SpecialBlockType == specialBlockType) {
            return config.Layers;
        }
    }
    // Kinds without an entry count as having a single layer, so a default-built binder answers 1
    // for every kind.
    return 1;
}

std::int32_t LevelEditorBinder::GetElementLayers(ElementType elementType) const {
    for (const auto& config : _elementConfigs) {
        if (config.ElementType == elementType) {
            return config.Layers;
        }
    }
    return 1;
}

} // namespace Lumora::Game::Common
