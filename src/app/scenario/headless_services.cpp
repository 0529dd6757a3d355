#include "app/scenario/headless_services.h"

#include "game/common/enum_names.h"

namespace Lumora::App {

void HeadlessSceneServices::ShowComplimentText(Game::UI::ComplimentType type) {
    if (report) {
        static constexpr const char* names[] = {"Good", "Super", "Yummy"};
        const auto index = static_cast<std::size_t>(type);
        report({{"kind", "compliment"}, {"type", index < 3 ? names[index] : "Good"}});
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
