#include "game/ui/progress_bar.h"

#include "core/sound_manager.h"
#include "engine/image.h"
#include "game/ui/progress_star.h"

#include <algorithm>

namespace Lumora::Game::UI {

void ProgressBar::Fill(int score1, int score2, int score3) {
    if (progressBarImage != nullptr) {
        progressBarImage->fillAmount = 0.0f;
    }
    star1 = score1;
    star2 = score2;
    star3 = score3;
    UpdateProgressBar(0);
    star1Achieved = false;
    star2Achieved = false;
    star3Achieved = false;
}

void ProgressBar::UpdateProgressBar(int score) {
    if (progressBarImage != nullptr) {
        // Whole percents of the third threshold; in 64 bits, since a score times 100 overflows 32.
        const std::int64_t percent = star3 != 0 ? static_cast<std::int64_t>(score) * 100 / star3 : 0;
        // Beyond the third threshold the bar stays full; the front end draws no more than that.
        progressBarImage->fillAmount = std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
    }
    const struct {
        std::int32_t threshold;
        bool& achieved;
        ProgressStar* star;
    } stars[] = {{star1, star1Achieved, star1Image},
                 {star2, star2Achieved, star2Image},
                 {star3, star3Achieved, star3Image}};
    for (const auto& entry : stars) {
        if (entry.threshold <= score && !entry.achieved) {
            entry.achieved = true;
            if (entry.star != nullptr) {
                entry.star->Activate();
            }
            Core::SoundManager::Instance().Play(StarSound);
        }
    }
}

int ProgressBar::StarsAchieved() const {
    return (star1Achieved ? 1 : 0) + (star2Achieved ? 1 : 0) + (star3Achieved ? 1 : 0);
}

} // namespace Lumora::Game::UI
