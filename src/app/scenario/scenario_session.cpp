/*
 * Executes protocol commands one at a time against settings that last for the whole run and at
 * most one game, which a load or restore replaces. Execute picks the handler by name, turns
 * exceptions into "ok": false answers and then adds the state, which takes the gathered events
 * with it. Load reads and checks its documents first, then Unload drops the old game and BuildGame
 * puts up the new one. Log lines and game events meet in feed_, which appends to events_, so
 * DrainLog is called where their relative order matters.
 */
#include "app/scenario/scenario_session.h"

#include "app/scenario/command_numbers.h"
#include "app/scenario/in_process_host.h"
#include "app/scenario/load_command.h"
#include "assets/load_asset_slot.h"
#include "core/base_scene.h"
#include "core/pooled_layered_object.h"
#include "core/sound_manager.h"
#include "engine/file_key_value_store.h"
#include "engine/json_limits.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level_reader.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/manager_setup.h"
#include "game/scenes/snapshot/snapshot.h"

#include <cmath>
#include <filesystem>

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

// The log capture is made first, with its echo to stderr silenced, so what the store says while
// opening is held until DrainLog. No game exists yet, so those lines are then printed.
ScenarioSession::ScenarioSession(const std::string& dataDirectory)
    : log_(std::make_unique<Engine::LogCapture>(Engine::LogLevel::Info, Engine::StderrEcho::Silence)) {
    if (dataDirectory.empty()) {
        settings_ = std::make_shared<Engine::MemoryKeyValueStore>();
    } else {
        try {
            std::filesystem::create_directories(dataDirectory);
            settings_ = std::make_shared<Engine::FileKeyValueStore>(Engine::SettingsFileIn(dataDirectory));
        } catch (...) {
            // The destructor does not run when a constructor throws, so the lines must be drained
            // here or they would be lost.
            DrainLog(); // what the store said before it gave up
            throw;
        }
    }
    DrainLog();
}

// Shared by games being built and by SeedBeforeAnyGame. Setting seeded_ here keeps a later
// "settings" command from starting another manager merely to fill in defaults.
void ScenarioSession::StartManager(Engine::Runtime& runtime, const std::optional<std::string>& configText) {
    Game::Scenes::StartPuzzleMatchManager(runtime.sceneManager(), configText);
    seeded_ = true;
}

void ScenarioSession::SeedBeforeAnyGame() {
    // The settings are asked for before any level has loaded: the game starts as it would with the
    // built-in configuration, its manager in a runtime of its own for the moment.
    Engine::Runtime runtime(settings_);
    // The runtime ends with this function; what stays is what the manager wrote to settings_,
    // which the two share.
    StartManager(runtime, std::nullopt);
}

ScenarioSession::~ScenarioSession() {
    // Unload comes first, while feed_ and log_ still exist. With game_ gone, the drain after it
    // prints what the teardown logged instead of queueing events that no answer would carry.
    Unload();
    DrainLog();
}

// Takes the session back to having no game, and does no harm when there is none. The feed and the
// scene subscription are released while the runtime they hang on still lives, and the game goes
// before the host its bridge calls. Clearing lastGameState_ keeps one level's board out of the
// next level's answers. Settings, seeded_ and fastForward_ survive, and events_ is left to the
// caller.
void ScenarioSession::Unload() {
    if (game_) {
        feed_.Detach();
        game_->runtime().sceneManager().activeSceneChanged.Unsubscribe(sceneChanged_);
    }
    game_.reset();
    host_.reset();
    loaded_ = false;
    lastGameState_ = Json::object();
}

