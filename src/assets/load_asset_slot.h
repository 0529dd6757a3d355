#pragma once

#include "engine/asset_catalog.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/run_static.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Assets {

// Stands in for a template's picture: whenever its object becomes active the slot creates the real
// visual from the asset catalog, as a child of its object, and gives it back when the object is
// deactivated. Work that needs the visual is handed over with RunAfterLoading.
//
// States: empty; loading (counted in assetsYetToLoad); loading but cancelled (not counted, the result
// is released on arrival); loaded; loaded with a release pending. A load is counted once when it is
// started or restarted and uncounted once when it finishes or is cancelled, so the counter is the
// number of loads whose results will be kept.
class LoadAssetSlot : public Engine::Component {
public:
    using Action = std::function<void(Engine::GameObject&)>;

    // Per run (see Engine::RunValue): a fresh run starts at 0.
    struct AssetsYetToLoadSlot {
        static constexpr const char* Name = "LoadAssetSlot::assetsYetToLoad";
        int value = 0;
    };
    static inline Engine::RunValue<AssetsYetToLoadSlot> assetsYetToLoad;

    float timeUntilAssetIsReleasedOnRequest = 1.0f;
    std::string objToLoad; // catalog entry id; empty: the slot does nothing
    bool wasInitialized = false;
    Engine::GameObject* obj = nullptr;
    bool canReleaseAsset = false;
    bool cancelLoading = false;
    Engine::AssetOperation operation;
    std::unique_ptr<std::vector<Action>> toRunAfterLoading;

    static int GetAmountOfAssetsYetToLoad() { return assetsYetToLoad; }

    void InstantiateAsset();
    // At once on the loaded visual, else queued (in order) until the load finishes.
    void RunAfterLoading(Action action);
    // The visual, or nullptr (also when someone else destroyed it behind the slot's back).
    Engine::GameObject* GetLoadedObject() const;
    void ReleaseAsset();
    // Marks a release as pending and performs it after timeUntilAssetIsReleasedOnRequest seconds unless
    // InstantiateAsset cleared the mark meanwhile. Safe to run on another component (a pool): it does
    // nothing once this slot's object is gone.
    Engine::Routine ReleaseAssetWhenPossible();
    void CancelLoading();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleResult();
    bool Holds() const;
    void DropLostVisual();

    Engine::ObjectRef objRef_; // tells whether `obj` still exists
};

} // namespace Lumora::Assets
