#include "game/common/bridge/game_scene_invoker.h"

#include "engine/settings.h"
#include "game/common/configuration/stored_keys.h"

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
