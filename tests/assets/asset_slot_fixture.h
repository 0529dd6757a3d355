#pragma once

#include "assets/load_asset_slot.h"
#include "engine/asset_catalog.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <gtest/gtest.h>

namespace Lumora::Assets::Testing {

// A fresh run with one scene, its catalog holding one tile visual and one atlas.
class AssetSlotTest : public ::testing::Test {
protected:
    static constexpr const char* VisualId = "Visuals/BlueCandy";
    static constexpr const char* AtlasId = "Atlases/Tiles";

    AssetSlotTest() {
        catalog.Register(VisualId, Engine::ObjectTemplate{"BlueCandyVisual", [](Engine::GameObject& object) {
                                                              object.AddComponent<Engine::Sprite>().sprite =
                                                                  "candy_blue";
                                                              object.AddComponent<Engine::BoxCollider2D>();
                                                          }});
        catalog.RegisterAtlas(AtlasId, Engine::SpriteAtlas{"Tiles", {"candy_blue"}});
    }

    // An object carrying a slot for the visual, tagged as the board's tiles are.
    LoadAssetSlot& MakeSlot(const char* name = "tile") {
        Engine::GameObject& object = scene.CreateObject(name);
        object.tag = "Tile";
        LoadAssetSlot& slot = object.AddComponent<LoadAssetSlot>();
        slot.objToLoad = VisualId;
        return slot;
    }

    // As a pool does with a fresh copy: activated once on creation, then put away.
    LoadAssetSlot& MakePooledSlot(const char* name = "tile") {
        LoadAssetSlot& slot = MakeSlot(name);
        slot.gameObject().SetActive(false);
        return slot;
    }

    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Game");
    Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
};

} // namespace Lumora::Assets::Testing
