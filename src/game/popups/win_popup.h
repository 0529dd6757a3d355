#pragma once

#include "engine/event.h"
#include "engine/run_static.h"
#include "game/popups/end_game_popup.h"

#include <string>

namespace Lumora::Engine {
class Image;
class ParticleEffect;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

// Shown after a win with the stars of the score (three lit unless SetStars says fewer) and the score;
// "Collect" changes to the post-game scene, whose start hands control back to the host.
class WinPopup : public EndGamePopup {
public:
    static constexpr const char* Path = "Popups/WinPopup";

    // Raised by the game scene when the popup is open; a tap-to-continue popup still open closes on it.
    // Per run (see Engine::RunEvent).
    struct OpenSlot {
        static constexpr const char* Name = "WinPopup::Open";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<OpenSlot> Open;

    Engine::Image* star1 = nullptr;
    Engine::Image* star2 = nullptr;
    Engine::Image* star3 = nullptr;
    Engine::ParticleEffect* star1Particles = nullptr;
    Engine::ParticleEffect* star1WhiteParticles = nullptr;
    Engine::ParticleEffect* star2Particles = nullptr;
    Engine::ParticleEffect* star2WhiteParticles = nullptr;
    Engine::ParticleEffect* star3Particles = nullptr;
    Engine::ParticleEffect* star3WhiteParticles = nullptr;
    std::string disabledStarSprite = "star_disabled";

    // 2: the third star goes out; 1: the second and third; any other value (0): all three.
    void SetStars(int stars);
    void OnCollectButtonPressed();
};

} // namespace Lumora::Game::Popups
