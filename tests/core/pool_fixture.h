#pragma once

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace Lumora::Core::Testing {

// Counts the hooks of the copy it sits on, so tests see what taking and giving back did.
class HookCounter : public Engine::Component {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

inline Engine::ObjectTemplate CountingTemplate(std::string name) {
    return Engine::ObjectTemplate{
        std::move(name), [](Engine::GameObject& object) { object.AddComponent<HookCounter>(); }, false};
}

// A runtime with one scene; pools are configured before their object first wakes, as a scene would.
class PoolTest : public ::testing::Test {
protected:
    template <typename Pool>
    Pool& MakePool(const std::function<void(Pool&)>& configure, const char* name = "Pool") {
        Engine::GameObject& object = scene.CreateObject(name);
        object.SetActive(false);
        Pool& pool = object.AddComponent<Pool>();
        configure(pool);
        object.SetActive(true);
        return pool;
    }

    ObjectPool& MakePlainPool(int initialSize, const char* name = "Pool") {
        return MakePool<ObjectPool>(
            [initialSize](ObjectPool& pool) {
                pool.objectTemplate = CountingTemplate("Copy");
                pool.initialSize = initialSize;
            },
            name);
    }

    // Two templates ("First" for layers 0 and 1, "Second" for layer 2).
    LayeredObjectPool& MakeLayeredPool(int initialSize) {
        return MakePool<LayeredObjectPool>([initialSize](LayeredObjectPool& pool) {
            pool.layerTemplates = {CountingTemplate("First"), CountingTemplate("Second")};
            pool.initialSize = initialSize;
        });
    }

    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
};

} // namespace Lumora::Core::Testing
