/*
 * Keeps the run's current bridge and decides how long it lives. State() holds the factory, the
 * owned bridge and the forgotten ones, while `_instance` merely points at the current bridge.
 * lastInstance() builds one through Install() when needed; ForgetInstance() drops it and leaves
 * the deletion to a routine at the end of the frame. The two base subscriptions turn the game-end
 * events into virtual calls on the concrete bridge.
 */
#include "game/common/bridge/game_scene_invoker.h"

#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/wait.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/stored_keys.h"

#include <utility>
#include <vector>

namespace Lumora::Game::Common {

namespace {

// Kept per run; the bridge goes with its run.
struct InvokerState {
    static constexpr const char* Name = "GameSceneInvoker";
    GameSceneInvoker::Factory factory;
    std::unique_ptr<GameSceneInvoker> owned;
    // Forgotten bridges, deleted at the end of the frame: one may still be running its own listener.
    std::vector<std::unique_ptr<GameSceneInvoker>> forgotten;
    Engine::RoutineHandle deleteForgotten;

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

Engine::Routine DeleteForgottenAtEndOfFrame() {
    co_await Engine::WaitEndOfFrame{};
    // Moved out first: a bridge's destructor may reach the run's state.
    std::vector<std::unique_ptr<GameSceneInvoker>> forgotten = std::move(State().forgotten);
    forgotten.clear();
}

} // namespace

GameSceneInvoker* GameSceneInvoker::lastInstance() {
    // After ForgetInstance() the pointer is null again, so the next call here builds a fresh
    // bridge if a factory is registered.
    if (_instance == nullptr && State().factory) {
        Install(State().factory());
    }
    return _instance;
}

GameSceneInvoker::~GameSceneInvoker() {
    // The derived part is already destroyed here, so this can undo just the base's two
    // subscriptions.
    GameSceneInvoker::StopListening();
}

void GameSceneInvoker::ListenToGameEnd() {
    _instance = nullptr;
    // The listeners capture `this`, so both must be removed before the bridge is deleted.
    exitSubscription_ = ExitGamePopupBase::ExitEvent.Subscribe([this] { OnLoss(); });
    finishedSubscription_ = PostGameSceneBase::GameFinished.Subscribe([this] { OnGameFinished(); });
}

void GameSceneInvoker::StopListening() {
    // Without a run its events are gone, and so are the subscriptions.
    if (Engine::Runtime::Current() == nullptr) {
        return;
    }
    // std::exchange empties the member as it hands over the subscription, so a later stop, such as
    // the destructor's, does not pass a used one again.
    PostGameSceneBase::GameFinished.Unsubscribe(std::exchange(finishedSubscription_, {}));
    ExitGamePopupBase::ExitEvent.Unsubscribe(std::exchange(exitSubscription_, {}));
}

void GameSceneInvoker::ForgetInstance() {
    // A bridge that is no longer current must not clear the pointer to its successor.
    if (_instance == this) {
        _instance = nullptr;
    }
    InvokerState& state = State();
    if (state.owned.get() == this) {
        StopListening();
        state.forgotten.push_back(std::move(state.owned));
        // One routine serves all bridges forgotten in the same frame, since it takes the whole
        // list when it wakes.
        if (!state.deleteForgotten.IsRunning()) {
            state.deleteForgotten = Engine::Runtime::Get().Start(DeleteForgottenAtEndOfFrame());
        }
    }
}

void GameSceneInvoker::RegisterFactory(Factory factory) {
    State().factory = std::move(factory);
}

GameSceneInvoker& GameSceneInvoker::Install(std::unique_ptr<GameSceneInvoker> invoker) {
    InvokerState& state = State();
    if (state.owned) {
        state.owned->StopListening();
    }
    // This deletes the replaced bridge at once, unlike ForgetInstance(), so the caller must not be
    // running inside it. `invoker` must not be null, because the result is dereferenced below.
    state.owned = std::move(invoker);
    _instance = state.owned.get();
    return *state.owned;
}

bool GameSceneInvoker::IsFirstTimePlaying() const {
    // The key's presence is what counts, not its value.
    return !Engine::Settings().HasKey(StoredKeys::StartedAGame);
}

void GameSceneInvoker::GameStarted() {
    Engine::Settings().SetInt(StoredKeys::StartedAGame, 1);
}

} // namespace Lumora::Game::Common
