/*
 * Moves the first sprite found on the object or its children between two sorting layers by name;
 * an object without a sprite is left as it is, and the sprite's sortingOrder is not touched.
 */
#include "game/common/board/cell_highlight.h"

#include "engine/game_object.h"
#include "engine/sprite.h"
#include "game/common/vocabulary/layer_sorting_names.h"

#include <string>

namespace Lumora::Game::Common {

void CellHighlight::Highlight() {
    if (auto* sprite = gameObject().GetComponentInChildren<Engine::Sprite>(true)) {
        sprite->sortingLayerName = std::string(LayerSortingNames::HIGHLIGHTED);
    }
}

void CellHighlight::Unhighlight() {
    if (auto* sprite = gameObject().GetComponentInChildren<Engine::Sprite>(true)) {
        sprite->sortingLayerName = std::string(LayerSortingNames::DEFAULT);
    }
}

} // namespace Lumora::Game::Common
