/*
 * Looks up its text on waking, then at start passes it the selected level and the event name.
 */
#include "game/scenes/expose_event_name_and_level.h"

#include "engine/game_object.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/popups/localized_text.h"

namespace Lumora::Game::Scenes {

void ExposeEventNameAndLevel::Awake() {
    if (localizedText == nullptr) {
        localizedText = gameObject().GetComponent<Popups::LocalizedText>();
    }
}

void ExposeEventNameAndLevel::Start() {
    RefreshValues();
}

// Nothing here watches the manager or the event name, so a later change shows only after another
// call.
void ExposeEventNameAndLevel::RefreshValues() {
    const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance.Get();
    level = manager != nullptr ? manager->lastSelectedLevel : 0;
    if (localizedText != nullptr) {
        localizedText->SetArguments({std::to_string(level), localizedEventName.Get()});
    }
}

} // namespace Lumora::Game::Scenes
