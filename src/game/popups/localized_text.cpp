/*
 * Keeps a Text filled with the string of a key, rewriting it when the key, the arguments or the
 * selected locale change; the locale subscription lasts from Awake to OnDestroy.
 */
#include "game/popups/localized_text.h"

#include "engine/game_object.h"
#include "engine/localization.h"
#include "engine/text.h"

namespace Lumora::Game::Popups {

void LocalizedText::Awake() {
    if (text == nullptr) {
        text = gameObject().GetComponent<Engine::Text>();
    }
    localeChanged_ =
        Engine::Localization::Current().SelectedLocaleChanged.Subscribe([this] { RefreshString(); });
    // Tells OnDestroy that there is a subscription to remove.
    listening_ = true;
}

void LocalizedText::Start() {
    RefreshString();
}

void LocalizedText::OnDestroy() {
    if (listening_) {
        Engine::Localization::Current().SelectedLocaleChanged.Unsubscribe(localeChanged_);
        listening_ = false;
    }
}

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    RefreshString();
}

void LocalizedText::SetArguments(std::vector<std::string> newArguments) {
    arguments = std::move(newArguments);
    RefreshString();
}

void LocalizedText::RefreshString() {
    // Without a target or a key the current text stays as it is.
    if (text == nullptr || key.empty()) {
        return;
    }
    text->localizationKey = key;
    text->text = Engine::Localization::Current().GetString(key, arguments);
}

} // namespace Lumora::Game::Popups
