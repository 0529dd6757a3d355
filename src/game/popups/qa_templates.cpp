/*
 * Builds the objects of the QA menu: the on-screen button, the popup with its empty list, and a
 * single entry. Each build function adds components to the object it is handed and links them by
 * pointer or captured reference, so a click goes from Engine::Button to QAButton or QAMenuItem.
 * The popup is registered in the catalog under QAPopup::Path, while the other two templates are
 * returned to the caller.
 */
#include "game/popups/qa_templates.h"

#include "engine/asset_catalog.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "game/popups/qa_button.h"
#include "game/popups/qa_menu_item.h"
#include "game/popups/qa_popup.h"

namespace Lumora::Game::Popups {

namespace {

Engine::Text& AddLabel(Engine::GameObject& parent, const char* text, int fontSize) {
    Engine::GameObject& label = parent.CreateChild("Text");
    auto& rect = label.AddComponent<Engine::RectTransform>();
    // Anchors from 0 to 1 with no size delta stretch the label over its whole parent, whatever
    // size that has.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& shown = label.AddComponent<Engine::Text>();
    shown.text = text;
    shown.fontSize = fontSize;
    return shown;
}

void BuildQAMenuItem(Engine::GameObject& object) {
    object.AddComponent<Engine::RectTransform>().SetSizeDelta({700.0f, 110.0f});
    object.AddComponent<Engine::Image>().sprite = "qa_menu_entry";
    auto& item = object.AddComponent<QAMenuItem>();
    // The label starts empty; QAMenuItem::SetText fills it through this pointer when the menu adds
    // the entry.
    item.text = &AddLabel(object, "", 48);
    object.AddComponent<Engine::Button>().onClick.Subscribe([&item] { item.OnTap(); });
}

void BuildQAPopup(Engine::GameObject& object) {
    // Put together inactive: the menu adds its entries when it wakes, once its links are set.
    object.SetActive(false);
    object.name = "QAPopup";
    object.AddComponent<Engine::RectTransform>().SetSizeDelta({800.0f, 900.0f});
    object.AddComponent<Engine::Image>().sprite = "popup_background";
    Engine::GameObject& list = object.CreateChild("ButtonList");
    auto& listRect = list.AddComponent<Engine::RectTransform>();
    listRect.SetAnchorMin({0.0f, 0.0f});
    listRect.SetAnchorMax({1.0f, 1.0f});
    listRect.SetSizeDelta({0.0f, 0.0f});
    auto& popup = object.AddComponent<QAPopup>();
    popup.button = QAMenuItemTemplate();
    // QAPopup::AddButton returns at once if this list or the template above is missing, so waking
    // the popup before both are set would leave the menu empty.
    popup.buttonList = &list;
    object.SetActive(true);
}

void BuildQAButton(Engine::GameObject& object) {
    object.name = "QAButton";
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({160.0f, 160.0f});
    object.AddComponent<Engine::Image>().sprite = "qa_button";
    AddLabel(object, "QA", 48);
    auto& qa = object.AddComponent<QAButton>();
    object.AddComponent<Engine::Button>().onClick.Subscribe([&qa] { qa.OnPress(); });
}

} // namespace

void RegisterQAPopupTemplate(Engine::AssetCatalog& catalog) {
    catalog.Register(QAPopup::Path, Engine::ObjectTemplate{"QAPopup", BuildQAPopup});
}

Engine::ObjectTemplate QAButtonTemplate() {
    return Engine::ObjectTemplate{"QAButton", BuildQAButton};
}

Engine::ObjectTemplate QAMenuItemTemplate() {
    return Engine::ObjectTemplate{"QAMenuItem", BuildQAMenuItem};
}

} // namespace Lumora::Game::Popups
