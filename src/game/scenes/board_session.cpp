#include "game/scenes/board_session.h"

#include "core/recording_audio_backend.h"
#include "core/sound_manager.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/memory_key_value_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/board_state_hash.h"
#include "game/scenes/game_statics.h"
#include "game/scenes/pointer_drag.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Lumora::Game::Scenes {

BoardSession::BoardSession(const Common::BoardServices& services, BoardRunSetup setup) {
    StartFreshRun(std::move(setup));
    // The headless front ends activate the game scene at once, as the loading scene's transition would.
    scene_ = &runtime_->sceneManager().CreateScene("GameScene");
    runtime_->sceneManager().SetActiveScene(*scene_);
    objects_ = BuildBoardScene(*scene_, services);
}

BoardSession::~BoardSession() = default;

void BoardSession::StartFreshRun(BoardRunSetup setup) {
    ResetGameStatics();
    Engine::UseSettings(setup.settings ? std::move(setup.settings) : std::make_shared<Engine::MemoryKeyValueStore>());
    Engine::Random::SeedGame(setup.seed);
    Engine::Screen::SetSize(setup.screenWidth, setup.screenHeight);
    runtime_ = std::make_unique<Engine::Runtime>();
    Engine::Input::AttachTo(*runtime_);
    Core::SoundManager::Instance().SetBackend(setup.audio ? std::move(setup.audio)
                                                          : std::make_shared<Core::RecordingAudioBackend>());
}

void BoardSession::LoadLevel(const std::string& levelText, std::optional<std::string> configurationDocument) {
    objects_.board->configurationDocument = std::move(configurationDocument);
    objects_.board->LoadLevel(levelText);
}

void BoardSession::StartPlay() {
    RunFrame();
    objects_.board->StartGame();
    objects_.driver->playing = true;
}

void BoardSession::RunFrame() {
    runtime_->RunFrame();
    if (afterFrame_) {
        afterFrame_();
    }
}

void BoardSession::RunFrames(std::uint64_t count) {
    if (!afterFrame_) {
        runtime_->RunFrames(count);
        return;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        RunFrame();
    }
}

Engine::Vector2 BoardSession::CellOnScreen(int x, int y) const {
    const Common::GameBoard& board = *objects_.board;
    if (x < 0 || y < 0 || x >= board.Width() || y >= board.Height()) {
        throw std::out_of_range("cell [" + std::to_string(x) + ", " + std::to_string(y) + "] is off the board");
    }
    const auto index = static_cast<std::size_t>(x + y * board.Width());
    return objects_.camera->WorldToScreenPoint(board.tilePositions.at(index)).xy();
}

bool BoardSession::Drag(int fromX, int fromY, int toX, int toY) {
    const int acceptedBefore = objects_.board->AcceptedMoveCount();
    const float cells = std::hypot(static_cast<float>(toX - fromX), static_cast<float>(toY - fromY));
    FeedDrag(CellOnScreen(fromX, fromY), CellOnScreen(toX, toY), cells, [this] { RunFrame(); });
    return objects_.board->AcceptedMoveCount() > acceptedBefore;
}

void BoardSession::Tap(int x, int y) {
    FeedTap(CellOnScreen(x, y), [this] { RunFrame(); });
}

SettleResult BoardSession::Settle() {
    SettleResult result;
    while (result.frames < MaxSettleFrames) {
        if (objects_.board->IsAtRest()) {
            result.settled = true;
            return result;
        }
        RunFrame();
        ++result.frames;
    }
    result.settled = objects_.board->IsAtRest();
    return result;
}

std::uint64_t BoardSession::StateHash() const { return BoardStateHash(*objects_.board); }

} // namespace Lumora::Game::Scenes
