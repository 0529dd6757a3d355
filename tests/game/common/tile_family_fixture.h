#pragma once

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common::Testing {

// A runtime with one scene for tiles that need no board.
class TileFamilyTest : public ::testing::Test {
protected:
    template <typename T> T& MakeTile(const char* name = "Tile") {
        return scene.CreateObject(name).AddComponent<T>();
    }

    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
};

} // namespace Lumora::Game::Common::Testing
