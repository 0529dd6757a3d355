#pragma once

namespace Lumora::Engine {

// The size of the screen in pixels, as the layout and zoom rules see it: that of the calling thread's
// current run, which starts at the default size. Each call throws std::logic_error when the thread has no
// current Runtime.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int Width();
    static int Height();
    // Throws std::invalid_argument unless both sides are positive and at most MaxSide.
    static void SetSize(int width, int height);

    static constexpr int MaxSide = 16384;
};

} // namespace Lumora::Engine
