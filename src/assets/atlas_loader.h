#pragma once

#include "engine/asset_catalog.h"
#include "engine/component.h"
#include "engine/event.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Assets {

// A reference into the asset catalog typed to sprite atlases, built from the entry's id.
struct AtlasReference {
    std::string atlasId;

    AtlasReference() = default;
    explicit AtlasReference(std::string id) : atlasId(std::move(id)) {}
    bool IsSet() const { return !atlasId.empty(); }
};

// Answers the platform's atlas requests while its object is active, always with its own atlas (the
// requested name is not compared). Requests that arrive while the atlas is loading join that load.
class AtlasLoader : public Engine::Component {
public:
    AtlasReference atlasToLoad;
    Engine::AtlasHandle atlas;

    void RequestAtlas(std::string_view name, Engine::AssetCatalog::AtlasCallback callback);
    bool isLoading() const { return operation_.IsValid(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReleaseAtlas();
    void OnLoaded(Engine::AtlasHandle loaded);

    Engine::AtlasOperation operation_;
    std::vector<Engine::AssetCatalog::AtlasCallback> waiting_;
    Engine::Subscription subscription_;
};

} // namespace Lumora::Assets
