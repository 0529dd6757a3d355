/*
 * Opens an SdlWindow on SDL's dummy video driver and checks its pixel size and coordinate flip,
 * then makes opening fail and checks the error and the clean-up.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace Lumora::Platform::Sdl {
namespace {

// SDL reads the driver when its video starts, so each test sets it first.
void UseVideoDriver(const char* name) {
    ::setenv("SDL_VIDEODRIVER", name, 1);
}

TEST(SdlWindowTest, OpensAPortraitWindowWhoseRendererPixelsAreTheScreen) {
    UseVideoDriver("dummy");
    const SdlWindow window(WindowOptions{});
    ASSERT_NE(window.renderer(), nullptr);
    const WindowScale scale = window.Scale();
    EXPECT_EQ(scale.pixelWidth, 720);
    EXPECT_EQ(scale.pixelHeight, 1280);
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_TRUE(window.software()) << "the dummy driver has nothing to accelerate with; got "
                                   << window.rendererName();
    EXPECT_EQ(scale.ToScreen(0.0f, 0.0f), (Engine::Vector2{0.0f, 1280.0f}));
}

TEST(SdlWindowTest, ADriverThatCannotStartMeansNoDisplay) {
    UseVideoDriver("no-such-driver");
    try {
        const SdlWindow window(WindowOptions{});
        FAIL() << "a window opened without a video driver";
    } catch (const WindowError& error) {
        EXPECT_TRUE(error.noDisplay()) << error.what();
    }
    // Puts a working driver back for tests that run later in this process. The mask below is zero
    // only if the failed constructor undid its own video start, since no window object exists
    // whose destructor could do it.
    UseVideoDriver("dummy");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "nothing of SDL's video is left running";
}

} // namespace
} // namespace Lumora::Platform::Sdl
