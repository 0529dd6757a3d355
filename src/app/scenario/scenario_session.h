#pragma once

#include "app/game_event_feed.h"
#include "app/scenario/command_error.h"
#include "engine/event.h"
#include "engine/log_capture.h"
#include "engine/math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Engine {
class KeyValueStore;
class Runtime;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Game::Scenes {
enum class SnapshotRefusal;
}

namespace Lumora::App {

// The protocol's name of a snapshot refusal ("notAtRest", "popupOpen", ...).
const char* RefusalName(Game::Scenes::SnapshotRefusal reason);

struct LoadCommand;
class InProcessHost;

// One run of the scenario protocol: the stored settings of the run and, once a level has loaded, the
// board session with the events gathered since the previous answer.
class ScenarioSession {
public:
    explicit ScenarioSession(const std::string& dataDirectory);
    ~ScenarioSession();

    nlohmann::json Execute(const nlohmann::json& command);
    // The answer to a line that is no command at all.
    nlohmann::json Refuse(const std::string& error);
    // None unless a game scene holds a board.
    std::optional<std::uint64_t> BoardHash() const;
    std::vector<std::pair<std::string, std::int32_t>> StoredSettings() const;
    // Null before a level has loaded.
    Engine::Runtime* GameRun() const;
    // For the games loaded from then on.
    void SetFastForward(bool on) { fastForward_ = on; }

private:
    using Json = nlohmann::json;

    Json Load(const Json& command);
    // Builds the game the command asks for in a fresh run, in place of the previous one.
    // With a host, the bridge is built over it and the level is the one the host gives.
    void BuildGame(const LoadCommand& load, const std::string& levelText,
                   std::unique_ptr<InProcessHost> host);
    // Subscribes the answers' events to the game just built and marks the level loaded.
    void WatchGame();
    // {"cmd":"snapshot"} and {"cmd":"restore","snapshot":{...}}: scenario_snapshot.cpp.
    Json Snapshot(const Json& command);
    Json Restore(const Json& command);
    Json Settings(const Json& command);
    Json Set(const Json& command);
    Json Start(const Json& command);
    Json Drag(const Json& command);
    Json Tap(const Json& command);
    Json Advance(const Json& command);
    Json Settle(const Json& command);
    Json Press(const Json& command);

    void Unload();
    // The game's long-lived manager, which seeds the stored settings a first start lacks from the
    // configuration it reads.
    void StartManager(Engine::Runtime& runtime, const std::optional<std::string>& configText);
    void SeedBeforeAnyGame();
    void DrainLog();
    void Report(Json event);
    Json State();
    // What the state tells of the board, the game and the display while the game scene lives; kept
    // from its last moment once the scene has handed back.
    Json GameState();
    Json CellState(int index) const;
    // Refuses a command that needs the board once the game scene has gone.
    void NeedBoard(const char* what) const;

    void ReadCell(const Json& value, const char* field, int& x, int& y) const;

    std::unique_ptr<Engine::LogCapture> log_;
    std::shared_ptr<Engine::KeyValueStore> settings_;
    std::unique_ptr<Game::Scenes::BoardSession> game_;
    // The host of a "load" with "host"; it outlives the game whose bridge calls it.
    std::unique_ptr<InProcessHost> host_;
    Json events_ = Json::array();
    // Gathers the game's events into events_.
    GameEventFeed feed_{[this](Json event) { events_.push_back(std::move(event)); }};
    Engine::Subscription sceneChanged_;
    // The game's part of the last state, for the answers after the hand-back.
    Json lastGameState_ = Json::object();
    bool loaded_ = false;
    // A manager has seeded the stored settings: the run's first game has started.
    bool seeded_ = false;
    bool fastForward_ = false;
};

} // namespace Lumora::App
