#pragma once

#include "engine/asset_catalog.h"
#include "engine/clock.h"
#include "engine/object_table.h"
#include "engine/pointer_input.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_manager.h"
#include "engine/tween_manager.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

class KeyValueStore;
class RoutineAllocator;
class Runtime;

namespace detail {
// Inline here so that every static face reads it without a call.
inline thread_local Runtime* currentRuntime = nullptr;
} // namespace detail

// One game run: the frame loop and everything the run's code reaches without being handed it (the
// pointer, the asset catalog, object references, the stored settings, the game's random source, the
// screen, the sorting layers, coroutine frames, and one object per type for the layers above, see Local).
// Nothing of a run lives in a process-wide singleton, so two runs can play at once on two threads and
// a fresh Runtime is a clean run.
//
// Each thread has at most one current runtime, which the statics of the engine and the game (Input,
// Screen, Settings(), Random::Game(), AssetCatalog::Current(), ...) reach. Constructing a runtime or
// running one of its frames makes it current on its thread; destroying the current one leaves none (the
// destructor makes its runtime current while the run's hooks run). So a thread may also keep several
// runs and drive them in turn.
//
// RunFrame, in order: advance the clock; the input hook; finish due scene loads; every component's
// Start (when due) and Update; routines; tweens; LateUpdate; end-of-frame routines; the destroy sweep.
class Runtime {
public:
    // A null store stands for a fresh in-memory one. Handing the same store to each new run keeps the
    // stored settings across runs, as a device keeps them across games.
    explicit Runtime(std::shared_ptr<KeyValueStore> settings = nullptr);
    // Stops the routines and tweens first, then unloads every scene with its hooks, then destroys the
    // Local objects in reverse order of creation.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime of the calling thread, or nullptr.
    static Runtime* Current() { return detail::currentRuntime; }
    // Throws std::logic_error naming `what` when the calling thread has no current runtime.
    static Runtime& Get(std::string_view what = "Runtime::Get") {
        Runtime* runtime = detail::currentRuntime;
        if (runtime == nullptr) [[unlikely]] {
            NoRuntime(what);
        }
        return *runtime;
    }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    SceneManager& sceneManager() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    PointerInput& input() { return input_; }
    AssetCatalog& assets() { return assets_; }
    ObjectTable& objects() { return objects_; }
    Random& random() { return random_; }
    // What Random::SeedGame last gave the run's source.
    std::uint64_t gameSeed() const { return gameSeed_; }
    void SetGameSeed(std::uint64_t seed) { gameSeed_ = seed; }
    RoutineAllocator& routineAllocator() { return *allocator_; }

    KeyValueStore& settings() { return *settings_; }
    const std::shared_ptr<KeyValueStore>& settingsStore() const { return settings_; }
    // A null store stands for a fresh in-memory one.
    void UseSettings(std::shared_ptr<KeyValueStore> store);

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Unchecked: Screen::SetSize validates.
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // Drawing order of the sprite layers, bottom to top (see Sprite::SetSortingLayers).
    std::vector<std::string>& sortingLayers() { return sortingLayers_; }

    // Creation order of colliders and cameras, the last tie-breaker of picks and of the main camera.
    std::uint64_t NextCreationSerial() { return ++creationSerial_; }

    // The one T of this run, created (default-constructed) on first use and destroyed with the run,
    // after its scenes have closed, in reverse order of creation. The layers above the engine keep what
    // their named statics stand for here. Throws std::logic_error once the run is being torn down past
    // its scenes.
    template <class T> T& Local();
    // The run's T when it exists, without making one.
    template <class T> T* FindLocal();

    // What an input hook does: polls a source each frame (a window), or only applies the events fed
    // to the run's pointer, so that it has nothing to do in a frame without any.
    enum class InputHook : std::uint8_t { Polls, AppliesFedEvents };
    // Where the front end (window, scenario runner) feeds this frame's input.
    void SetInputHook(std::function<void()> hook, InputHook kind = InputHook::Polls) {
        inputHook_ = std::move(hook);
        inputHookKind_ = kind;
    }

