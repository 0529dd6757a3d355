#pragma once

#include "engine/component.h"
#include "game/common/vocabulary/compliment_type.h"

#include <string>

namespace Lumora::Engine {
class AssetCatalog;
class GameObject;
} // namespace Lumora::Engine

namespace Lumora::Game::UI {

// A praise word after a cascade: loads the word's object from the asset catalog and shows it under
// this object, with the sound "ComplimentText". The game scene takes these objects from the effect
// pool of compliments and places them on the canvas.
class AsyncComplimentText : public Engine::Component {
public:
    static constexpr const char* ComplimentSound = "ComplimentText";
    static constexpr const char* GoodEntry = "Compliments/Good";
    static constexpr const char* SuperEntry = "Compliments/Super";
    static constexpr const char* YummyEntry = "Compliments/Yummy";

    // Entries of the asset catalog, one per ComplimentType.
    std::string good = GoodEntry;
    std::string super = SuperEntry;
    std::string yummy = YummyEntry;
    // The object shown now, or null.
    Engine::GameObject* loadedObject = nullptr;

    // Any value other than Good, Super and Yummy does nothing.
    void SetComplimentType(ComplimentType type);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnLoaded(Engine::GameObject* created);
    void ReleaseLoaded();
};

// Registers the praise words' objects under the entries AsyncComplimentText names.
void RegisterComplimentTemplates(Engine::AssetCatalog& catalog);

// Gives a copy of the compliment pool its praise behaviour (the pools' complimentTextBehaviour).
void AddComplimentTextBehaviour(Engine::GameObject& object);

} // namespace Lumora::Game::UI
