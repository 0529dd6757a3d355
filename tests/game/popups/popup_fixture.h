#pragma once

// A fresh run with the game's manager and accounts, the registered popup templates and a game scene
// whose popup stack is the real BaseScene; the scene's own part (goal elements, Continue, the hand-overs)
// is recorded. The bridge is the standalone one or the host bridge over a scripted host.

#include "core/base_scene.h"
#include "core/recording_audio_backend.h"
#include "core/sound_manager.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/level/level.h"
#include "game/common/state/game_state.h"
#include "game/common/state/goals.h"
#include "game/invokers/host_bridge.h"
#include "game/invokers/scripted_host.h"
#include "game/popups/game_scene_popup_services.h"
#include "game/popups/popup_templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Testing {

namespace StoredKeys = Game::Common::StoredKeys;

// The game scene as the popups see it.
class RecordingGameScene : public Core::BaseScene, public Game::Popups::GameScenePopupServices {
public:
    Game::Common::Level level;
    Game::Common::GameState state;
    int goalsPopupClosed = 0;
    int howToPlayClosed = 0;
    int continues = 0;
    // The goal of each element made, by its text.
    std::vector<std::string> goalElements;

    void OnLevelGoalsPopupClosed() override { ++goalsPopupClosed; }
    void OnHowToPlayPopupClosed() override { ++howToPlayClosed; }
    void Continue() override { ++continues; }
    const Game::Common::Level& PlayedLevel() const override { return level; }
    const Game::Common::GameState& PlayedGameState() const override { return state; }
    Engine::GameObject* CreateGoalElement(const Game::Common::Goal& goal, Engine::GameObject& parent,
                                          const Game::Common::GameState&) override {
        goalElements.push_back(goal.ToString());
        return &parent.CreateChild("Goal");
    }
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInResources();
        runtime = std::make_unique<Engine::Runtime>();
        Engine::GameObject& managerObject =
            runtime->sceneManager().CreateScene("Manager").CreateObject("PuzzleMatchManager");
        managerObject.AddComponent<Game::Common::LivesSystem>();
        coins = &managerObject.AddComponent<Game::Common::CoinsSystem>();
        manager = &managerObject.AddComponent<Game::Common::PuzzleMatchManager>();
        game = &runtime->sceneManager().CreateScene("GameScene");
        runtime->sceneManager().SetActiveScene(*game);
        postGame = &runtime->sceneManager().CreateScene("PostGameScene");
        scene = &game->CreateObject("GameScene").AddComponent<RecordingGameScene>();
        scene->canvas = &game->CreateObject("Canvas").AddComponent<Engine::Canvas>();
        scene->fullscreenPopupContainer = &scene->canvas->gameObject().CreateChild("Fullscreen");
        Game::Popups::RegisterPopupTemplates(runtime->assets());
        sounds = std::make_shared<Core::RecordingAudioBackend>();
        Core::SoundManager::Instance().SetBackend(sounds);
        Core::SoundManager::Instance().RegisterClips({"Error", "CoinsPopButton"});
        Engine::Settings().SetInt(StoredKeys::SoundEnabled, 1);
    }

    void TearDown() override { runtime.reset(); }

    void UseStandalone() { Game::Invokers::PlayStandalone(1); }

    // The host bridge, built as a host application starts the game; the construction's calls are
    // forgotten.
    Game::Common::GameSceneInvoker& UseHost(int coinsHeld, int diamondsHeld, int movesPrice,
                                            const std::string& currency) {
        host.answers["getLevel"] = IntAnswer(1);
        host.answers["getSoftCurrency"] = IntAnswer(coinsHeld);
        host.answers["getHardCurrency"] = IntAnswer(diamondsHeld);
        host.answers["getOutOfMovesPrice"] = IntAnswer(movesPrice);
        host.answers["getOutOfMovesCurrency"] = StringAnswer(currency);
        host.answers["getLanguage"] = StringAnswer("en");
        host.answers["getLocalizedEventName"] = StringAnswer("Fair");
        host.answers["getShovelPowerUpCount"] = IntAnswer(0);
        host.answers["getRakePowerUpCount"] = IntAnswer(0);
        host.answers["getGlovesPowerUpCount"] = IntAnswer(0);
        Game::Invokers::UseHostChannel([this] { return host.Channel(); });
        Game::Common::GameSceneInvoker& bridge = *Game::Common::GameSceneInvoker::lastInstance();
        host.calls.clear();
        return bridge;
    }

    // Opens the popup and runs frames until it is on the stack and has started.
    template <typename T> T& Open(const std::string& path, std::function<void(T*)> onOpened = {}) {
        scene->OpenPopup<T>(path, std::move(onOpened));
        WaitForTop(path);
        return *Top<T>();
    }

    void WaitForTop(const std::string& path) {
        for (int frame = 0; frame < 60 && TopPath() != path; ++frame) {
            runtime->RunFrame();
        }
        ASSERT_EQ(TopPath(), path);
        runtime->RunFrame(); // the frame of its start
    }

    template <typename T = Core::Popup> T* Top() const {
        if (scene->currentPopups.empty()) {
            return nullptr;
        }
        Engine::GameObject* object = scene->currentPopups.back().Get();
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    std::string TopPath() const {
        const std::vector<std::string> paths = scene->OpenPopupPaths();
        return paths.empty() ? std::string() : paths.back();
    }

    // Presses the top popup's button by name, as the front end does after its hit test; false when the
    // button is missing or does not accept presses.
    bool Press(std::string_view name) {
        Core::Popup* popup = Top();
        Engine::Button* button = popup != nullptr ? popup->FindButton(name) : nullptr;
        return button != nullptr && button->Press();
    }

    void RunSeconds(double seconds) { runtime->RunFrames(static_cast<std::uint64_t>(seconds * 60.0 + 0.5)); }

    static std::int32_t Stored(std::string_view key) { return Engine::Settings().GetInt(key, 0); }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const Core::PlayedSound& sound : sounds->played()) {
            names.push_back(sound.name);
        }
        return names;
    }
    Game::Common::GameConfiguration& Config() { return manager->gameConfig; }
    // A text of the top popup by its object's path below the popup.
    std::string TextOf(std::string_view path) const {
        const Core::Popup* popup = Top();
        const Engine::GameObject* object = popup != nullptr ? popup->gameObject().Find(path) : nullptr;
        const auto* text = object != nullptr ? object->GetComponent<Engine::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + std::string(path) + ">";
    }

    Engine::LogCapture log{Engine::LogLevel::Info, Engine::StderrEcho::Silence};
    ScriptedHost host;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Scene* game = nullptr;
    Engine::Scene* postGame = nullptr;
    RecordingGameScene* scene = nullptr;
    Game::Common::CoinsSystem* coins = nullptr;
    Game::Common::PuzzleMatchManager* manager = nullptr;
    std::shared_ptr<Core::RecordingAudioBackend> sounds;
};

} // namespace Lumora::Testing
