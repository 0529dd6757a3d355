/*
 * Passes on what the game rules ask of a scene: compliments go to the report callback, popups to
 * the popup stack, and the display's values come back as JSON.
 */
#include "app/scenario/headless_services.h"

#include "core/base_scene.h"
#include "core/popup.h"
#include "game/common/vocabulary/enum_names.h"

namespace Lumora::App {

// Without a callback the compliment is dropped, as calling an empty std::function would throw.
void HeadlessSceneServices::ShowComplimentText(Game::UI::ComplimentType type) {
    if (report) {
        report({{"kind", "compliment"}, {"type", Game::Common::EnumName(type)}});
    }
}

void HeadlessSceneServices::OpenPopup(std::string_view path) {
    // Reported when the stack pushes it, once its template has loaded.
    if (popups != nullptr) {
        popups->OpenPopup<Core::Popup>(std::string(path));
    }
}

nlohmann::json HeadlessHud::ToJson() const {
    return {{"limit", limitText}, {"score", scoreText}, {"progress", progress}};
}

} // namespace Lumora::App
