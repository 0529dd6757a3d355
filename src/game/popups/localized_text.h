#pragma once

#include "engine/component.h"
#include "engine/event.h"

#include <string>
#include <vector>

namespace Lumora::Engine {
class Text;
}

namespace Lumora::Game::Popups {

// A text filled from the selected locale's table: the string of `key` with `arguments` for "{0}", "{1}",
// ..., written again whenever the selected locale changes.
class LocalizedText : public Engine::Component {
public:
    // The text written to; the object's own Text when left null.
    Engine::Text* text = nullptr;
    std::string key;
    std::vector<std::string> arguments;

    void SetKey(std::string newKey);
    void SetArguments(std::vector<std::string> newArguments);
    // Writes the string now.
    void RefreshString();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription localeChanged_;
    bool listening_ = false;
};

} // namespace Lumora::Game::Popups