// Handlers return an object with their own fields, possibly empty, and signal failure by throwing.
// "ok" is added after the handler returns, so a throw replaces the whole answer and no partial
// result leaks out. The commands that need a game are checked against loaded_ here, which is why
// their handlers can use game_ without testing it.
Json ScenarioSession::Execute(const Json& command) {
    Json answer;
    try {
        if (!command.is_object()) {
            throw CommandError("a command must be a JSON object");
        }
        const auto cmd = command.find("cmd");
        if (cmd == command.end() || !cmd->is_string()) {
            throw CommandError("a command needs \"cmd\" naming what to do");
        }
        const std::string name = cmd->get<std::string>();
        if (name == "load") {
            answer = Load(command);
        } else if (name == "restore") {
            answer = Restore(command);
        } else if (name == "snapshot") {
            if (!loaded_) {
                throw CommandError("no level is loaded");
            }
            answer = Snapshot(command);
        } else if (name == "settings") {
            answer = Settings(command);
        } else if (name == "set") {
            answer = Set(command);
        } else if (name == "state") {
            if (!loaded_) {
                throw CommandError("no level is loaded");
            }
            answer = Json::object();
        } else if (name == "start" || name == "drag" || name == "tap" || name == "advance" ||
                   name == "settle" || name == "press") {
            if (!loaded_) {
                throw CommandError("no level is loaded");
            }
            if (name == "start") {
                answer = Start(command);
            } else if (name == "drag") {
                answer = Drag(command);
            } else if (name == "tap") {
                answer = Tap(command);
            } else if (name == "advance") {
                answer = Advance(command);
            } else if (name == "press") {
                answer = Press(command);
            } else {
                answer = Settle(command);
            }
        } else {
            throw CommandError("unknown command " + Engine::QuoteForMessage(name));
        }
        answer["ok"] = true;
    } catch (const CommandError& error) {
        answer = {{"ok", false}, {"error", error.what()}};
    } catch (const Common::DocumentError& error) {
        answer = {{"ok", false}, {"error", error.what()}};
    } catch (const Game::Scenes::SnapshotRefused& error) {
        // A refusal also names its reason in a fixed word, so a client can tell the cases apart
        // without reading the message.
        answer = {{"ok", false}, {"error", error.what()}, {"refused", RefusalName(error.reason())}};
    } catch (const Game::Scenes::InvalidSnapshot& error) {
        answer = {{"ok", false}, {"error", error.what()}};
    } catch (const std::exception& error) {
        // Kept last as the catch for everything else derived from std::exception; the prefix sets
        // such failures apart from refused commands.
        answer = {{"ok", false}, {"error", std::string("command failed: ") + error.what()}};
    }
    // Done after success and failure alike: a failed drag still reports the state and takes the
    // waiting events, while a load that fails after the old game went has no state to add.
    if (loaded_) {
        answer["state"] = State();
    } else {
        DrainLog();
        events_ = Json::array();
    }
    return answer;
}

// Serves lines that never reach Execute. State empties events_, so events waiting at this point go
// out with the refusal and are not repeated in the next answer.
Json ScenarioSession::Refuse(const std::string& error) {
    Json answer = {{"ok", false}, {"error", error}};
    if (loaded_) {
        answer["state"] = State();
    }
    return answer;
}

std::optional<std::uint64_t> ScenarioSession::BoardHash() const {
    if (!game_ || !game_->HasBoard()) {
        return std::nullopt;
    }
    return game_->StateHash();
}

Engine::Runtime* ScenarioSession::GameRun() const {
    return game_ ? &game_->runtime() : nullptr;
}

std::vector<std::pair<std::string, std::int32_t>> ScenarioSession::StoredSettings() const {
    return settings_->All();
}

void ScenarioSession::Report(Json event) {
    feed_.Report(std::move(event));
}

// Moves captured log lines to where they can be seen. The choice hangs on game_, not loaded_, so
// lines logged while a game is being built already go to the feed.
void ScenarioSession::DrainLog() {
    for (const Engine::LogLine& line : log_->Take()) {
        // Until a level is loaded no answer carries events: the line is printed like any other.
        if (game_) {
            feed_.ReportLog(line);
        } else {
            Engine::Log::WriteToStderr(line.level, line.text);
        }
    }
}

// ---- load ----

Json ScenarioSession::Load(const Json& command) {
    // Read the documents before anything is torn down, so that a bad level leaves no half state.
    const LoadCommand load = ReadLoadCommand(command);
    // Holds the inline document unless a built-in path was given, in which case the loaded
    // resource replaces it below.
    std::string levelText = load.levelText;
    if (!load.builtInPath.empty()) {
        const auto text = Engine::Resources::LoadText(load.builtInPath);
        if (!text) {
            throw CommandError("no built-in level " + Engine::QuoteForMessage(load.builtInPath));
        }
        levelText = *text;
    }
    // Refuse an unplayable level and a host that cannot answer before the previous game goes.
    (void)Common::ReadLevel(levelText);
    std::unique_ptr<InProcessHost> host;
    if (load.host) {
        // What the log says about a call goes right after it.
        host = std::make_unique<InProcessHost>(*load.host, levelText, [this](Json event) {
            DrainLog();
            Report(std::move(event));
        });
    }

    // From here the previous game is gone; a throw above this point leaves it playing, and its
    // state still goes into the error answer. Events not yet reported are dropped with it, so the
    // first answer starts with the new game's own.
    Unload();
    events_ = Json::array();
    BuildGame(load, levelText, std::move(host));
    DrainLog();
    return Json::object();
}

