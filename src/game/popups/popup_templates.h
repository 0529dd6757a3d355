#pragma once

namespace Lumora::Engine {
class AssetCatalog;
}

namespace Lumora::Game::Popups {

// Registers the template of every in-game popup built so far under its resource path. Not yet: the
// goals, settings, exit, out-of-moves, shop, win, lose, award, tap-to-continue and QA popups.
void RegisterPopupTemplates(Engine::AssetCatalog& catalog);

} // namespace Lumora::Game::Popups
