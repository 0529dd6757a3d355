/*
 * Gathers the board's waits and durations in one struct of compile-time values, so code reads them
 * by name and needs no instance of it.
 */
#pragma once

namespace Lumora::Game::Common {

// Timings of the board, in seconds.
struct GameplayConstants {
    static constexpr float TimeBetweenRandomMatchSuggestions = 5.0f;
    static constexpr float TimeBetweenRewardedCandiesCreation = 0.2f;
    static constexpr float TimeBeforeTapToContinueDisplay = 2.0f;
    static constexpr float TimeBetweenRewardedCandiesExplosion = 0.5f;
    static constexpr float TimeToFinishExplosionsAfterTappingContinue = 1.0f;
    static constexpr float EndGamePopupDelay = 0.75f;
    static constexpr float TileFallingTime = 0.4f;
    static constexpr float PreGravityDelay = 0.2f;
    // Exceeds TileFallingTime by 0.2 seconds (0.6 against 0.4); changing either value shifts that
    // margin.
    static constexpr float PostGravityDelay = 0.6f;
    static constexpr float TimeBeforeRegenerateLevelCheck = 1.0f;
    static constexpr float RegenerateLevelDelay = 1.0f;
    static constexpr float PreCandyAwardPopupDelay = 1.0f;
    static constexpr float PostCandyAwardPopupDelay = 1.5f;
    static constexpr float CandyAwardPopupTimeShown = 1.8f;
    // Covers one half only: two halves take 0.3 seconds, against 0.2 for DelayForActualSwapping.
    static constexpr float HalfSwappingDelayForBackAndForth = 0.15f;
    static constexpr float DelayForActualSwapping = 0.2f;
};

} // namespace Lumora::Game::Common
