#pragma once

namespace Lumora::Engine {

// The size of the screen in pixels, as the layout and zoom rules see it.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int Width();
    static int Height();
    // Throws std::invalid_argument unless both sides are positive and at most MaxSide.
    static void SetSize(int width, int height);
    static void ResetForTests();

    static constexpr int MaxSide = 16384;
};

} // namespace Lumora::Engine
