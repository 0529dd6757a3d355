#include "game/scenes/board_session.h"

#include "core/base_scene.h"
#include "core/popup.h"
#include "core/recording_audio_backend.h"
#include "core/scene_transition.h"
#include "core/sound_manager.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/accounts/wall_clock.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/board_state_hash.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/level_map_scene.h"
#include "game/scenes/level_map_scene_setup.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/manager_setup.h"
#include "game/scenes/pointer_drag.h"
#include "game/scenes/scene_buttons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Lumora::Game::Scenes {

BoardSession::BoardSession(const Common::BoardServices& services, BoardRunSetup setup) {
    StartFreshRun(std::move(setup));
    CreateActiveGameScene();
    objects_ = BuildBoardScene(*scene_, services);
    boardObject_ = objects_.board->gameObject().Ref();
}

BoardSession::BoardSession(BoardRunSetup setup) {
    StartFreshRun(std::move(setup));
    RegisterGameScenes(runtime_->sceneManager());
    CreateActiveGameScene();
    gameObjects_ = BuildGameScene(*scene_);
    objects_ = gameObjects_.board;
    boardObject_ = objects_.board->gameObject().Ref();
}

std::unique_ptr<BoardSession> BoardSession::WithGameScene(BoardRunSetup setup) {
    return std::unique_ptr<BoardSession>(new BoardSession(std::move(setup)));
}

BoardSession::BoardSession(BoardRunSetup setup, std::optional<std::string> configurationDocument,
                           BehindLoadingScreen) {
    StartFreshRun(std::move(setup));
    Engine::SceneManager& scenes = runtime_->sceneManager();
    // The run owns the scene manager and this session owns the run: the builder never outlives `this`.
    RegisterGameScenes(scenes,
                       [this, configurationDocument = std::move(configurationDocument)](
                           const GameSceneObjects& built) { GameSceneBuilt(built, configurationDocument); });
    scenes.Load(LoadingScene::SceneName, Engine::LoadSceneMode::Single);
}

void BoardSession::GameSceneBuilt(const GameSceneObjects& built,
                                  const std::optional<std::string>& configurationDocument) {
    gameObjects_ = built;
    objects_ = built.board;
    scene_ = built.gameScene->gameObject().scene();
    boardObject_ = objects_.board->gameObject().Ref();
    built.gameScene->configurationDocument = configurationDocument;
    if (gameSceneBuilt_) {
        gameSceneBuilt_();
    }
}

std::unique_ptr<BoardSession>
BoardSession::WithLoadingScene(BoardRunSetup setup, std::optional<std::string> configurationDocument) {
    return std::unique_ptr<BoardSession>(
        new BoardSession(std::move(setup), std::move(configurationDocument), BehindLoadingScreen{}));
}

BoardSession::BoardSession(BoardRunSetup setup, OnTheLevelMap) {
    StartFreshRun(std::move(setup));
    Engine::SceneManager& scenes = runtime_->sceneManager();
    // The map reads the manager's accounts from its first frame.
    StartPuzzleMatchManager(scenes);
    RegisterLevelMapScene(scenes);
    // The session follows a game scene built in this run, as it does behind the loading screen.
    RegisterGameScenes(scenes, [this](const GameSceneObjects& built) { GameSceneBuilt(built, {}); });
    scenes.Load(LevelMapScene::SceneName, Engine::LoadSceneMode::Single);
}

std::unique_ptr<BoardSession> BoardSession::WithLevelMap(BoardRunSetup setup) {
    return std::unique_ptr<BoardSession>(new BoardSession(std::move(setup), OnTheLevelMap{}));
}

LevelMapScene* BoardSession::levelMap() const {
    const Engine::Scene* map = runtime_->sceneManager().GetScene(LevelMapScene::SceneName);
    const Engine::GameObject* controller = map != nullptr ? map->Find("SceneController") : nullptr;
    return controller != nullptr ? controller->GetComponent<LevelMapScene>() : nullptr;
}

LoadingScene* BoardSession::loadingScene() const {
    const Engine::Scene* loading = runtime_->sceneManager().GetScene(LoadingScene::SceneName);
    const Engine::GameObject* controller = loading != nullptr ? loading->Find("SceneController") : nullptr;
    return controller != nullptr ? controller->GetComponent<LoadingScene>() : nullptr;
}

void BoardSession::CreateActiveGameScene() {
    // The headless front ends activate the game scene at once, as the loading scene's transition would.
    scene_ = &runtime_->sceneManager().CreateScene(GameScene::SceneName);
    runtime_->sceneManager().SetActiveScene(*scene_);
}

bool BoardSession::HasBoard() const {
    const Engine::GameObject* board = boardObject_.Get();
    return board != nullptr && !board->IsDestroyed();
}

BoardSession::~BoardSession() = default;

void BoardSession::StartFreshRun(BoardRunSetup setup) {
    // A fresh runtime is a clean run: everything of a run (the pointer, the settings store it is handed,
    // the random source, the screen, the sound manager, the statics the rules name) lives in it.
    fastForward_ = setup.fastForward;
    runtime_ = std::make_unique<Engine::Runtime>(std::move(setup.settings));
    Engine::Random::SeedGame(setup.seed);
    Engine::Screen::SetSize(setup.screenWidth, setup.screenHeight);
    Engine::Input::AttachTo(*runtime_);
    // Before the manager starts: its lives account catches up with the wall clock as it starts.
    Common::UseWallClock(std::move(setup.wallClock));
    Core::SoundManager::Instance().SetBackend(setup.audio ? std::move(setup.audio)
                                                          : std::make_shared<Core::RecordingAudioBackend>());
}

