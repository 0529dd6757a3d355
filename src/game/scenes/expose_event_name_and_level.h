#pragma once

#include "engine/run_static.h"

#include <string>

namespace Lumora::Game::Scenes {

// What the loading screen's level and event texts show. Not yet: the text component itself (its `level`
// and RefreshValues) comes with the loading scene; the host bridge already fills the event name.
struct ExposeEventNameAndLevel {
    // The host's event name, empty until the host bridge sets it (per run, see Engine::RunValue).
    struct LocalizedEventNameSlot {
        static constexpr const char* Name = "ExposeEventNameAndLevel::localizedEventName";
        std::string value;
    };
    static inline Engine::RunValue<LocalizedEventNameSlot> localizedEventName;
};

} // namespace Lumora::Game::Scenes
