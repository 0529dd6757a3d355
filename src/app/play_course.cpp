#include "app/play_course.h"

#include "app/game_event_feed.h"
#include "core/scene_transition.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/screen.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/level_start_popup.h"
#include "game/scenes/board_session.h"
#include "game/scenes/standalone_game.h"

#include <string>
#include <utility>

namespace Lumora::App {

namespace Common = Game::Common;

PlayCourse::PlayCourse(PlayCourseSetup setup) : setup_(std::move(setup)) {}

PlayCourse::~PlayCourse() {
    EndRun();
}

bool PlayCourse::HasLevel(int level) {
    return level >= 1 && Engine::Resources::LoadText("Levels/" + std::to_string(level)).has_value();
}

void PlayCourse::Start() {
    if (setup_.firstLevel) {
        StartGame(*setup_.firstLevel);
    } else {
        OpenMap();
    }
}

Game::Scenes::BoardRunSetup PlayCourse::RunSetup() {
    // The previous run goes first: one run is current on this thread at a time.
    EndRun();
    Game::Scenes::BoardRunSetup run;
    run.settings = setup_.settings;
    run.seed = setup_.seed + static_cast<std::uint64_t>(gamesStarted_);
    run.screenWidth = setup_.screenWidth;
    run.screenHeight = setup_.screenHeight;
    std::shared_ptr<Core::AudioBackend> audio = setup_.audio ? setup_.audio() : nullptr;
    run.audio = setup_.feed != nullptr ? setup_.feed->ReportingAudio(std::move(audio)) : std::move(audio);
    run.wallClock = setup_.wallClock;
    return run;
}

void PlayCourse::OpenMap() {
    Game::Scenes::BoardRunSetup run = RunSetup();
    level_ = 0;
    onMap_ = true;
    chosenLevel_ = 0;
    ++mapsOpened_;
    Engine::Log::Info("The level map opens");
    game_ = Game::Scenes::BoardSession::WithLevelMap(std::move(run));
    // The chosen level is started after the frame, outside the popup's press, as the run that pressed it
    // goes.
    Game::Popups::LevelStartPopup::playLevel = [this](int level) { chosenLevel_ = level; };
    if (setup_.feed != nullptr) {
        setup_.feed->Attach(*game_);
        setup_.feed->Report(
            {{"kind", "map"}, {"next_level", setup_.settings->GetInt(Common::StoredKeys::NextLevel)}});
    }
}

void PlayCourse::StartGame(int level) {
    Game::Scenes::BoardRunSetup run = RunSetup();
    const std::uint64_t seed = run.seed;
    level_ = level;
    onMap_ = false;
    ++gamesStarted_;
    handedBack_ = false;
    Engine::Log::Info("Game {} plays level {} (seed {})", gamesStarted_, level, seed);
    game_ = Game::Scenes::BoardSession::WithLoadingScene(std::move(run));
    if (setup_.feed != nullptr) {
        setup_.feed->Attach(*game_);
        setup_.feed->Report({{"kind", "game"}, {"level", level}, {"seed", seed}});
    }
    finished_ = Common::PostGameSceneBase::GameFinished.Subscribe([this] { handedBack_ = true; });
    Game::Scenes::StartStandaloneGame(*game_, level);
}

void PlayCourse::EndRun() {
    if (!game_) {
        return;
    }
    if (!onMap_) {
        Common::PostGameSceneBase::GameFinished.Unsubscribe(finished_);
    }
    if (setup_.feed != nullptr) {
        setup_.feed->Detach();
    }
    game_.reset();
}

void PlayCourse::RunFrame() {
    game_->RunFrame();
    if (onMap_) {
        if (chosenLevel_ > 0) {
            StartGame(chosenLevel_);
        }
    } else if (handedBack_ && !Core::SceneTransition::IsUnderWay()) {
        OpenMap();
    }
}

void PlayCourse::SetScreenSize(int width, int height) {
    setup_.screenWidth = width;
    setup_.screenHeight = height;
    Engine::Screen::SetSize(width, height);
}

} // namespace Lumora::App
