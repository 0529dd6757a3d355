#pragma once

#include "engine/component.h"
#include "engine/run_static.h"

#include <cstdint>
#include <string>

namespace Lumora::Game::Popups {
class LocalizedText;
}

namespace Lumora::Game::Scenes {

// Feeds the loading screen's level and event texts: the localised text beside it gets the level as its
// argument {0} and the host's event name as {1}, so each text's string picks what it shows
// ("Level {0}", "{1}").
class ExposeEventNameAndLevel : public Engine::Component {
public:
    // The host's event name, empty until the host bridge sets it (per run, see Engine::RunValue).
    struct LocalizedEventNameSlot {
        static constexpr const char* Name = "ExposeEventNameAndLevel::localizedEventName";
        std::string value;
    };
    static inline Engine::RunValue<LocalizedEventNameSlot> localizedEventName;

    std::int32_t level = 0;
    // The text fed; the object's own when left null.
    Popups::LocalizedText* localizedText = nullptr;

    // The level becomes the manager's last selected one (0 without a manager); the text gets the values.
    void RefreshValues();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Lumora::Game::Scenes
