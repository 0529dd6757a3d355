#pragma once

#include "app/scenario/headless_services.h"
#include "engine/event.h"
#include "engine/log_capture.h"
#include "engine/math.h"
#include "game/scenes/board_scene_setup.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Lumora::Engine {
class KeyValueStore;
class Runtime;
class Scene;
} // namespace Lumora::Engine

namespace Lumora::Core {
class RecordingAudioBackend;
}

namespace Lumora::App {

// What a scenario command failed on; its text becomes the answer's "error".
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One run of the scenario protocol: the stored settings of the run and, once a level has loaded, the
// runtime, the scene with the board and the events gathered since the previous answer.
class ScenarioSession {
public:
    explicit ScenarioSession(const std::string& dataDirectory);
    ~ScenarioSession();

    nlohmann::json Execute(const nlohmann::json& command);
    // The answer to a line that is no command at all.
    nlohmann::json Refuse(const std::string& error);

private:
    using Json = nlohmann::json;

    Json Load(const Json& command);
    Json Settings(const Json& command);
    Json Set(const Json& command);
    Json Start(const Json& command);
    Json Drag(const Json& command);
    Json Tap(const Json& command);
    Json Advance(const Json& command);
    Json Settle(const Json& command);

    void Unload();
    void StartManager();
    void RunFrame();
    void DrainLog();
    void Report(Json event);
    Json State();
    Json CellState(int index) const;

    // Cell centre in screen pixels, for feeding the pointer.
    Engine::Vector2 CellToScreen(int x, int y) const;
    void ReadCell(const Json& value, const char* field, int& x, int& y) const;

    std::unique_ptr<Engine::LogCapture> log_;
    // Handed to every run, so the stored settings last the whole session.
    std::shared_ptr<Engine::KeyValueStore> store_;
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Scene* scene_ = nullptr;
    Game::Scenes::BoardSceneObjects objects_;
    HeadlessSceneServices sceneServices_;
    HeadlessHud hud_;
    std::shared_ptr<Core::RecordingAudioBackend> audio_;
    std::vector<Engine::Subscription> subscriptions_;
    Engine::Subscription soundSubscription_;
    Json events_ = Json::array();
    bool loaded_ = false;
    bool gameStarted_ = false;
    bool gameFinished_ = false;
};

} // namespace Lumora::App
