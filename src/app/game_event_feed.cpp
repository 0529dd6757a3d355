/*
 * Turns what happens in one running game into JSON events for a sink. Attach subscribes to static
 * events and to those of the game's scenes, and each subscription leaves a closure in
 * `unsubscribe_` that undoes it later. Sounds come another way: the game plays through a wrapper
 * around its audio backend, which points back at the feed. Both ways meet in Report, which adds
 * the time. The order for one game is ReportingAudio, Attach, play, then Detach while the game
 * still exists.
 */
#include "app/game_event_feed.h"

#include "core/audio_backend.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/level_map_scene.h"

#include <string>
#include <string_view>
#include <utility>

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

// Reports before it passes a sound on, so that the trace shows the sound even when the device fails.
class ReportingAudioBackend final : public Core::AudioBackend {
public:
    explicit ReportingAudioBackend(std::shared_ptr<Core::AudioBackend> inner) : inner_(std::move(inner)) {}

    void Play(std::string_view clipName) override {
        Report(clipName);
        if (inner_) {
            inner_->Play(clipName);
        }
    }
    // A loop is reported once, when it starts: that is when it is first heard.
    void PlayLooping(std::string_view clipName) override {
        Report(clipName);
        if (inner_) {
            inner_->PlayLooping(clipName);
        }
    }
    void StopLooping(std::string_view clipName) override {
        if (inner_) {
            inner_->StopLooping(clipName);
        }
    }
    void OnClipAdded(std::string_view clipName) override {
        if (inner_) {
            inner_->OnClipAdded(clipName);
        }
    }
    void OnClipRemoved(std::string_view clipName) override {
        if (inner_) {
            inner_->OnClipRemoved(clipName);
        }
    }

    // Null once the feed has let go: a run that outlives it plays on unreported.
    GameEventFeed* feed = nullptr;

private:
    // Sounds played before Attach or after the feed has let go are dropped here, though the inner
    // backend still plays them.
    void Report(std::string_view clipName) {
        if (feed != nullptr && feed->Attached()) {
            feed->Report({{"kind", "sound"}, {"name", std::string(clipName)}});
        }
    }

    std::shared_ptr<Core::AudioBackend> inner_;
};

GameEventFeed::GameEventFeed(Sink sink) : sink_(std::move(sink)) {}

GameEventFeed::~GameEventFeed() {
    // The game's run may still share the backend, so its pointer back must not outlive the feed.
    // The subscriptions hold `this` and are ended by Detach, not here.
    if (audio_) {
        audio_->feed = nullptr;
    }
}

std::shared_ptr<Core::AudioBackend> GameEventFeed::ReportingAudio(std::shared_ptr<Core::AudioBackend> inner) {
    // An earlier backend may still be held by its run; cutting it off leaves the newest one as the
    // sole reporter.
    if (audio_) {
        audio_->feed = nullptr;
    }
    audio_ = std::make_shared<ReportingAudioBackend>(std::move(inner));
    audio_->feed = this;
    return audio_;
}

void GameEventFeed::Report(Json event) {
    // The event is merged over the stamp: {"kind": "log"} at time 2.5 becomes {"kind": "log", "t":
    // 2.5}, and an event with a "t" of its own would keep that one.
    Json stamped = {{"t", game_ != nullptr ? game_->runtime().clock().Time() : 0.0}};
    stamped.update(event);
    sink_(std::move(stamped));
}

void GameEventFeed::ReportLog(const Engine::LogLine& line) {
    Report({{"kind", "log"}, {"level", std::string(Engine::LogLevelName(line.level))}, {"text", line.text}});
}

// For static events without an argument, whose value is reported as null. The undo closure finds
// the event again through Face::Get(). `name` is kept as a pointer and must outlive the
// subscription, as the string literals in Attach do.
template <class Face> void GameEventFeed::Listen(const Face& event, const char* name) {
    const auto subscription = event.Subscribe([this, name] {
        Report({{"kind", "event"}, {"name", name}, {"value", nullptr}});
    });
    unsubscribe_.push_back([subscription] { Face::Get().Unsubscribe(subscription); });
}

