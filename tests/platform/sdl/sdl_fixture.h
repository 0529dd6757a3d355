#pragma once

#include "platform/sdl/sdl_handles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Lumora::Platform::Sdl::Testing {

// The size the window opens at, and the golden pictures' size.
constexpr int TargetWidth = 720;
constexpr int TargetHeight = 1280;

// SDL on the dummy video driver with the software renderer drawing into a surface of the target size:
// no display is needed, and the pixels are the same on every machine.
class SdlTest : public ::testing::Test {
protected:
    SdlTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        target.reset(
            SDL_CreateRGBSurfaceWithFormat(0, TargetWidth, TargetHeight, 32, SDL_PIXELFORMAT_RGBA32));
        if (target != nullptr) {
            renderer = SDL_CreateSoftwareRenderer(target.get());
        }
    }
    ~SdlTest() override {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        target.reset();
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    void SetUp() override {
        ASSERT_TRUE(started_) << SDL_GetError();
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }

    // What the renderer has drawn so far, read back as a window's frame would be before it is presented.
    SurfacePtr ReadBack() const {
        SurfacePtr copy(
            SDL_CreateRGBSurfaceWithFormat(0, TargetWidth, TargetHeight, 32, SDL_PIXELFORMAT_RGBA32));
        if (copy != nullptr &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) != 0) {
            ADD_FAILURE() << "SDL_RenderReadPixels: " << SDL_GetError();
        }
        return copy;
    }

    static std::filesystem::path TestDirectory() { return LUMORA_TEST_DIR; }
    static std::filesystem::path FixtureArt() { return TestDirectory() / "fixtures" / "art"; }
    static std::filesystem::path GameArt() { return std::filesystem::path(LUMORA_RESOURCES_DIR) / "art"; }

    SurfacePtr target;
    SDL_Renderer* renderer = nullptr;

private:
    bool started_ = false;
};

} // namespace Lumora::Platform::Sdl::Testing
