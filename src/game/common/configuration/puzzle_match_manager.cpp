/*
 * Wakes the game's long-lived manager: it claims the shared instance, keeps its object across
 * scene loads, finds the account components beside it, reads the configuration and then seeds the
 * stored settings. The configuration has to come before the seeding, because the first lives and
 * coins are taken from it. Destruction gives the shared instance back.
 */
#include "game/common/configuration/puzzle_match_manager.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/configuration/stored_keys.h"

namespace Lumora::Game::Common {

void PuzzleMatchManager::Awake() {
    // A duplicate is only marked here; the rest of the start-up still runs on it in this frame.
    if (instance == nullptr) {
        instance = this;
    } else if (instance != this) {
        Engine::GameObject::Destroy(&gameObject());
    }

    Engine::Scene* scene = gameObject().scene();
    if (scene != nullptr && scene->manager() != nullptr && gameObject().parent() == nullptr) {
        scene->manager()->DontDestroyOnLoad(gameObject());
    }

    livesSystem = gameObject().GetComponent<LivesSystem>();
    coinsSystem = gameObject().GetComponent<CoinsSystem>();

    // A document that cannot be read throws here, before any setting is written, so the store is
    // never seeded from a half-read configuration.
    gameConfig =
        configurationDocument_ ? ReadGameConfiguration(*configurationDocument_) : LoadGameConfiguration();

    auto& settings = Engine::Settings();
    // The test is for the key, not its value: a missing key also reads as 0, and a player who has
    // used up all lives or coins must not be refilled at the next start.
    if (!settings.HasKey(StoredKeys::NumLives)) {
        settings.SetInt(StoredKeys::NumLives, gameConfig.maxLives);
    }
    if (!settings.HasKey(StoredKeys::NumCoins)) {
        settings.SetInt(StoredKeys::NumCoins, gameConfig.initialCoins);
    }
    if (!settings.HasKey(StoredKeys::SoundEnabled)) {
        settings.SetInt(StoredKeys::SoundEnabled, 1);
    }
    if (!settings.HasKey(StoredKeys::MusicEnabled)) {
        settings.SetInt(StoredKeys::MusicEnabled, 1);
    }
}

void PuzzleMatchManager::OnDestroy() {
    // Nobody may reach a manager that is gone.
    if (instance == this) {
        // A duplicate never gets here, so its destruction leaves the first manager's claim in
        // place.
        instance = nullptr;
    }
}

} // namespace Lumora::Game::Common
