#pragma once

namespace Lumora::Engine {
class AssetCatalog;
}

namespace Lumora::Game::Popups {

// Registers the template of every in-game popup under its resource path ("Popups/WinPopup"). Each
// popup's buttons are objects named for what they do ("Play", "Exit", "Close", "Resume", "Help",
// "Sound", "Music", "Coins", "Buy", "Buy0".., "Confirm", "Collect", "Continue"), found with
// Popup::FindButton. The end popups change to the post-game scene. The QA menu's entries are named for
// their texts ("Win the level").
void RegisterPopupTemplates(Engine::AssetCatalog& catalog);

} // namespace Lumora::Game::Popups
