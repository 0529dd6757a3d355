#pragma once

#include "core/popup.h"
#include "game/common/vocabulary/enums.h"

#include <array>

namespace Lumora::Engine {
class AssetCatalog;
class Button;
class GameObject;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

// The level map's start popup: the level's goals as the HUD shows them, the boosters the player owns to
// choose from, and "Play", which plays the level with the standalone bridge. A booster the player owns
// none of is bought for `BoosterPrice` coins when pressed. Without a life, "Play" only tells the wait.
class LevelStartPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/LevelStartPopup";
    static constexpr int BoosterPrice = 300;
    // In the order of their numbers: bomb, firework, crystal ball.
    static constexpr std::array<Common::BoosterType, 3> Boosters = {
        Common::BoosterType::Bomb, Common::BoosterType::Firework, Common::BoosterType::CrystalBall};

    struct BoosterToggle {
        Engine::Button* button = nullptr;
        Engine::Text* countText = nullptr;
        Engine::GameObject* selectedMark = nullptr;
    };

    Engine::Text* levelText = nullptr;
    Engine::Text* noLivesText = nullptr;
    Engine::GameObject* goalGroup = nullptr;
    std::array<BoosterToggle, 3> boosterToggles;

    static void RegisterTemplate(Engine::AssetCatalog& catalog);

    // Shows the level's goals and the boosters; a level that cannot be read shows none.
    void SetLevel(int level);
    int level() const { return level_; }
    bool IsSelected(Common::BoosterType type) const;

    void OnBoosterPressed(std::size_t index);
    void OnPlayButtonPressed();

private:
    void ShowBoosters();

    int level_ = 0;
    std::array<bool, 3> selected_{};
    bool playing_ = false;
};

} // namespace Lumora::Game::Popups
