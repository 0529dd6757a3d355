/*
 * Shows a praise word by loading an object from the asset catalog and keeping it until another
 * word replaces it or this component is disabled or destroyed. SetComplimentType picks the entry
 * and starts the load; OnLoaded takes the result later, puts it under this object and plays the
 * sound. ReleaseLoaded gives a shown word back, and the templates at the end build the objects
 * behind the default entries.
 */
#include "game/ui/async_compliment_text.h"

#include "core/sound_manager.h"
#include "engine/asset_catalog.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object_template.h"
#include "engine/rect_transform.h"

namespace Lumora::Game::UI {

void AsyncComplimentText::SetComplimentType(ComplimentType type) {
    const std::string* entry = nullptr;
    switch (type) {
    case ComplimentType::Good:
        entry = &good;
        break;
    case ComplimentType::Super:
        entry = &super;
        break;
    case ComplimentType::Yummy:
        entry = &yummy;
        break;
    }
    // A value outside the three cases leaves the pointer null, so nothing is loaded and the word
    // shown stays.
    if (entry == nullptr) {
        return;
    }
    Engine::AssetOperation operation = Engine::AssetCatalog::Current().InstantiateAsync(*entry, gameObject());
    operation.OnCompleted([this](Engine::GameObject* created) { OnLoaded(created); });
}

void AsyncComplimentText::OnLoaded(Engine::GameObject* created) {
    if (created == nullptr) {
        return;
    }
    // A word that arrives after its copy went back to the pool is not shown.
    if (!isActiveAndEnabled()) {
        Engine::AssetCatalog::Current().Release(created);
        return;
    }
    // The earlier word stays up until its successor is here. It must go back before the pointer is
    // overwritten, or nothing could release it any more.
    ReleaseLoaded();
    loadedObject = created;
    created->transform().SetParent(&transform(), true);
    // Not yet: sizing the image to its picture's own size waits for picture sizes from the window's
    // picture loader; the word's object comes with the size of its picture.
    Core::SoundManager::Instance().Play(ComplimentSound);
}

void AsyncComplimentText::ReleaseLoaded() {
    if (loadedObject != nullptr) {
        Engine::AssetCatalog::Current().Release(loadedObject);
        // Cleared so that a disable followed by a destroy releases the word once.
        loadedObject = nullptr;
    }
}

void AsyncComplimentText::OnDisable() {
    ReleaseLoaded();
}

void AsyncComplimentText::OnDestroy() {
    ReleaseLoaded();
}

namespace {
Engine::ObjectTemplate WordTemplate(const char* name, const char* picture) {
    // The lambda keeps the two pointers, not copies of the text, so callers must pass strings that
    // outlive the template, such as literals.
    return Engine::ObjectTemplate{
        name, [name, picture](Engine::GameObject& object) {
            object.name = name;
            object.AddComponent<Engine::RectTransform>().SetSizeDelta({600.0f, 200.0f});
            auto& image = object.AddComponent<Engine::Image>();
            image.sprite = picture;
            image.raycastTarget = false;
        }};
}
} // namespace

void RegisterComplimentTemplates(Engine::AssetCatalog& catalog) {
    catalog.Register(AsyncComplimentText::GoodEntry, WordTemplate("Good", "compliment_good"));
    catalog.Register(AsyncComplimentText::SuperEntry, WordTemplate("Super", "compliment_super"));
    catalog.Register(AsyncComplimentText::YummyEntry, WordTemplate("Yummy", "compliment_yummy"));
}

void AddComplimentTextBehaviour(Engine::GameObject& object) {
    object.AddComponent<AsyncComplimentText>();
}

} // namespace Lumora::Game::UI
