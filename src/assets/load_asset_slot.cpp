#include "assets/load_asset_slot.h"

#include "engine/game_object.h"
#include "engine/object_ref.h"
#include "engine/wait.h"

#include <utility>

namespace Lumora::Assets {

using Engine::AssetCatalog;
using Engine::GameObject;

void LoadAssetSlot::InstantiateAsset() {
    canReleaseAsset = false;
    DropLostVisual();
    if (obj != nullptr || objToLoad.empty()) {
        return;
    }
    if (operation.IsValid()) {
        if (cancelLoading) {
            ++assetsYetToLoad;
            cancelLoading = false;
        }
        HandleResult();
        return;
    }
    cancelLoading = false;
    // Counted once the request stands (it may throw), before its completion can uncount it.
    operation = AssetCatalog::Current().InstantiateAsync(objToLoad, gameObject());
    ++assetsYetToLoad;
    // The slot may be gone, or on another load, by the time this one completes.
    operation.OnCompleted([this, self = gameObject().Ref(), started = operation.id()](GameObject*) {
        if (self.Get() != nullptr && operation.id() == started) {
            HandleResult();
        }
    });
}

void LoadAssetSlot::HandleResult() {
    if (!operation.IsValid() || !operation.IsDone()) {
        return;
    }
    obj = operation.Result();
    objRef_ = Engine::ObjectRef(obj);
    operation = {};
    if (obj != nullptr) {
        obj->tag = gameObject().tag;
    }
    if (cancelLoading) {
        cancelLoading = false;
        // Whatever was queued was meant for the visual being thrown away.
        toRunAfterLoading.reset();
        if (obj != nullptr) {
            AssetCatalog::Current().Release(obj);
            obj = nullptr;
            objRef_ = {};
        }
        return;
    }
    --assetsYetToLoad;
    if (obj == nullptr) {
        // The catalog has logged why. Queued work waits for a later load, as for a slot without entry.
        return;
    }
    // Actions may queue more actions or release the visual; run the list taken as it is now.
    std::unique_ptr<std::vector<Action>> actions = std::move(toRunAfterLoading);
    if (actions != nullptr) {
        GameObject* const loaded = obj;
        for (Action& action : *actions) {
            // An action that released the visual drops the ones queued after it.
            if (!Holds() || obj != loaded) {
                break;
            }
            action(*loaded);
        }
    }
}

bool LoadAssetSlot::Holds() const {
    return obj != nullptr && objRef_.Get() == obj;
}

void LoadAssetSlot::DropLostVisual() {
    if (obj != nullptr && !Holds()) {
        // Destroyed by someone else: the slot is empty again and may load anew.
        obj = nullptr;
        objRef_ = {};
    }
}

GameObject* LoadAssetSlot::GetLoadedObject() const {
    return Holds() ? obj : nullptr;
}

void LoadAssetSlot::RunAfterLoading(Action action) {
    if (!action) {
        return;
    }
    DropLostVisual();
    if (obj != nullptr) {
        action(*obj);
        return;
    }
    if (toRunAfterLoading == nullptr) {
        toRunAfterLoading = std::make_unique<std::vector<Action>>();
    }
    toRunAfterLoading->push_back(std::move(action));
}

void LoadAssetSlot::ReleaseAsset() {
    if (obj != nullptr) {
        if (Holds()) {
            AssetCatalog::Current().Release(obj);
        }
        toRunAfterLoading.reset();
        obj = nullptr;
        objRef_ = {};
    }
    canReleaseAsset = false;
}

Engine::Routine LoadAssetSlot::ReleaseAssetWhenPossible() {
    if (canReleaseAsset) {
        co_return;
    }
    canReleaseAsset = true;
    const Engine::ObjectRef self = gameObject().Ref();
    co_await Engine::WaitSeconds(timeUntilAssetIsReleasedOnRequest);
    if (self.Get() != nullptr && canReleaseAsset) {
        ReleaseAsset();
    }
}

void LoadAssetSlot::CancelLoading() {
    if (operation.IsValid() && !cancelLoading) {
        cancelLoading = true;
        --assetsYetToLoad;
    }
}

void LoadAssetSlot::OnEnable() {
    if (wasInitialized) {
        InstantiateAsset();
    }
}

void LoadAssetSlot::OnDisable() {
    wasInitialized = true;
    ReleaseAsset();
    CancelLoading();
}

void LoadAssetSlot::OnDestroy() {
    ReleaseAsset();
}

} // namespace Lumora::Assets
