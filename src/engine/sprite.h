#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

// A picture drawn at its object's transform. Plain data: the window front end draws it, the rules
// only change what it shows and in which order.
class Sprite : public Component {
public:
    static constexpr std::string_view DefaultSortingLayer = "Default";

    std::string sprite; // picture name; empty draws nothing
    Color color = Color::White();
    std::string sortingLayerName = std::string(DefaultSortingLayer);
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1.0f, 1.0f}; // world units at scale 1

    // Drawing order of the layers, bottom to top, in the calling thread's current run (std::logic_error
    // without one). Starts as just "Default"; the game names its own.
    // Throws std::invalid_argument for an empty list, an empty name or a repeated name.
    static void SetSortingLayers(std::vector<std::string> bottomToTop);
    static const std::vector<std::string>& SortingLayers();
    // Position of the layer in the drawing order; a name that is not declared draws as "Default"
    // does, the way an engine falls back for a layer removed from its settings.
    static int SortingLayerIndex(std::string_view layerName);

    // Whether this sprite is drawn over `other`: higher layer, then higher order. Equal keys leave
    // the decision to the caller (creation order in the pick rule).
    int SortingLayerIndex() const { return SortingLayerIndex(sortingLayerName); }
    bool DrawsAbove(const Sprite& other) const;
};

} // namespace Lumora::Engine