void BoardSession::LoadLevel(const std::string& levelText, std::optional<std::string> configurationDocument) {
    objects_.board->configurationDocument = std::move(configurationDocument);
    objects_.board->LoadLevel(levelText);
}

void BoardSession::StartGameScene(std::optional<std::string> configurationDocument) {
    GameScene* controller = gameScene();
    if (controller == nullptr) {
        throw std::logic_error("StartGameScene needs a session with the game scene");
    }
    controller->configurationDocument = std::move(configurationDocument);
    controller->StartScene();
}

namespace {

// At most every tile of the board moves at once (a fall of the whole board), and little else tweens
// beside them; twice the cells leaves room to spare.
constexpr std::size_t TweensPerCell = 2;

} // namespace

void BoardSession::ReserveTweensForPlay() {
    // Made before play, so that no move of the level waits for the heap to hand out a tween.
    const auto cells = static_cast<std::size_t>(std::max(0, objects_.board->Width())) *
                       static_cast<std::size_t>(std::max(0, objects_.board->Height()));
    runtime_->tweens().Reserve(TweensPerCell * cells);
}

bool BoardSession::StartPlay() {
    if (objects_.driver != nullptr) {
        RunFrame();
        objects_.board->StartGame();
        objects_.driver->playing = true;
        ReserveTweensForPlay();
        return true;
    }
    const Engine::GameObject* closing = nullptr;
    for (std::uint64_t frames = 0; frames < MaxSettleFrames; ++frames) {
        // Behind the loading screen the game scene is built only after some frames.
        if (gameObjects_.gameScene == nullptr) {
            RunFrame();
            continue;
        }
        if (!HasBoard()) {
            return false;
        }
        GameScene* controller = gameObjects_.gameScene;
        if (controller->gameStarted && !controller->ArePopupsOpen() && !controller->ArePopupsInTransition() &&
            objects_.board->flyingBoostersCount == 0) {
            ReserveTweensForPlay();
            return true;
        }
        // The first game shows how to play; a player closes it with its close button.
        if (!controller->currentPopups.empty()) {
            const Engine::GameObject* top = controller->currentPopups.back().Get();
            const Core::Popup* popup = top != nullptr ? top->GetComponent<Core::Popup>() : nullptr;
            if (popup != nullptr && top != closing && popup->resourcePath == GameScene::HowToPlayPopupPath) {
                if (Engine::Button* close = FindButton(*top, "Close")) {
                    close->Press();
                    closing = top;
                }
            }
        }
        frames += SkipIdleFrames(MaxSettleFrames - frames - 1);
        RunFrame();
    }
    return false;
}

std::uint64_t BoardSession::SkipIdleFrames(std::uint64_t limit) {
    return fastForward_ ? runtime_->SkipIdleFrames(limit) : 0;
}

void BoardSession::RunFrame() {
    runtime_->RunFrame();
    if (afterFrame_) {
        afterFrame_();
    }
}

void BoardSession::RunFrames(std::uint64_t count) {
    if (!afterFrame_ && !fastForward_) {
        runtime_->RunFrames(count);
        return;
    }
    for (std::uint64_t left = count; left > 0;) {
        left -= SkipIdleFrames(left);
        if (left > 0) {
            RunFrame();
            --left;
        }
    }
}

Engine::Vector2 BoardSession::CellOnScreen(int x, int y) const {
    const Common::GameBoard& board = *objects_.board;
    if (x < 0 || y < 0 || x >= board.Width() || y >= board.Height()) {
        throw std::out_of_range("cell [" + std::to_string(x) + ", " + std::to_string(y) +
                                "] is off the board");
    }
    const auto index = static_cast<std::size_t>(x + y * board.Width());
    return objects_.camera->WorldToScreenPoint(board.tilePositions.at(index)).xy();
}

bool BoardSession::Drag(int fromX, int fromY, int toX, int toY) {
    const int startedBefore = objects_.board->StartedSwapCount();
    const float cells = std::hypot(static_cast<float>(toX - fromX), static_cast<float>(toY - fromY));
    FeedDrag(CellOnScreen(fromX, fromY), CellOnScreen(toX, toY), cells, [this] { RunFrame(); });
    return objects_.board->StartedSwapCount() > startedBefore;
}

void BoardSession::Tap(int x, int y) {
    FeedTap(CellOnScreen(x, y), [this] { RunFrame(); });
}

SettleResult BoardSession::Settle() {
    SettleResult result;
    while (result.frames < MaxSettleFrames) {
        if (IsStill()) {
            result.settled = true;
            return result;
        }
        result.frames += SkipIdleFrames(MaxSettleFrames - result.frames - 1);
        RunFrame();
        ++result.frames;
    }
    result.settled = IsStill();
    return result;
}

bool BoardSession::IsStill() const {
    // Asked every frame of a settle, mostly while the board still moves: that answer needs no scene lookup.
    if (HasBoard() && !objects_.board->IsAtRest()) {
        return false;
    }
    if (loadingScene() != nullptr) {
        return false;
    }
    if (!HasBoard()) {
        // After the hand-back nothing of the game moves any more.
        return !Core::SceneTransition::IsUnderWay();
    }
    const GameScene* controller = gameScene();
    return objects_.board->IsAtRest() && !Core::SceneTransition::IsUnderWay() &&
           (objects_.popups == nullptr || !objects_.popups->ArePopupsInTransition()) &&
           (controller == nullptr || !controller->IsEndGamePopupPending());
}

std::uint64_t BoardSession::StateHash() const {
    return BoardStateHash(*objects_.board);
}

} // namespace Lumora::Game::Scenes
