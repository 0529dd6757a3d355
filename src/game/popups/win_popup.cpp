#include "game/popups/win_popup.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_effect.h"

namespace Lumora::Game::Popups {

namespace {

void PutOut(Engine::Image* star, const std::string& disabledSprite, Engine::ParticleEffect* particles,
            Engine::ParticleEffect* whiteParticles) {
    if (star != nullptr) {
        star->sprite = disabledSprite;
    }
    for (Engine::ParticleEffect* effect : {particles, whiteParticles}) {
        if (effect != nullptr) {
            effect->gameObject().SetActive(false);
        }
    }
}

} // namespace

void WinPopup::SetStars(int stars) {
    // Three lit stars are the template's own look: the scene shows them by not calling this at all.
    PutOut(star3, disabledStarSprite, star3Particles, star3WhiteParticles);
    if (stars != 2) {
        PutOut(star2, disabledStarSprite, star2Particles, star2WhiteParticles);
    }
    if (stars != 1 && stars != 2) {
        PutOut(star1, disabledStarSprite, star1Particles, star1WhiteParticles);
    }
}

void WinPopup::OnCollectButtonPressed() {
    LeaveToPostGame();
}

} // namespace Lumora::Game::Popups
