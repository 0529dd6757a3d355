#include "assets/atlas_loader.h"

#include "engine/game_object.h"
#include "engine/object_ref.h"

#include <utility>

namespace Lumora::Assets {

using Engine::AssetCatalog;
using Engine::AtlasHandle;

void AtlasLoader::RequestAtlas(std::string_view /*name*/, AssetCatalog::AtlasCallback callback) {
    if (atlas != nullptr) {
        if (callback) {
            callback(atlas);
        }
        return;
    }
    if (!atlasToLoad.IsSet()) {
        return;
    }
    // Requests during a load share it: a second load would overwrite `atlas` and leak the first.
    if (callback) {
        waiting_.push_back(std::move(callback));
    }
    if (operation_.IsValid()) {
        return;
    }
    operation_ = AssetCatalog::Current().LoadAtlasAsync(atlasToLoad.atlasId);
    operation_.OnCompleted([this, self = gameObject().Ref(), started = operation_.id()](AtlasHandle loaded) {
        if (self.Get() != nullptr && operation_.id() == started) {
            OnLoaded(std::move(loaded));
        } else if (loaded != nullptr) {
            AssetCatalog::Current().ReleaseAtlas(loaded);
        }
    });
}

void AtlasLoader::OnLoaded(AtlasHandle loaded) {
    operation_ = {};
    std::vector<AssetCatalog::AtlasCallback> callbacks = std::move(waiting_);
    waiting_.clear();
    if (loaded == nullptr) {
        return; // the catalog has logged why; a later request tries again
    }
    atlas = std::move(loaded);
    for (auto& callback : callbacks) {
        callback(atlas);
    }
}

void AtlasLoader::ReleaseAtlas() {
    // A load still under way is dropped: its atlas goes back to the catalog on arrival.
    operation_ = {};
    waiting_.clear();
    if (atlas != nullptr) {
        AssetCatalog::Current().ReleaseAtlas(atlas);
        atlas = nullptr;
    }
}

void AtlasLoader::OnEnable() {
    subscription_ = AssetCatalog::Current().atlasRequested.Subscribe(
        [this](std::string_view name, const AssetCatalog::AtlasCallback& callback) {
            RequestAtlas(name, callback);
        });
}

void AtlasLoader::OnDisable() {
    AssetCatalog::Current().atlasRequested.Unsubscribe(subscription_);
    subscription_ = {};
    ReleaseAtlas();
}

void AtlasLoader::OnDestroy() {
    ReleaseAtlas();
}

} // namespace Lumora::Assets
