/*
 * Sets up the common ground for bridge tests: one object carries the lives, the coins and the
 * manager, and a factory makes channels to the scripted host. The host answers nothing until a
 * test fills its table, for instance through AnswerTheConstruction. Bridge then reads the current
 * invoker, and the host keeps the calls that result. The factory captures the fixture, so the
 * runtime has to go before the host does.
 */
#pragma once

// A run with the game's manager (and its accounts) and the host bridge chosen over a scripted host, as
// a host application starts the game.

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/invokers/city_builder.h"
#include "game/invokers/host_bridge.h"
#include "game/invokers/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Testing {

class HostBridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInResources();
        runtime = std::make_unique<Engine::Runtime>();
        scene = &runtime->sceneManager().CreateScene("Manager");
        Engine::GameObject& object = scene->CreateObject("PuzzleMatchManager");
        lives = &object.AddComponent<Game::Common::LivesSystem>();
        coins = &object.AddComponent<Game::Common::CoinsSystem>();
        manager = &object.AddComponent<Game::Common::PuzzleMatchManager>();
        Game::Invokers::UseHostChannel([this] { return host.Channel(); });
    }

    // The raw pointers to the scene and its components belong to the runtime's world, so they must
    // not be used after this reset.
    void TearDown() override { runtime.reset(); }

    // The answers a host gives that knows every question of the bridge's construction.
    void AnswerTheConstruction() {
        // Ten entries serve thirteen calls, because the level and both currencies are asked for
        // twice and an entry stays in the table after use.
        host.answers["getLevel"] = IntAnswer(7);
        host.answers["getSoftCurrency"] = IntAnswer(1500);
        host.answers["getHardCurrency"] = IntAnswer(30);
        host.answers["getOutOfMovesPrice"] = IntAnswer(12);
        host.answers["getOutOfMovesCurrency"] = StringAnswer("premium");
        host.answers["getLanguage"] = StringAnswer("de");
        host.answers["getLocalizedEventName"] = StringAnswer("Harvest Fair");
        host.answers["getShovelPowerUpCount"] = IntAnswer(3);
        host.answers["getRakePowerUpCount"] = IntAnswer(4);
        host.answers["getGlovesPowerUpCount"] = IntAnswer(5);
    }

    Game::Invokers::CityBuilder& Bridge() {
        // The cast is to a reference, so a current invoker of another type throws std::bad_cast
        // instead of giving a null.
        return dynamic_cast<Game::Invokers::CityBuilder&>(*Game::Common::GameSceneInvoker::lastInstance());
    }

    // Matches exactly one level, not that level and above, and keeps the order of capture.
    std::vector<std::string> Logged(Engine::LogLevel level) const {
        std::vector<std::string> lines;
        for (const Engine::LogLine& line : log.Lines()) {
            if (line.level == level) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    Engine::LogCapture log{Engine::LogLevel::Info, Engine::StderrEcho::Silence};
    // Declared before the runtime so that it is destroyed after it; channels write to this host
    // even in their destructors.
    ScriptedHost host;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Scene* scene = nullptr;
    Game::Common::LivesSystem* lives = nullptr;
    Game::Common::CoinsSystem* coins = nullptr;
    Game::Common::PuzzleMatchManager* manager = nullptr;
};

} // namespace Lumora::Testing
