#include "app/scenario/scenario_session.h"

#include "app/scenario/command_numbers.h"

#include "core/pooled_layered_object.h"
#include "core/recording_audio_backend.h"
#include "core/sound_manager.h"
#include "engine/file_key_value_store.h"
#include "engine/file_read.h"
#include "engine/input.h"
#include "engine/json_limits.h"
#include "engine/memory_key_value_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "assets/load_asset_slot.h"
#include "game/common/tiles/candy.h"
#include "game/common/documents/document_error.h"
#include "game/common/tiles/collectable.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/level/level_reader.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/game_statics.h"

#include <cmath>
#include <filesystem>

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

namespace {

constexpr std::size_t MaxLevelFileBytes = 4 * 1024 * 1024;

std::string ReadLevelFile(const std::string& path) {
    try {
        return Engine::ReadFileBounded(path, MaxLevelFileBytes);
    } catch (const Engine::FileReadError& error) {
        throw CommandError(std::string("cannot read level file: ") + error.what());
    }
}

} // namespace

ScenarioSession::ScenarioSession(const std::string& dataDirectory)
    : log_(std::make_unique<Engine::LogCapture>(Engine::LogLevel::Info, Engine::StderrEcho::Silence)) {
    if (dataDirectory.empty()) {
        Engine::UseSettings(std::make_shared<Engine::MemoryKeyValueStore>());
    } else {
        try {
            std::filesystem::create_directories(dataDirectory);
            Engine::UseSettings(
                std::make_shared<Engine::FileKeyValueStore>(Engine::SettingsFileIn(dataDirectory)));
        } catch (...) {
            DrainLog(); // what the store said before it gave up
            throw;
        }
    }
    // The game's long-lived manager seeds the stored settings a first start lacks; before any level is
    // loaded it lives in a runtime of its own.
    runtime_ = std::make_unique<Engine::Runtime>();
    StartManager();
    DrainLog();
}

void ScenarioSession::StartManager() {
    Engine::Scene& scene = runtime_->sceneManager().CreateScene("Manager");
    scene.CreateObject("PuzzleMatchManager").AddComponent<Common::PuzzleMatchManager>();
}

ScenarioSession::~ScenarioSession() {
    Unload();
    DrainLog();
}

void ScenarioSession::Unload() {
    for (const auto subscription : subscriptions_) {
        Common::GameBoard::MoveSpentEvent.Unsubscribe(subscription);
        Common::GameBoard::CascadeMatchEvent.Unsubscribe(subscription);
    }
    subscriptions_.clear();
    if (audio_) {
        audio_->soundPlayed.Unsubscribe(soundSubscription_);
    }
    objects_ = {};
    scene_ = nullptr;
    runtime_.reset();
    loaded_ = false;
    gameStarted_ = false;
    gameFinished_ = false;
}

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
        } else if (name == "settings") {
            answer = Settings(command);
        } else if (name == "set") {
            answer = Set(command);
        } else if (name == "state") {
            if (!loaded_) {
                throw CommandError("no level is loaded");
            }
            answer = Json::object();
        } else if (name == "start" || name == "drag" || name == "tap" || name == "advance" || name == "settle") {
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
    } catch (const std::exception& error) {
        answer = {{"ok", false}, {"error", std::string("command failed: ") + error.what()}};
    }
    if (loaded_) {
        answer["state"] = State();
    } else {
        DrainLog();
        events_ = Json::array();
    }
    return answer;
}

Json ScenarioSession::Refuse(const std::string& error) {
    Json answer = {{"ok", false}, {"error", error}};
    if (loaded_) {
        answer["state"] = State();
    }
    return answer;
}

void ScenarioSession::Report(Json event) {
    Json stamped = {{"t", runtime_ ? runtime_->clock().Time() : 0.0}};
    stamped.update(event);
    events_.push_back(std::move(stamped));
}

void ScenarioSession::DrainLog() {
    for (const Engine::LogLine& line : log_->Take()) {
        // Until a level is loaded no answer carries events: the line is printed like any other.
        if (loaded_) {
            Report({{"kind", "log"}, {"level", std::string(Engine::LogLevelName(line.level))}, {"text", line.text}});
        } else {
            Engine::Log::WriteToStderr(line.level, line.text);
        }
    }
}

void ScenarioSession::RunFrame() {
    runtime_->RunFrame();
    DrainLog();
}

// ---- load ----

