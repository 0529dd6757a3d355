#pragma once

namespace Lumora::Game::Common {

// Something on a board cell that can be drawn above the rest while a hint or a power-up points at it:
// tiles, background cells and element objects.
class IHighlightable {
public:
    virtual ~IHighlightable() = default;

    virtual void Highlight() = 0;
    virtual void Unhighlight() = 0;

protected:
    IHighlightable() = default;
    IHighlightable(const IHighlightable&) = default;
    IHighlightable& operator=(const IHighlightable&) = default;
};

} // namespace Lumora::Game::Common
