#pragma once

#include "core/base_scene.h"

#include <string>
#include <vector>

namespace Lumora::Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {

// One level as the map shows it, from the stored settings.
struct LevelMapEntry {
    int level = 0;
    bool locked = true;
    // The level the player is due to play next ("next_level", held to the levels there are).
    bool next = false;
    int stars = 0;
    int bestScore = 0;
};

// The level's button on the path and the parts that show its entry.
struct LevelMapButton {
    Engine::GameObject* object = nullptr;
    Engine::Button* button = nullptr;
    Engine::Image* image = nullptr;
    Engine::GameObject* lock = nullptr;
    Engine::GameObject* highlight = nullptr;
    std::vector<Engine::Image*> stars;
    Engine::Text* score = nullptr;
};

// The standalone game's home: the built-in levels on a winding path that scrolls with a pointer drag,
// each with its stars and best score, locked until the one before is won, the next one highlighted;
// the coins and lives with their shops. Pressing an open level opens its start popup.
class LevelMapScene : public Core::BaseScene {
public:
    static constexpr const char* SceneName = "LevelMapScene";
    static constexpr const char* StartPopupPath = "Popups/LevelStartPopup";
    // Canvas units between two levels along the path.
    static constexpr float LevelSpacing = 240.0f;
    // A pointer that moved further than this (canvas units) while held was a scroll, not a press.
    static constexpr float DragThreshold = 24.0f;

    // The parent of the level buttons, moved by the scroll.
    Engine::GameObject* path = nullptr;
    Engine::Text* coinsText = nullptr;
    Engine::Text* livesText = nullptr;
    Engine::Button* refillButton = nullptr;

    // The entries as the stored settings give them now, level 1 first.
    static std::vector<LevelMapEntry> ReadEntries(int levelCount);
    // The consecutive built-in levels from "Levels/1".
    static int BuiltInLevelCount();

    const std::vector<LevelMapEntry>& entries() const { return entries_; }
    const std::vector<LevelMapButton>& buttons() const { return buttons_; }
    float scroll() const { return scroll_; }
    float maxScroll() const;
    void ScrollTo(float scroll);

    // Reads the stored settings again and shows them (after a purchase, a popup closing).
    void Refresh();
    void OnLevelButtonPressed(int level);
    void OnCoinsButtonPressed();
    // Buys the lives back to full for the configuration's `livesRefillCost` coins.
    void OnRefillButtonPressed();

protected:
    void Start() override;
    void Update() override;

private:
    void BuildPath();
    void ShowEntry(const LevelMapEntry& entry, LevelMapButton& button);
    float CanvasUnitsPerPixel() const;

    std::vector<LevelMapEntry> entries_;
    std::vector<LevelMapButton> buttons_;
    float scroll_ = 0.0f;
    bool dragging_ = false;
    float dragStartY_ = 0.0f;
    float dragStartScroll_ = 0.0f;
    float dragDistance_ = 0.0f;
};

} // namespace Lumora::Game::Scenes
