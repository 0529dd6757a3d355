#include "engine/runtime.h"

#include <stdexcept>

namespace Lumora::Engine {

namespace {

Runtime*& CurrentSlot() {
    static Runtime* current = nullptr;
    return current;
}

} // namespace

Runtime::Runtime() : routines_(clock_), tweens_(clock_) {
    CurrentSlot() = this;
}

Runtime::~Runtime() {
    // Routines and tweens first, while every object they may point at still exists; then the scenes,
    // whose hooks may start new ones, which go the same way.
    routines_.StopAll();
    tweens_.CancelAll();
    scenes_.CloseAll();
    routines_.StopAll();
    tweens_.CancelAll();
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
}

Runtime* Runtime::Current() {
    return CurrentSlot();
}

Runtime& Runtime::Get() {
    Runtime* current = CurrentSlot();
    if (current == nullptr) {
        throw std::logic_error("no runtime exists: construct a Runtime before running routines or tweens");
    }
    return *current;
}

void Runtime::ResetCurrent() {
    CurrentSlot() = nullptr;
}

void Runtime::RunFrame() {
    if (inFrame_) {
        throw std::logic_error("Runtime::RunFrame called from inside a frame");
    }
    inFrame_ = true;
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

void Runtime::RunFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        RunFrame();
    }
}

} // namespace Lumora::Engine
