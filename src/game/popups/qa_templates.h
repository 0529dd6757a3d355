#pragma once

#include "engine/object_template.h"

namespace Lumora::Engine {
class AssetCatalog;
}

namespace Lumora::Game::Popups {

// The QA menu's template under its resource path.
void RegisterQAPopupTemplate(Engine::AssetCatalog& catalog);

// The button that shows or hides the menu, which the game scene builds when the bridge allows it.
Engine::ObjectTemplate QAButtonTemplate();

// One entry of the menu: a button with its text.
Engine::ObjectTemplate QAMenuItemTemplate();

} // namespace Lumora::Game::Popups
