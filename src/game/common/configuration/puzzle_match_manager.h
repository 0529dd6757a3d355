#pragma once

#include "engine/component.h"
#include "engine/run_static.h"
#include "game/common/configuration/game_configuration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Lumora::Game::Common {

class CoinsSystem;
class LivesSystem;

// The long-lived object that reads the configuration once and seeds the stored settings a first
// start lacks. It survives scene loads; a second one destroys itself.
class PuzzleMatchManager : public Engine::Component {
public:
    // The run's manager, null until one wakes (see Engine::RunValue).
    struct InstanceSlot {
        static constexpr const char* Name = "PuzzleMatchManager::instance";
        PuzzleMatchManager* value = nullptr;
    };
    static inline Engine::RunValue<InstanceSlot> instance;

    PuzzleMatchManager() = default;
    // A run that brings its own configuration (the scenario runner's "config") reads that document
    // in place of the built-in "game_configuration".
    explicit PuzzleMatchManager(std::optional<std::string> configurationDocument)
        : configurationDocument_(std::move(configurationDocument)) {}

    GameConfiguration gameConfig;
    // The accounts on the manager's own object, found when it wakes; null when the object has none.
    LivesSystem* livesSystem = nullptr;
    CoinsSystem* coinsSystem = nullptr;
    // The level picked on the level map; 0 when none.
    std::int32_t lastSelectedLevel = 0;
    // Set by the game scene when a win raised "next_level".
    bool unlockedNextLevel = false;

protected:
    // Throws DocumentError when the configuration is missing or cannot be read: the game cannot
    // start without it.
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<std::string> configurationDocument_;
};

} // namespace Lumora::Game::Common
