#pragma once

#include "engine/component.h"
#include "game/common/board/ihighlightable.h"

namespace Lumora::Game::Common {

// Lets a background cell or an element object be highlighted with the tile on its cell: its first
// sprite moves to the "Highlighted" sorting layer and back.
class CellHighlight : public Engine::Component, public IHighlightable {
public:
    void Highlight() override;
    void Unhighlight() override;
};

} // namespace Lumora::Game::Common
