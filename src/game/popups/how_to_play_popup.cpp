/*
 * Listens to its own onClose from waking until destruction and passes the news to the parent
 * scene, if that offers the popup services.
 */
#include "game/popups/how_to_play_popup.h"

#include "core/base_scene.h"
#include "game/popups/game_scene_popup_services.h"

namespace Lumora::Game::Popups {

void HowToPlayPopup::Awake() {
    Popup::Awake();
    closing_ = onClose.Subscribe([this] { OnClose(); });
}

void HowToPlayPopup::OnDestroy() {
    onClose.Unsubscribe(closing_);
}

void HowToPlayPopup::OnClose() {
    if (auto* scene = dynamic_cast<GameScenePopupServices*>(parentScene)) {
        scene->OnHowToPlayPopupClosed();
    }
}

} // namespace Lumora::Game::Popups
