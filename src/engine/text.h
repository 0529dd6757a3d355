#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <string>

namespace Lumora::Engine {

enum class TextAlignment { Left, Center, Right };

// A line of text in its RectTransform. `localizationKey`, when set, names the table entry a
// localiser writes into `text`; the text shown is always `text`.
class Text : public Component {
public:
    std::string text;
    int fontSize = 36;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;
    std::string localizationKey;
};

} // namespace Lumora::Engine