Json ScenarioSession::Load(const Json& command) {
    // Read the documents before anything is torn down, so that a bad level leaves no half state.
    std::string levelText;
    const auto levelField = command.find("level");
    if (levelField == command.end()) {
        throw CommandError("load needs \"level\": a level object, \"Levels/N\" or a file path");
    }
    std::string builtInPath;
    if (levelField->is_object()) {
        levelText = levelField->dump();
    } else if (levelField->is_string()) {
        const std::string value = levelField->get<std::string>();
        if (value.rfind("Levels/", 0) == 0) {
            builtInPath = value;
        } else {
            levelText = ReadLevelFile(value);
        }
    } else {
        throw CommandError("\"level\" must be a level object, \"Levels/N\" or a file path");
    }
    std::optional<std::string> configText;
    if (const auto config = command.find("config"); config != command.end()) {
        if (!config->is_object()) {
            throw CommandError("\"config\" must be a configuration object");
        }
        configText = config->dump();
        (void)Common::ReadGameConfiguration(*configText);
    }
    std::uint64_t seed = Engine::Random::DefaultGameSeed;
    if (const auto seedField = command.find("seed"); seedField != command.end()) {
        seed = ReadUnsigned(*seedField, "\"seed\"", 0, UINT64_MAX);
    }
    int screenWidth = 1080;
    int screenHeight = 1920;
    if (const auto screen = command.find("screen"); screen != command.end()) {
        if (!screen->is_array() || screen->size() != 2) {
            throw CommandError("\"screen\" must be [width, height]");
        }
        screenWidth = static_cast<int>(ReadInteger((*screen)[0], "\"screen\" width", 1, 16384));
        screenHeight = static_cast<int>(ReadInteger((*screen)[1], "\"screen\" height", 1, 16384));
    }
    if (command.contains("host")) {
        throw CommandError("\"host\" is not supported yet: this build plays with the standalone bridge only");
    }
    if (!builtInPath.empty()) {
        const auto text = Engine::Resources::LoadText(builtInPath);
        if (!text) {
            throw CommandError("no built-in level " + Engine::QuoteForMessage(builtInPath));
        }
        levelText = *text;
    }
    // Refuse an unplayable level before the previous game goes.
    (void)Common::ReadLevel(levelText);

    Unload();
    events_ = Json::array();
    Game::Scenes::ResetGameStatics();
    Engine::Random::SeedGame(seed);
    Engine::Screen::SetSize(screenWidth, screenHeight);

    runtime_ = std::make_unique<Engine::Runtime>();
    Engine::Input::AttachTo(*runtime_);
    StartManager();
    audio_ = std::make_shared<Core::RecordingAudioBackend>();
    Core::SoundManager::Instance().SetBackend(audio_);
    soundSubscription_ = audio_->soundPlayed.Subscribe(
        [this](const Core::PlayedSound& sound) { Report({{"kind", "sound"}, {"name", sound.name}}); });
    subscriptions_.push_back(Common::GameBoard::MoveSpentEvent.Subscribe(
        [this] { Report({{"kind", "event"}, {"name", "MoveSpentEvent"}, {"value", nullptr}}); }));
    subscriptions_.push_back(Common::GameBoard::CascadeMatchEvent.Subscribe(
        [this](int cascades) { Report({{"kind", "event"}, {"name", "CascadeMatchEvent"}, {"value", cascades}}); }));
    sceneServices_.report = [this](Json event) { Report(std::move(event)); };

    scene_ = &runtime_->sceneManager().CreateScene("GameScene");
    runtime_->sceneManager().SetActiveScene(*scene_);
    Common::BoardServices services;
    services.gameScene = &sceneServices_;
    services.gameUi = &hud_;
    objects_ = Game::Scenes::BuildBoardScene(*scene_, services);
    objects_.board->configurationDocument = configText;
    loaded_ = true;
    objects_.board->LoadLevel(levelText);
    if (!builtInPath.empty()) {
        // As a built-in level read by path, the number comes from the path.
        objects_.board->level->id = Common::Level::GetLevelIdFromPath(builtInPath);
    }
    DrainLog();
    return Json::object();
}

// ---- settings ----

Json ScenarioSession::Settings(const Json&) {
    Json values = Json::object();
    for (const auto& [key, value] : Engine::Settings().All()) {
        values[key] = value;
    }
    return {{"settings", values}};
}

Json ScenarioSession::Set(const Json& command) {
    const auto key = command.find("key");
    if (key == command.end() || !key->is_string()) {
        throw CommandError("set needs \"key\", a string");
    }
    const auto value = command.find("value");
    if (value == command.end()) {
        throw CommandError("set needs \"value\", a whole number");
    }
    const auto number = static_cast<std::int32_t>(ReadInteger(*value, "\"value\"", INT32_MIN, INT32_MAX));
    const std::string name = key->get<std::string>();
    if (const auto problem = Engine::KeyValueStore::KeyProblem(name)) {
        throw CommandError(*problem);
    }
    Engine::Settings().SetInt(name, number);
    if (const auto error = Engine::Settings().LastWriteError()) {
        throw CommandError(Engine::QuoteForMessage(name) + " is not saved (it holds for this run only): " + *error);
    }
    return Json::object();
}

} // namespace Lumora::App
