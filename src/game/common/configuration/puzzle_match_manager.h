#pragma once

#include "engine/component.h"
#include "game/common/configuration/game_configuration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Lumora::Game::Common {

// The long-lived object that reads the configuration once and seeds the stored settings a first
// start lacks. It survives scene loads; a second one destroys itself.
class PuzzleMatchManager : public Engine::Component {
public:
    static PuzzleMatchManager* instance;

    PuzzleMatchManager() = default;
    // A run that brings its own configuration (the scenario runner's "config") reads that document
    // in place of the built-in "game_configuration".
    explicit PuzzleMatchManager(std::optional<std::string> configurationDocument)
        : configurationDocument_(std::move(configurationDocument)) {}

    GameConfiguration gameConfig;
    // The level picked on the level map; 0 when none.
    std::int32_t lastSelectedLevel = 0;
    // Set by the game scene when a win raised "next_level".
    bool unlockedNextLevel = false;

    // Forgets the registered manager, so that no test sees another's.
    static void ResetStatics();

protected:
    // Throws DocumentError when the configuration is missing or cannot be read: the game cannot
    // start without it.
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<std::string> configurationDocument_;
};

} // namespace Lumora::Game::Common
