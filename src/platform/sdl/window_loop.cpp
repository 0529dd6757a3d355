/*
 * Runs simulation and drawing in one thread, in turns. Each turn empties SDL's event queue, asks
 * the pacer how many frames are due, runs them through the hooks, then draws and presents one
 * picture. The scale kept between turns goes with each event to the input, so a size event updates
 * it before later events in the queue are handled.
 */
#include "platform/sdl/window_loop.h"

#include "engine/runtime.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <chrono>

namespace Lumora::Platform::Sdl {

namespace {

bool ChangesOutputSize(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                             event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED);
}

} // namespace

void RunWindowLoop(SdlWindow& window, SceneRenderer& renderer, const WindowLoopHooks& hooks) {
    SdlInput input(hooks.escape, hooks.currentGame);
    WindowScale scale = window.Scale();
    FramePacer pacer;
    while (true) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                return;
            }
            if (ChangesOutputSize(event)) {
                const WindowScale now = window.Scale();
                // The hook hears of a change in pixels only, while the scale is replaced either
                // way.
                if (now.pixelWidth != scale.pixelWidth || now.pixelHeight != scale.pixelHeight) {
                    hooks.resized(now.pixelWidth, now.pixelHeight);
                }
                scale = now;
                continue;
            }
            input.Handle(event, hooks.currentRun(), scale);
        }
        const int frames = pacer.FramesDue();
        if (frames == 0) {
            // The cast cuts fractions: 16.7 ms becomes 16.
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(pacer.UntilNextFrame());
            // Woken a little early rather than late: the next turn finds the frame due or waits again.
            SDL_Delay(static_cast<Uint32>(wait.count()));
            continue;
        }
        // If 3 frames are due, 3 are simulated but one picture is drawn. The current run is asked
        // for anew each time, since a frame may change it.
        for (int i = 0; i < frames; ++i) {
            hooks.runFrame();
            input.AfterFrame(hooks.currentRun());
        }
        if (hooks.afterFrames) {
            hooks.afterFrames();
        }
        Engine::Runtime& run = hooks.currentRun();
        renderer.Draw(run);
        input.DrawMarks(window.renderer(), run.screenHeight());
        SDL_RenderPresent(window.renderer());
    }
}

} // namespace Lumora::Platform::Sdl
