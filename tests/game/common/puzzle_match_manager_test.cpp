/*
 * Checks how the manager starts up and how its single instance lives and ends. On creation a
 * manager reads its configuration, either the registered built-in document or one handed to it,
 * and writes settings that have no stored value yet. Values to be kept must therefore be stored
 * before a manager is created. The first manager becomes the shared instance, and destroyed
 * objects are dealt with when the scene is swept.
 */
#include "engine/file_read.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/documents/document_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace Lumora::Game::Common {
namespace {

class PuzzleMatchManagerTest : public testing::Test {
protected:
    // Must run before any manager is created without a document of its own, since that manager
    // looks for its configuration under this name.
    void SetUp() override {
        Engine::Resources::RegisterBuiltIn(
            "game_configuration",
            Engine::ReadFileBounded(std::string(LUMORA_RESOURCES_DIR) + "/game_configuration.json",
                                    MaxDocumentBytes));
    }

    PuzzleMatchManager& CreateManager() {
        return scene.CreateObject("PuzzleMatchManager").AddComponent<PuzzleMatchManager>();
    }

    // Declared before the scene, so it is constructed first and destroyed last, and the scene's
    // objects live entirely within its lifetime.
    Engine::Runtime runtime;
    Engine::Scene scene{"Test"};
};

TEST_F(PuzzleMatchManagerTest, FirstStartSeedsTheMissingSettings) {
    auto& manager = CreateManager();
    EXPECT_EQ(PuzzleMatchManager::instance, &manager);
    auto& settings = Engine::Settings();
    // The fallback of -1 is a value no seeding writes here, so a key that was left out shows up
    // and is not mistaken for a stored 0.
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), manager.gameConfig.maxLives);
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), manager.gameConfig.initialCoins);
    EXPECT_EQ(settings.GetInt(StoredKeys::SoundEnabled, -1), 1);
    EXPECT_EQ(settings.GetInt(StoredKeys::MusicEnabled, -1), 1);
    EXPECT_GT(manager.gameConfig.initialCoins, 0);
    EXPECT_EQ(manager.lastSelectedLevel, 0);
    EXPECT_FALSE(manager.unlockedNextLevel);
}

// A stored 0 is a real value: a player with no coins or with sound off must not be given the
// defaults again. Music has no stored value and is still seeded with 1, so each key is decided on
// its own.
TEST_F(PuzzleMatchManagerTest, StoredValuesAreKeptEvenWhenZero) {
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::NumCoins, 0);
    settings.SetInt(StoredKeys::SoundEnabled, 0);
    settings.SetInt(StoredKeys::NumLives, 2);
    CreateManager();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 0);
    EXPECT_EQ(settings.GetInt(StoredKeys::SoundEnabled, -1), 0);
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 2);
    EXPECT_EQ(settings.GetInt(StoredKeys::MusicEnabled, -1), 1);
}

// A run that brings its own configuration document starts the manager with it instead of the
// built-in one: the popups read prices from this copy, and it seeds the missing settings.
TEST_F(PuzzleMatchManagerTest, AGivenConfigurationDocumentIsTheOneReadAndSeeded) {
    auto& manager =
        scene.CreateObject("PuzzleMatchManager")
            .AddComponent<PuzzleMatchManager>(std::string(R"({"initialCoins": 4321, "extraMovesCost": 77})"));
    EXPECT_EQ(manager.gameConfig.initialCoins, 4321);
    EXPECT_EQ(manager.gameConfig.extraMovesCost, 77);
    EXPECT_EQ(manager.gameConfig.maxLives, 0) << "a field the document lacks keeps its default";
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumCoins, -1), 4321);
    // Reads 0 and not the fallback of -1, so the key was written even though the default is 0.
    EXPECT_EQ(Engine::Settings().GetInt(StoredKeys::NumLives, -1), 0);
}

TEST_F(PuzzleMatchManagerTest, SecondManagerDestroysItselfAndTheFirstStays) {
    auto& first = CreateManager();
    auto& second = CreateManager();
    EXPECT_EQ(PuzzleMatchManager::instance, &first);
    // The second manager is already marked as destroyed here, before any sweep, but its object can
    // still be asked.
    EXPECT_TRUE(second.gameObject().IsDestroyed());
    EXPECT_FALSE(first.gameObject().IsDestroyed());
    // The sweep removes the second manager, and its end must not clear the instance, which belongs
    // to the first.
    scene.SweepDestroyed();
    EXPECT_EQ(PuzzleMatchManager::instance, &first);
}

TEST_F(PuzzleMatchManagerTest, DestroyedManagerIsForgotten) {
    auto& manager = CreateManager();
    Engine::GameObject::Destroy(&manager.gameObject());
    // Destroy only marks the object; the instance is checked after the sweep has removed it, when
    // no pointer to the dead manager may remain.
    scene.SweepDestroyed();
    EXPECT_EQ(PuzzleMatchManager::instance, nullptr);
}

} // namespace
} // namespace Lumora::Game::Common
