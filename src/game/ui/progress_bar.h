#pragma once

#include "engine/component.h"

#include <cstdint>

namespace Lumora::Engine {
class Image;
}

namespace Lumora::Game::UI {

class ProgressStar;

// The score bar with the level's three star thresholds. It is full at the third threshold and moves
// in whole percents; each star lights, with its sound, the first time the score reaches it.
class ProgressBar : public Engine::Component {
public:
    static constexpr const char* StarSound = "StarProgressBar";

    Engine::Image* progressBarImage = nullptr;
    ProgressStar* star1Image = nullptr;
    ProgressStar* star2Image = nullptr;
    ProgressStar* star3Image = nullptr;
    std::int32_t star1 = 0;
    std::int32_t star2 = 0;
    std::int32_t star3 = 0;
    bool star1Achieved = false;
    bool star2Achieved = false;
    bool star3Achieved = false;

    void Fill(int score1, int score2, int score3);
    void UpdateProgressBar(int score);

    // Stars reached since the last Fill.
    int StarsAchieved() const;
};

} // namespace Lumora::Game::UI
