#include "game/popups/popup_templates.h"

#include "engine/asset_catalog.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object_template.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "game/popups/regen_level_popup.h"

namespace Lumora::Game::Popups {

namespace {

void BuildRegenLevelPopup(Engine::GameObject& object) {
    object.name = "RegenLevelPopup";
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = {800.0f, 300.0f};
    object.AddComponent<Engine::Image>().sprite = "popup_background";
    Engine::GameObject& label = object.CreateChild("Text");
    auto& labelRect = label.AddComponent<Engine::RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.sizeDelta = {0.0f, 0.0f};
    auto& text = label.AddComponent<Engine::Text>();
    text.localizationKey = "regen_level_popup_text";
    text.text = "Shuffling";
    text.fontSize = 64;
    object.AddComponent<RegenLevelPopup>().text = &text;
}

} // namespace

void RegisterPopupTemplates(Engine::AssetCatalog& catalog) {
    catalog.Register(RegenLevelPopup::Path, Engine::ObjectTemplate{"RegenLevelPopup", BuildRegenLevelPopup});
}

} // namespace Lumora::Game::Popups
