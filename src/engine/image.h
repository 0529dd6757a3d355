#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <string>

namespace Lumora::Engine {

// A picture filling its RectTransform. Plain data for the front end.
class Image : public Component {
public:
    std::string sprite; // picture name; empty draws a plain rectangle of `color`
    Color color = Color::White();
    float fillAmount = 1.0f; // 0..1 of the picture shown, for bars; the front end clamps
    bool greyscale = false;
    bool raycastTarget = true;
    bool preserveAspect = false;
};

} // namespace Lumora::Engine
