/*
 * Plays built-in levels one after another, with one game alive at a time. The end of a game merely
 * sets a flag; RunFrame acts on it once no scene transition is under way, ends the game and starts
 * the level that the settings name next. What must last across games, such as the seed and the
 * screen size, stays in `setup_`.
 */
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
#include "game/scenes/board_session.h"
#include "game/scenes/standalone_game.h"

#include <string>
#include <utility>

namespace Lumora::App {

namespace Common = Game::Common;

PlayCourse::PlayCourse(PlayCourseSetup setup) : setup_(std::move(setup)) {}

PlayCourse::~PlayCourse() {
    EndGame();
}

bool PlayCourse::HasLevel(int level) {
    return level >= 1 && Engine::Resources::LoadText("Levels/" + std::to_string(level)).has_value();
}

int PlayCourse::NextLevel() const {
    const int stored = setup_.settings->GetInt(Common::StoredKeys::NextLevel);
    // A stored number of 0 or less means level 1.
    const int next = stored <= 0 ? 1 : stored;
    if (!HasLevel(next)) {
        Engine::Log::Info("There is no built-in level {}: the course starts again at level 1", next);
        return 1;
    }
    return next;
}

void PlayCourse::Start() {
    StartGame(setup_.firstLevel.value_or(NextLevel()));
}

void PlayCourse::StartGame(int level) {
    // The previous run goes first: one run is current on this thread at a time.
    EndGame();
    // The count is raised below, so the first game gets the seed itself.
    const std::uint64_t seed = setup_.seed + static_cast<std::uint64_t>(gamesStarted_);
    Game::Scenes::BoardRunSetup run;
    run.settings = setup_.settings;
    run.seed = seed;
    run.screenWidth = setup_.screenWidth;
    run.screenHeight = setup_.screenHeight;
    std::shared_ptr<Core::AudioBackend> audio = setup_.audio ? setup_.audio() : nullptr;
    run.audio = setup_.feed != nullptr ? setup_.feed->ReportingAudio(std::move(audio)) : std::move(audio);
    level_ = level;
    ++gamesStarted_;
    handedBack_ = false;
    Engine::Log::Info("Game {} plays level {} (seed {})", gamesStarted_, level, seed);
    game_ = Game::Scenes::BoardSession::WithLoadingScene(std::move(run));
    if (setup_.feed != nullptr) {
        // Attach comes before the report, so that the "game" event is stamped with this game's
        // clock.
        setup_.feed->Attach(*game_);
        setup_.feed->Report({{"kind", "game"}, {"level", level}, {"seed", seed}});
    }
    // Starting the next game right here would destroy this one while it may still be running its
    // own code.
    finished_ = Common::PostGameSceneBase::GameFinished.Subscribe([this] { handedBack_ = true; });
    Game::Scenes::StartStandaloneGame(*game_, level);
}

void PlayCourse::EndGame() {
    if (!game_) {
        return;
    }
    // The unsubscribing and the Detach come while the run is alive, so the session is destroyed
    // last.
    Common::PostGameSceneBase::GameFinished.Unsubscribe(finished_);
    if (setup_.feed != nullptr) {
        setup_.feed->Detach();
    }
    game_.reset();
}

void PlayCourse::RunFrame() {
    game_->RunFrame();
    if (handedBack_ && !Core::SceneTransition::IsUnderWay()) {
        StartGame(NextLevel());
    }
}

void PlayCourse::SetScreenSize(int width, int height) {
    // Kept for the games to come; SetSize below changes the current one.
    setup_.screenWidth = width;
    setup_.screenHeight = height;
    Engine::Screen::SetSize(width, height);
}

} // namespace Lumora::App
