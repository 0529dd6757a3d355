/*
 * Keeps the drawing order of sorting layers in the current Runtime and ranks sprites by it.
 * Comparing two sprites looks both layer names up in that list each time, so a new list takes
 * effect at the next comparison.
 */
#include "engine/sprite.h"

#include "engine/runtime.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Lumora::Engine {

namespace {
std::vector<std::string>& Layers() {
    return Runtime::Get("Sprite sorting layers").sortingLayers();
}
} // namespace

void Sprite::SetSortingLayers(std::vector<std::string> bottomToTop) {
    if (bottomToTop.empty()) {
        throw std::invalid_argument("Sorting layers: the list is empty");
    }
    // The whole list is checked before the stored one is touched, so a rejected list leaves the
    // old order standing.
    for (std::size_t i = 0; i < bottomToTop.size(); ++i) {
        if (bottomToTop[i].empty()) {
            throw std::invalid_argument("Sorting layers: entry " + std::to_string(i) + " has no name");
        }
        if (std::find(bottomToTop.begin(), bottomToTop.begin() + static_cast<std::ptrdiff_t>(i),
                      bottomToTop[i]) != bottomToTop.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw std::invalid_argument("Sorting layers: \"" + bottomToTop[i] + "\" is named twice");
        }
    }
    Layers() = std::move(bottomToTop);
}

const std::vector<std::string>& Sprite::SortingLayers() {
    return Layers();
}

int Sprite::SortingLayerIndex(std::string_view layerName) {
    const std::vector<std::string>& layers = Layers();
    // Stays 0, the bottom layer, when "Default" is not declared either. With Back, Default, UI,
    // the name "UI" gives 2 and an unknown "Fog" gives 1.
    int fallback = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == layerName) {
            return static_cast<int>(i);
        }
        if (layers[i] == DefaultSortingLayer) {
            fallback = static_cast<int>(i);
        }
    }
    return fallback;
}

bool Sprite::DrawsAbove(const Sprite& other) const {
    const int layer = SortingLayerIndex();
    const int otherLayer = other.SortingLayerIndex();
    if (layer != otherLayer) {
        return layer > otherLayer;
    }
    return sortingOrder > other.sortingOrder;
}

} // namespace Lumora::Engine