    // Makes this run the calling thread's current one, as running a frame does, for a front end that
    // reads or writes a run it keeps beside others between their frames.
    void MakeCurrent() { detail::currentRuntime = this; }

    // Throws std::logic_error when called from inside a frame.
    void RunFrame();
    void RunFrames(std::uint64_t count);
    bool inFrame() const { return inFrame_; }

    // Fast-forward, for bots and tools only: the first frame after the current one in which anything
    // is due (input, a scene load or sweep, a component's Start or a hook that may act, a routine, a
    // tween that completes or calls back); Clock::Never when the run waits for nothing.
    std::uint64_t NextFrameDue() const;
    // Moves the clock over the frames before the next due one, at most `limit` of them, as if they had
    // run: what only moves with time (tweens on their way) is put where the last of them would have put
    // it. Answers the frames skipped; the next RunFrame then runs the due frame. A seeded game plays the
    // same with and without it (the determinism and replay tests show it).
    std::uint64_t SkipIdleFrames(std::uint64_t limit);
    // Every frame SkipIdleFrames has skipped in this run.
    std::uint64_t skippedFrames() const { return skippedFrames_; }

    RoutineHandle Start(Routine routine) { return routines_.Start(std::move(routine)); }

private:
    [[noreturn]] static void NoRuntime(std::string_view what);

    struct LocalHolder {
        virtual ~LocalHolder() = default;
    };
    template <class T> struct LocalOf final : LocalHolder { T value; };
    static std::size_t NextLocalIndex();
    template <class T> static std::size_t LocalIndex() {
        static const std::size_t index = NextLocalIndex();
        return index;
    }
    void AdoptLocal(std::size_t index, std::unique_ptr<LocalHolder> holder);
    void DestroyLocals();

    // Makes a runtime current for a scope and puts back the one before.
    class CurrentScope;

    // Declared first: every object of the run registers here, and frames may still be out when the run
    // ends (the allocator then outlives it, see RoutineAllocator::Orphan).
    ObjectTable objects_;
    RoutineAllocator* allocator_;
    Clock clock_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::shared_ptr<KeyValueStore> settings_;
    Random random_{Random::DefaultGameSeed};
    std::uint64_t gameSeed_ = Random::DefaultGameSeed;
    int screenWidth_;
    int screenHeight_;
    std::vector<std::string> sortingLayers_;
    std::uint64_t creationSerial_ = 0;
    PointerInput input_;
    AssetCatalog assets_;
    // Indexed by LocalIndex<T>(); localOrder_ keeps creation order for the teardown.
    std::vector<LocalHolder*> locals_;
    std::vector<std::unique_ptr<LocalHolder>> localOrder_;
    bool localsClosed_ = false;
    // Declared last, so that its scenes go before everything above even without the destructor's order.
    SceneManager scenes_;
    std::function<void()> inputHook_;
    InputHook inputHookKind_ = InputHook::Polls;
    std::uint64_t skippedFrames_ = 0;
    bool inFrame_ = false;
};

template <class T> T* Runtime::FindLocal() {
    const std::size_t index = LocalIndex<T>();
    if (index < locals_.size() && locals_[index] != nullptr) {
        return &static_cast<LocalOf<T>*>(locals_[index])->value;
    }
    return nullptr;
}

template <class T> T& Runtime::Local() {
    const std::size_t index = LocalIndex<T>();
    if (index < locals_.size() && locals_[index] != nullptr) {
        return static_cast<LocalOf<T>*>(locals_[index])->value;
    }
    auto holder = std::make_unique<LocalOf<T>>();
    T& value = holder->value;
    AdoptLocal(index, std::move(holder));
    return value;
}

} // namespace Lumora::Engine
