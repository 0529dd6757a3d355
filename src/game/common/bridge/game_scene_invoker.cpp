#include "game/common/bridge/game_scene_invoker.h"

#include "engine/settings.h"
#include "game/common/configuration/stored_keys.h"

namespace Lumora::Game::Common {

namespace {

struct InvokerState {
    GameSceneInvoker::Factory factory;
    std::unique_ptr<GameSceneInvoker> owned;
};

InvokerState& State() {
    static InvokerState state;
    return state;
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

void GameSceneInvoker::ResetStatics() {
    InvokerState& state = State();
    if (state.owned) {
        state.owned->StopListening();
    }
    state.owned.reset();
    _instance = nullptr;
    standaloneLevel = 0;
}

bool GameSceneInvoker::IsFirstTimePlaying() const { return !Engine::Settings().HasKey(StoredKeys::StartedAGame); }

void GameSceneInvoker::GameStarted() { Engine::Settings().SetInt(StoredKeys::StartedAGame, 1); }

} // namespace Lumora::Game::Common
