#include "app/scenario/headless_services.h"

#include "game/common/vocabulary/enum_names.h"

namespace Lumora::App {

void HeadlessSceneServices::ShowComplimentText(Game::UI::ComplimentType type) {
    if (report) {
        report({{"kind", "compliment"}, {"type", Game::Common::EnumName(type)}});
    }
}

void HeadlessSceneServices::OpenPopup(std::string_view path) {
    if (report) {
        report({{"kind", "popup"}, {"path", std::string(path)}, {"open", true}});
    }
}

nlohmann::json HeadlessHud::ToJson() const {
    return {{"limit", limitText}, {"score", scoreText}, {"progress", progress}};
}

} // namespace Lumora::App
