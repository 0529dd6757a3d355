#pragma once

// A real board on a real scene for tests of the rules: the pools, the frame and the board as the game
// builds them, recording doubles for the scene and the display, and a compact way to write levels.
//
// Board pictures: one string per row, cells separated by spaces. A cell is a tile token with an
// optional element after ':'.
//   R G B O P Y   plain candies (red, green, blue, orange, purple, yellow)
//   Rh Rv Rw      striped horizontal / vertical, wrapped (any colour letter)
//   *             colour bomb
//   ?             random candy
//   .             a cell without a tile
//   #             a hole
//   C C2 C3       wooden crate (a number makes it layered with that many layers)
//   S U T         sand, unbreakable block, pot sprout
//   BB FU PF      beach ball, floaty unicorn, pot flower
//   element: i ice, h honey, j jelly, w water, with an optional layer count ("R:i2", ".:j")

#include "assets/load_asset_slot.h"
#include "core/recording_audio_backend.h"
#include "core/sound_manager.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log_capture.h"
#include "engine/memory_key_value_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "game/common/board/board_services.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/state/game_state.h"
#include "game/common/state/goals.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/board_scene_setup.h"
#include "game/scenes/board_session.h"
#include "game/scenes/pointer_drag.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Testing {

namespace Common = Game::Common;
using Json = nlohmann::json;

class RecordingScene final : public Common::GameSceneServices {
public:
    int endGameChecks = 0;
    std::vector<Game::UI::ComplimentType> compliments;
    std::vector<std::string> popups;
    bool powerUpMode = false;
    // Told when the mode ends, as the game scene tells it.
    Common::GameBoard* board = nullptr;

    void CheckEndGame() override { ++endGameChecks; }
    void ShowComplimentText(Game::UI::ComplimentType type) override { compliments.push_back(type); }
    bool PowerUpMode() const override { return powerUpMode; }
    void OpenWinPopup() override { popups.emplace_back("Popups/WinPopup"); }
    void DisablePowerUpMode() override {
        powerUpMode = false;
        if (board != nullptr) {
            board->OnPowerUpModeDisabled();
        }
    }
    void OpenPopup(std::string_view path) override { popups.emplace_back(path); }
};

class RecordingHud final : public Common::GameUiServices {
public:
    std::vector<std::string> limitTexts;
    int lastScore = -1;
    int goalRefreshes = 0;

    void SetLimitType(Common::LimitType) override {}
    void SetLimit(int limit) override { limitTexts.push_back(std::to_string(limit)); }
    void SetLimitText(const std::string& text) override { limitTexts.push_back(text); }
    void SetGoals(const std::vector<const Common::Goal*>&, const Common::GameState&) override {}
    void SetStarScores(int, int, int) override {}
    void SetScore(int score) override { lastScore = score; }
    void SetProgressBar(int) override {}
    void UpdateGoals(const Common::GameState&) override { ++goalRefreshes; }
};

inline Json CellJson(const std::string& token) {
    std::string tile = token;
    std::string element;
    if (const auto colon = token.find(':'); colon != std::string::npos) {
        tile = token.substr(0, colon);
        element = token.substr(colon + 1);
    }
    Json cell = Json::object();
    const auto colorName = [](char letter) -> std::string {
        switch (letter) {
        case 'R':
            return "Red";
        case 'G':
            return "Green";
        case 'B':
            return "Blue";
        case 'O':
            return "Orange";
        case 'P':
            return "Purple";
        case 'Y':
            return "Yellow";
        default:
            throw std::invalid_argument("unknown colour letter in board picture");
        }
    };
    int layer = 0;
    bool layered = false;
    if (tile == ".") {
        // a plain cell: no tag
    } else if (tile == "#") {
        cell["$type"] = "Lumora.Game.Common.HoleTile";
    } else if (tile == "?") {
        cell["$type"] = "Lumora.Game.Common.CandyTile";
        cell["type"] = "RandomCandy";
    } else if (tile == "*") {
        cell["$type"] = "Lumora.Game.Common.SpecialCandyTile";
        cell["type"] = "ColorBomb";
    } else if (tile[0] == 'C' && (tile.size() == 1 || std::isdigit(static_cast<unsigned char>(tile[1])))) {
        cell["$type"] = "Lumora.Game.Common.SpecialBlockTile";
        cell["type"] = "WoodenCrate";
        if (tile.size() > 1) {
            layer = std::stoi(tile.substr(1));
            layered = true;
        } else {
            layer = 1;
        }
    } else if (tile == "S" || tile == "U" || tile == "T") {
        cell["$type"] = "Lumora.Game.Common.SpecialBlockTile";
        cell["type"] = tile == "S" ? "Sand" : tile == "U" ? "Unbreakable" : "PotSprout";
        layer = 1;
    } else if (tile == "BB" || tile == "FU" || tile == "PF") {
        cell["$type"] = "Lumora.Game.Common.CollectableTile";
        cell["type"] = tile == "BB" ? "BeachBall" : tile == "FU" ? "FloatyUnicorn" : "PotFlower";
    } else if (tile.size() == 1) {
        cell["$type"] = "Lumora.Game.Common.CandyTile";
        cell["type"] = colorName(tile[0]) + "Candy";
    } else if (tile.size() == 2) {
        const std::string color = colorName(tile[0]);
        cell["$type"] = "Lumora.Game.Common.SpecialCandyTile";
        if (tile[1] == 'h') {
            cell["type"] = color + "CandyHorizontalStriped";
        } else if (tile[1] == 'v') {
            cell["type"] = color + "CandyVerticalStriped";
        } else if (tile[1] == 'w') {
            cell["type"] = color + "CandyWrapped";
        } else {
            throw std::invalid_argument("unknown special candy token " + tile);
        }
    } else {
        throw std::invalid_argument("unknown board picture token " + token);
    }
    cell["elementType"] = "None";
    if (!element.empty()) {
        const char kind = element[0];
        cell["elementType"] = kind == 'i' ? "Ice" : kind == 'h' ? "Honey" : kind == 'j' ? "Jelly" : "Water";
        layer = element.size() > 1 ? std::stoi(element.substr(1)) : 1;
    }
    cell["Layer"] = layer;
    cell["IsLayered"] = layered;
    return cell;
}

