#pragma once

#include <cstdint>
#include <string_view>

namespace Lumora::Engine {
class KeyValueStore;
}

namespace Lumora::Game::UI {

// How big the layout is drawn: smaller for small screens, larger for large ones or far-off eyes.
enum class UiScale : std::int32_t { Small = -1, Normal = 0, Large = 1 };

// The player's comfort switches, stored beside sound and music. Each key's missing value (0) is the
// default, so a player who never opened the settings plays as before. The board's colours and motion
// and the hint's showing are the window's business alone: the rules never read them, so a game plays,
// hashes and replays the same whatever they are.
struct ComfortSettings {
    static constexpr std::string_view HighContrastKey = "high_contrast";
    static constexpr std::string_view ReduceMotionKey = "reduce_motion";
    // 1 hides the idle hint; the rules still choose it (the scenario state's "hint" lists it).
    static constexpr std::string_view IdleHintOffKey = "idle_hint_off";
    // -1 small, 0 normal, 1 large.
    static constexpr std::string_view UiScaleKey = "ui_scale";

    bool highContrast = false;
    bool reduceMotion = false;
    bool idleHint = true;
    UiScale uiScale = UiScale::Normal;

    // A stored value outside its range reads as the default.
    static ComfortSettings Read(const Engine::KeyValueStore& store);

    // The switches of the settings popup: a switch's stored value becomes 1 when it is 0 and 0 otherwise;
    // the UI scale goes small, normal, large and round again.
    static void Toggle(Engine::KeyValueStore& store, std::string_view key);
    static void NextUiScale(Engine::KeyValueStore& store);
};

// The factor the layout's canvas scaling is multiplied by.
float UiScaleFactor(UiScale scale);

} // namespace Lumora::Game::UI