// Expects Unload to have run. The order matters: the game exists first, its manager seeds the
// settings, the watchers attach, the bridge is chosen, and the game scene starts last because it
// asks the bridge for its level.
void ScenarioSession::BuildGame(const LoadCommand& load, const std::string& levelText,
                                std::unique_ptr<InProcessHost> host) {
    Game::Scenes::BoardRunSetup setup;
    setup.settings = settings_;
    setup.seed = load.seed;
    setup.screenWidth = load.screenWidth;
    setup.screenHeight = load.screenHeight;
    setup.audio = feed_.ReportingAudio();
    setup.fastForward = fastForward_;
    game_ = Game::Scenes::BoardSession::WithGameScene(std::move(setup));
    // The manager reads the configuration this game is played with, as the board does.
    StartManager(game_->runtime(), load.configText);
    // Attached before the scene starts, so that events raised during the start reach the answer to
    // this load.
    WatchGame();

    if (host) {
        // As the game starts under a host: the loading scene's first read of the bridge builds it, then
        // the game scene's start asks it whether the QA menu is allowed and for the level.
        host_ = std::move(host);
        // The channel captures a plain pointer, valid because host_ now owns the host and Unload
        // destroys the game before it.
        Game::Invokers::UseHostChannel([host = host_.get()] { return host->OpenChannel(); });
        (void)Common::GameSceneInvoker::lastInstance();
        try {
            game_->StartGameScene(load.configText);
        } catch (const Common::DocumentError& error) {
            DrainLog();
            // WatchGame has already set loaded_, so the half-started game must be unloaded or the
            // error answer would try to describe it. The previous game cannot come back at this
            // stage.
            Unload();
            throw CommandError(std::string("the host's level cannot be played: ") + error.what());
        }
        return;
    }
    // A built-in level read by path: the board reads it as the standalone bridge's level, so its number
    // comes from the path; any other document is played as given.
    if (!load.builtInPath.empty()) {
        Game::Invokers::PlayStandalone(Common::Level::GetLevelIdFromPath(load.builtInPath));
    } else {
        // The number comes from the document itself, and the text is handed along since there is
        // no path to read it from.
        Game::Invokers::PlayStandalone(Common::ReadLevel(levelText).id, levelText);
    }
    game_->StartGameScene(load.configText);
}

void ScenarioSession::WatchGame() {
    feed_.Attach(*game_);
    // Draining after each frame keeps log lines beside the events of the frame that wrote them; a
    // single drain after a long advance would put them all at the end.
    game_->SetAfterFrame([this] { DrainLog(); });
    // The last look at the board before the game scene goes.
    sceneChanged_ = game_->runtime().sceneManager().activeSceneChanged.Subscribe([this](Engine::Scene&) {
        // A scene change with no board to look at, such as one before the game scene holds its
        // board, leaves the kept state alone.
        if (game_->HasBoard()) {
            lastGameState_ = GameState();
        }
    });

    loaded_ = true;
}

// ---- settings ----

Json ScenarioSession::Settings(const Json&) {
    // Seeds at most once per run, and not at all if a game has started its manager. StoredSettings
    // skips this step and so can show fewer keys.
    if (!seeded_) {
        SeedBeforeAnyGame();
    }
    Json values = Json::object();
    for (const auto& [key, value] : settings_->All()) {
        values[key] = value;
    }
    return {{"settings", values}};
}

// Key, value and range are all checked before the store is touched, so a refused command changes
// nothing. It does not seed the defaults: a value set before the first game is in the store when
// the manager later fills in what is lacking.
Json ScenarioSession::Set(const Json& command) {
    const auto key = command.find("key");
    if (key == command.end() || !key->is_string()) {
        throw CommandError("set needs \"key\", a string");
    }
    const auto value = command.find("value");
    if (value == command.end()) {
        throw CommandError("set needs \"value\", a whole number");
    }
    // The bounds given are those of std::int32_t, so the cast loses nothing: 2147483647 fits,
    // 2147483648 lies outside.
    const auto number = static_cast<std::int32_t>(ReadInteger(*value, "\"value\"", INT32_MIN, INT32_MAX));
    const std::string name = key->get<std::string>();
    if (const auto problem = Engine::KeyValueStore::KeyProblem(name)) {
        throw CommandError(*problem);
    }
    settings_->SetInt(name, number);
    // The write has already taken effect in memory by now, so this "ok": false answer reports a
    // failed save, not an unchanged setting.
    if (const auto error = settings_->LastWriteError()) {
        throw CommandError(Engine::QuoteForMessage(name) +
                           " is not saved (it holds for this run only): " + *error);
    }
    return Json::object();
}

} // namespace Lumora::App