void GameEventFeed::Attach(Game::Scenes::BoardSession& game) {
    // Clears the subscriptions of a game before, so that no event is reported twice. It is not
    // Detach, which would also cut off the audio backend already handed out for this game.
    StopListening();
    game_ = &game;
    Listen(Common::GameBoard::MoveSpentEvent, "MoveSpentEvent");
    const auto cascades = Common::GameBoard::CascadeMatchEvent.Subscribe([this](int cascades) {
        Report({{"kind", "event"}, {"name", "CascadeMatchEvent"}, {"value", cascades}});
    });
    unsubscribe_.push_back([cascades] { Common::GameBoard::CascadeMatchEvent.Unsubscribe(cascades); });
    Listen(Common::GameSceneBase::WinEvent, "WinEvent");
    Listen(Common::PostGameSceneBase::GameFinished, "GameFinished");
    Listen(Common::ExitGamePopupBase::ExitEvent, "ExitEvent");
    Listen(Common::NoMovesOrTimePopupBase::ExitEvent, "ExitEvent");
    Listen(Common::TapToContinuePopupBase::ContinueTapped, "ContinueTapped");

    // The level map's popups (the start popup, the coins shop) come in the trace as a game's do.
    if (Game::Scenes::LevelMapScene* map = game.levelMap()) {
        const auto pushed = map->popupPushed.Subscribe([this](std::string_view path) {
            Report({{"kind", "popup"}, {"path", std::string(path)}, {"open", true}});
        });
        const auto removed = map->popupRemoved.Subscribe([this](std::string_view path) {
            Report({{"kind", "popup"}, {"path", std::string(path)}, {"open", false}});
        });
        // The map is looked up afresh, since it may be gone by the time this runs and a captured
        // pointer could dangle.
        unsubscribe_.push_back([this, pushed, removed] {
            if (Game::Scenes::LevelMapScene* map = game_->levelMap()) {
                map->popupPushed.Unsubscribe(pushed);
                map->popupRemoved.Unsubscribe(removed);
            }
        });
    }
    // Behind the loading screen the game scene is built some frames after the attach.
    if (game.gameScene() != nullptr) {
        ListenToGameScene();
    } else {
        game.SetGameSceneBuilt([this] {
            if (game_ != nullptr) {
                ListenToGameScene();
            }
        });
    }
}

void GameEventFeed::ListenToGameScene() {
    Game::Scenes::GameScene& scene = *game_->gameScene();
    const auto compliments = scene.complimentShown.Subscribe([this](Game::UI::ComplimentType type) {
        Report({{"kind", "compliment"}, {"type", Common::EnumName(type)}});
    });
    const auto pushed = scene.popupPushed.Subscribe([this](std::string_view path) {
        Report({{"kind", "popup"}, {"path", std::string(path)}, {"open", true}});
    });
    const auto removed = scene.popupRemoved.Subscribe([this](std::string_view path) {
        Report({{"kind", "popup"}, {"path", std::string(path)}, {"open", false}});
    });
    // The game scene's events go with it after the hand-back.
    unsubscribe_.push_back([this, compliments, pushed, removed] {
        if (game_->HasBoard()) {
            Game::Scenes::GameScene& scene = *game_->gameScene();
            scene.complimentShown.Unsubscribe(compliments);
            scene.popupPushed.Unsubscribe(pushed);
            scene.popupRemoved.Unsubscribe(removed);
        }
    });
}

// The order matters: the built callback goes first so that it cannot add subscriptions any more,
// then the closures run while `game_` is still set, because those for the scenes reach them
// through it. Before the first Attach there is nothing to undo.
void GameEventFeed::StopListening() {
    if (game_ != nullptr) {
        game_->SetGameSceneBuilt({});
    }
    for (const auto& unsubscribe : unsubscribe_) {
        unsubscribe();
    }
    unsubscribe_.clear();
    game_ = nullptr;
}

// A second call finds everything empty and does nothing.
void GameEventFeed::Detach() {
    StopListening();
    if (audio_) {
        audio_->feed = nullptr;
        audio_.reset();
    }
}

} // namespace Lumora::App
