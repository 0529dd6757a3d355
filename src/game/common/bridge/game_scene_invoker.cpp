#include "game/common/bridge/game_scene_invoker.h"

#include "engine/settings.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/stored_keys.h"

#include <utility>

namespace Lumora::Game::Common {

namespace {

// Kept per run; the bridge goes with its run.
struct InvokerState {
    static constexpr const char* Name = "GameSceneInvoker";
    GameSceneInvoker::Factory factory;
    std::unique_ptr<GameSceneInvoker> owned;

    InvokerState() = default;
    InvokerState(const InvokerState&) = delete;
    InvokerState& operator=(const InvokerState&) = delete;
    ~InvokerState() {
        if (owned) {
            owned->StopListening();
        }
    }
};

InvokerState& State() {
    return Engine::Runtime::Get(InvokerState::Name).Local<InvokerState>();
}

} // namespace

GameSceneInvoker* GameSceneInvoker::lastInstance() {
    if (_instance == nullptr && State().factory) {
        Install(State().factory());
    }
    return _instance;
}

GameSceneInvoker::~GameSceneInvoker() { GameSceneInvoker::StopListening(); }

void GameSceneInvoker::ListenToGameEnd() {
    _instance = nullptr;
    exitSubscription_ = ExitGamePopupBase::ExitEvent.Subscribe([this] { OnLoss(); });
    finishedSubscription_ = PostGameSceneBase::GameFinished.Subscribe([this] { OnGameFinished(); });
}

void GameSceneInvoker::StopListening() {
    PostGameSceneBase::GameFinished.Unsubscribe(std::exchange(finishedSubscription_, {}));
    ExitGamePopupBase::ExitEvent.Unsubscribe(std::exchange(exitSubscription_, {}));
}

void GameSceneInvoker::ForgetInstance() {
    if (_instance == this) {
        _instance = nullptr;
    }
    InvokerState& state = State();
    if (state.owned.get() == this) {
        StopListening();
        state.owned.reset();
    }
}

void GameSceneInvoker::RegisterFactory(Factory factory) { State().factory = std::move(factory); }

GameSceneInvoker& GameSceneInvoker::Install(std::unique_ptr<GameSceneInvoker> invoker) {
    InvokerState& state = State();
    if (state.owned) {
        state.owned->StopListening();
    }
    state.owned = std::move(invoker);
    _instance = state.owned.get();
    return *state.owned;
}

bool GameSceneInvoker::IsFirstTimePlaying() const { return !Engine::Settings().HasKey(StoredKeys::StartedAGame); }

void GameSceneInvoker::GameStarted() { Engine::Settings().SetInt(StoredKeys::StartedAGame, 1); }

} // namespace Lumora::Game::Common
