/*
 * Translates between the stored integers and the comfort settings. Read turns them into a checked
 * struct, Toggle and NextUiScale write the next value back to the store, and UiScaleFactor turns a
 * scale into a number for the layout. A struct read earlier does not follow later writes.
 */
#include "game/ui/comfort_settings.h"

#include "engine/key_value_store.h"

namespace Lumora::Game::UI {

ComfortSettings ComfortSettings::Read(const Engine::KeyValueStore& store) {
    ComfortSettings settings;
    settings.highContrast = store.GetInt(HighContrastKey) == 1;
    settings.reduceMotion = store.GetInt(ReduceMotionKey) == 1;
    // Stored the other way round, so that a missing value leaves the hint on.
    settings.idleHint = store.GetInt(IdleHintOffKey) != 1;
    const std::int32_t scale = store.GetInt(UiScaleKey);
    // Checked before the cast: a stored 7 keeps Normal.
    if (scale >= static_cast<std::int32_t>(UiScale::Small) &&
        scale <= static_cast<std::int32_t>(UiScale::Large)) {
        settings.uiScale = static_cast<UiScale>(scale);
    }
    return settings;
}

void ComfortSettings::Toggle(Engine::KeyValueStore& store, std::string_view key) {
    store.SetInt(key, store.GetInt(key) == 0 ? 1 : 0);
}

void ComfortSettings::NextUiScale(Engine::KeyValueStore& store) {
    // Going through Read means an out-of-range value steps on from Normal, to Large.
    switch (Read(store).uiScale) {
    case UiScale::Small:
        store.SetInt(UiScaleKey, static_cast<std::int32_t>(UiScale::Normal));
        break;
    case UiScale::Normal:
        store.SetInt(UiScaleKey, static_cast<std::int32_t>(UiScale::Large));
        break;
    case UiScale::Large:
        store.SetInt(UiScaleKey, static_cast<std::int32_t>(UiScale::Small));
        break;
    }
}

float UiScaleFactor(UiScale scale) {
    switch (scale) {
    case UiScale::Small:
        return 0.85f;
    case UiScale::Large:
        return 1.2f;
    case UiScale::Normal:
        break;
    }
    return 1.0f;
}

} // namespace Lumora::Game::UI
