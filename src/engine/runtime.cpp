/*
 * Drives a game run frame by frame and takes it apart in a fixed order. RunFrame advances the
 * clock, then passes control through input, scenes, routines and tweens; SkipIdleFrames asks
 * NextFrameDue when there is work again and moves the clock over the gap. Objects made by Local
 * are owned in creation order and found through a per-type index. The thread's current-runtime
 * pointer has to name the run before its hooks or destructors execute, because the statics find it
 * there.
 */
#include "engine/runtime.h"

#include "engine/memory_key_value_store.h"
#include "engine/routine_allocator.h"
#include "engine/screen.h"
#include "engine/sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

std::shared_ptr<KeyValueStore> OrFreshStore(std::shared_ptr<KeyValueStore> store) {
    return store ? std::move(store) : std::make_shared<MemoryKeyValueStore>();
}

} // namespace

class Runtime::CurrentScope {
public:
    explicit CurrentScope(Runtime* runtime) : previous_(std::exchange(detail::currentRuntime, runtime)) {}
    ~CurrentScope() { detail::currentRuntime = previous_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Runtime* previous_;
};

Runtime::Runtime(std::shared_ptr<KeyValueStore> settings)
    : allocator_(new RoutineAllocator()), routines_(clock_), tweens_(clock_),
      settings_(OrFreshStore(std::move(settings))), screenWidth_(Screen::DefaultWidth),
      screenHeight_(Screen::DefaultHeight), sortingLayers_{std::string(Sprite::DefaultSortingLayer)} {
    detail::currentRuntime = this;
}

Runtime::~Runtime() {
    {
        // The hooks that run here reach the run's state through the statics.
        CurrentScope scope(this);
        // Routines and tweens first, while every object they may point at still exists; then the scenes,
        // whose hooks may start new ones, which go the same way.
        routines_.StopAll();
        tweens_.CancelAll();
        scenes_.CloseAll();
        routines_.StopAll();
        tweens_.CancelAll();
        // Destructors of these objects may start routines or tweens as well, hence one more
        // clearing after it.
        DestroyLocals();
        routines_.StopAll();
        tweens_.CancelAll();
    }
    // The scope has just put back the earlier pointer, which may be this very run and would then
    // dangle.
    if (detail::currentRuntime == this) {
        detail::currentRuntime = nullptr;
    }
    // Frames still held by someone (a Routine never started) keep it alive until they are freed.
    allocator_->Orphan();
}

void Runtime::NoRuntime(std::string_view what) {
    throw std::logic_error(fmt::format("{}: no runtime is current on this thread; construct an "
                                       "Engine::Runtime first",
                                       what));
}

void Runtime::UseSettings(std::shared_ptr<KeyValueStore> store) {
    // The old store dies here unless another shared_ptr holds it, so references obtained from
    // settings() must not be kept across this call.
    settings_ = OrFreshStore(std::move(store));
}

std::size_t Runtime::NextLocalIndex() {
    // Shared by the runs of all threads, hence atomic; a type keeps its number for the whole
    // process.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Runtime::AdoptLocal(std::size_t index, std::unique_ptr<LocalHolder> holder) {
    if (localsClosed_) {
        throw std::logic_error("Runtime::Local: the run is being torn down; its objects are gone");
    }
    // A run may meet a high index first: adopting 5 into an empty table grows it to 6 entries,
    // with 0 to 4 null.
    if (locals_.size() <= index) {
        locals_.resize(index + 1, nullptr);
    }
    locals_[index] = holder.get();
    localOrder_.push_back(std::move(holder));
}

void Runtime::DestroyLocals() {
    localsClosed_ = true;
    while (!localOrder_.empty()) {
        std::unique_ptr<LocalHolder> last = std::move(localOrder_.back());
        // The holder leaves both the list and the table before it is destroyed, so code run by its
        // destructor no longer finds it, while objects created earlier can still be reached.
        localOrder_.pop_back();
        for (LocalHolder*& slot : locals_) {
            if (slot == last.get()) {
                slot = nullptr;
            }
        }
        last.reset();
    }
}

void Runtime::RunFrame() {
    if (inFrame_) {
        throw std::logic_error("Runtime::RunFrame called from inside a frame");
    }
    detail::currentRuntime = this;
    inFrame_ = true;
    // Clears the flag even when a hook or routine throws; otherwise each later RunFrame would be
    // refused.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inFrame_};

    clock_.Advance();
    const std::uint64_t frame = clock_.Frame();
    if (inputHook_) {
        inputHook_();
    }
    scenes_.ProcessLoads(frame);
    scenes_.RunUpdate(frame);
    routines_.RunPass();
    tweens_.Step();
    scenes_.RunLateUpdate(frame);
    routines_.RunEndOfFramePass();
    scenes_.SweepDestroyed();
}

std::uint64_t Runtime::NextFrameDue() const {
    const std::uint64_t last = clock_.Frame();
    if (inputHook_ && (inputHookKind_ == InputHook::Polls || input_.HasWork())) {
        return last + 1;
    }
    std::uint64_t due = routines_.NextFrameDue(last);
    // No answer can be earlier than last + 1, so once that is reached the remaining sources need
    // not be asked.
    if (due > last + 1) {
        due = std::min(due, tweens_.NextFrameDue(last));
    }
    if (due > last + 1) {
        due = std::min(due, scenes_.NextFrameDue(last));
    }
    return due;
}

std::uint64_t Runtime::SkipIdleFrames(std::uint64_t limit) {
    if (inFrame_) {
        throw std::logic_error("Runtime::SkipIdleFrames called from inside a frame");
    }
    const std::uint64_t last = clock_.Frame();
    const std::uint64_t due = NextFrameDue();
    // With last 10, due 15 and limit 100 this skips 4 frames, leaving the clock at 14 so that the
    // next RunFrame runs 15; a limit of 2 would stop at 12.
    const std::uint64_t skipped = std::min(due - last - 1, limit);
    if (skipped == 0) {
        return 0;
    }
    detail::currentRuntime = this;
    clock_.SkipTo(last + skipped);
    skippedFrames_ += skipped;
    tweens_.CatchUp();
    return skipped;
}

void Runtime::RunFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        RunFrame();
    }
}

} // namespace Lumora::Engine
