#pragma once

#include <string>
#include <vector>

namespace Lumora::Game::UI {

// What the display shows now, read back from its texts and images: the scenario runner's "hud".
struct HudView {
    struct Goal {
        // The goal's amount text as shown; empty while the text is hidden (a met collect goal).
        std::string amount;
        bool tick = false;
    };

    std::string limit;
    std::string score;
    // Stars reached on the score bar.
    int stars = 0;
    // In the order of the level's goals.
    std::vector<Goal> goals;
};

} // namespace Lumora::Game::UI