// A level document from a board picture; the other fields have workable defaults.
inline Json LevelFromPicture(const std::vector<std::string>& rows, Json overrides = Json::object()) {
    Json tiles = Json::array();
    int width = -1;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        std::string token;
        int count = 0;
        while (in >> token) {
            tiles.push_back(CellJson(token));
            ++count;
        }
        if (width >= 0 && count != width) {
            throw std::invalid_argument("board picture rows differ in width");
        }
        width = count;
    }
    Json level = {
        {"id", 1},
        {"width", width},
        {"height", static_cast<int>(rows.size())},
        {"tiles", tiles},
        {"limitType", "Moves"},
        {"limit", 20},
        {"goals", Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 100000}}})},
        {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
        {"score1", 100},
        {"score2", 200},
        {"score3", 300},
        {"collectableChance", 0}};
    level.update(overrides);
    return level;
}

// The board session of a fresh run, with the recording doubles as the scene's services, a settings
// store with sound on and the game's random source seeded with 1.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInResources();
        auto settings = std::make_shared<Engine::MemoryKeyValueStore>();
        settings->SetInt("sound_enabled", 1);
        audio = std::make_shared<Core::RecordingAudioBackend>();
        Common::BoardServices services;
        services.gameScene = &sceneServices;
        services.gameUi = &hud;
        Game::Scenes::BoardRunSetup setup;
        setup.settings = std::move(settings);
        setup.audio = audio;
        session = std::make_unique<Game::Scenes::BoardSession>(services, std::move(setup));
        runtime = &session->runtime();
        scene = &session->scene();
        objects = session->objects();
        board = objects.board;
        sceneServices.board = board;
        // The sound list is registered when the board starts, as in the game.
        Core::SoundManager::Instance().RegisterClips(Game::Scenes::BoardSoundNames());
    }

    void TearDown() override { session.reset(); }

    void Load(const Json& level) { session->LoadLevel(level.dump()); }
    void LoadPicture(const std::vector<std::string>& rows, Json overrides = Json::object()) {
        Load(LevelFromPicture(rows, std::move(overrides)));
    }

    Engine::GameObject* At(int x, int y) const { return board->GetTile(x, y); }
    Common::Tile* TileAt(int x, int y) const { return board->TileComponentAt(x, y); }

    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> names;
        for (const auto& sound : audio->played()) {
            names.push_back(sound.name);
        }
        return names;
    }

    void StartPlay() { session->StartPlay(); }
    Engine::Vector2 CellOnScreen(int x, int y) const { return session->CellOnScreen(x, y); }
    void Drag(int fromX, int fromY, int toX, int toY) { session->Drag(fromX, fromY, toX, toY); }
    // False when the board is not still after ten simulated minutes.
    bool Settle() { return session->Settle().settled; }

    void RunFrames(std::uint64_t count) { session->RunFrames(count); }
    void RunSeconds(double seconds) { session->RunFrames(static_cast<std::uint64_t>(seconds * 60.0 + 0.5)); }
    double Now() const { return runtime->clock().Time(); }

    std::unique_ptr<Game::Scenes::BoardSession> session;
    Engine::Runtime* runtime = nullptr;
    std::shared_ptr<Core::RecordingAudioBackend> audio;
    Engine::Scene* scene = nullptr;
    RecordingScene sceneServices;
    RecordingHud hud;
    Game::Scenes::BoardSceneObjects objects;
    Common::GameBoard* board = nullptr;
};

} // namespace Lumora::Testing
