/*
 * Shows the built-in levels as buttons on a winding, scrollable path and keeps them in step with
 * the stored settings. Start builds the buttons once, fills them through Refresh and scrolls to
 * the next level; Update then refreshes the display and turns pointer drags into scrolling.
 * Refresh reads one entry for each button, so entries_[i] and buttons_[i] both belong to level i +
 * 1. Presses on a level, the coins button or the refill button are checked against open popups or
 * the stored state before they act.
 */
#include "game/scenes/level_map_scene.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/buy_coins_popup.h"
#include "game/popups/level_start_popup.h"
#include "game/popups/popup_support.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Lumora::Game::Scenes {

namespace StoredKeys = Common::StoredKeys;

namespace {

// The path's first level sits this far above the bottom of the screen, its last this far below the top.
constexpr float PathMargin = 360.0f;
constexpr float ReferenceHeight = 1920.0f;
constexpr int StarCount = 3;

// Null while there is no manager; callers test for it.
Common::PuzzleMatchManager* Manager() {
    return Common::PuzzleMatchManager::instance;
}

// Where level `index` (from 0) lies on the winding path, from the bottom of the unscrolled path.
Engine::Vector2 PathPoint(int index) {
    return {320.0f * std::sin(static_cast<float>(index) * 0.9f),
            PathMargin + static_cast<float>(index) * LevelMapScene::LevelSpacing};
}

} // namespace

// Probes Levels/1, Levels/2 and so on until a load fails, so a gap ends the count: with 1, 2 and 4
// present the result is 2. Each probe loads a level's text, so this is too costly to call every
// frame.
int LevelMapScene::BuiltInLevelCount() {
    int count = 0;
    while (Engine::Resources::LoadText("Levels/" + std::to_string(count + 1)).has_value()) {
        ++count;
    }
    return count;
}

std::vector<LevelMapEntry> LevelMapScene::ReadEntries(int levelCount) {
    const auto& settings = Engine::Settings();
    // "next_level" is the furthest level reached; 0 means 1.
    const int reached = std::max(1, settings.GetInt(StoredKeys::NextLevel, 0));
    std::vector<LevelMapEntry> entries;
    // A negative count would turn into a huge size in the cast, hence the lower bound of 0.
    entries.reserve(static_cast<std::size_t>(std::max(0, levelCount)));
    for (int level = 1; level <= levelCount; ++level) {
        LevelMapEntry entry;
        entry.level = level;
        // With 3 stored as the furthest level, levels 1 and 2 are open, 3 is open and next, and 4
        // onwards are locked. A level is therefore never locked and next at once.
        entry.locked = level > reached;
        entry.next = level == reached;
        // Stored values are held to what the map can draw: 0 to 3 stars, and no negative score.
        entry.stars = std::clamp(settings.GetInt(StoredKeys::LevelStarsKey(level), 0), 0, StarCount);
        entry.bestScore = std::max(0, settings.GetInt(StoredKeys::LevelScoreKey(level), 0));
        entries.push_back(entry);
    }
    return entries;
}

void LevelMapScene::Start() {
    BaseScene::Start();
    BuildPath();
    Refresh();
    // The next level starts a third of the way up the screen.
    for (const LevelMapEntry& entry : entries_) {
        if (entry.next) {
            // Level 5 lies at 1320, so the scroll becomes 1320 - 640 = 680, which puts it 640
            // units above the bottom. ScrollTo clamps the result, so levels near either end of the
            // path may sit lower or higher than that.
            ScrollTo(PathPoint(entry.level - 1).y - ReferenceHeight / 3.0f);
        }
    }
}

// Creates the objects for each level under `path` and collects pointers to them in buttons_. Start
// calls it once; clearing buttons_ does not remove objects already created under `path`.
void LevelMapScene::BuildPath() {
    if (path == nullptr) {
        return;
    }
    const int count = BuiltInLevelCount();
    buttons_.clear();
    for (int index = 0; index < count; ++index) {
        const int level = index + 1;
        // The dots between this level and the next.
        if (index + 1 < count) {
            // The dots divide the straight line between two levels into thirds. Between level 1 at
            // (0, 360) and level 2 at about (251, 600) they lie near (84, 440) and (167, 520).
            for (int dot = 1; dot <= 2; ++dot) {
                const float t = static_cast<float>(dot) / 3.0f;
                const Engine::Vector2 from = PathPoint(index);
                const Engine::Vector2 to = PathPoint(index + 1);
                Engine::GameObject& object = path->CreateChild("PathDot");
                auto& rect = object.AddComponent<Engine::RectTransform>();
                // Anchored to the bottom centre of the path, so the points from PathPoint can be
                // used as positions unchanged.
                rect.SetAnchorMin({0.5f, 0.0f});
                rect.SetAnchorMax({0.5f, 0.0f});
                rect.SetSizeDelta({40.0f, 40.0f});
                rect.SetAnchoredPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                object.AddComponent<Engine::Image>().sprite = "Map/path_dot";
            }
        }
        LevelMapButton button;
        Engine::GameObject& object = path->CreateChild("Level" + std::to_string(level));
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchorMin({0.5f, 0.0f});
        rect.SetAnchorMax({0.5f, 0.0f});
        rect.SetSizeDelta({180.0f, 180.0f});
        rect.SetAnchoredPosition(PathPoint(index));
        button.object = &object;
        button.image = &object.AddComponent<Engine::Image>();
        button.button = &object.AddComponent<Engine::Button>();
        // `level` is captured by value because it is a local of this loop pass; `this` must
        // outlive the button's subscription.
        button.button->onClick.Subscribe([this, level] { OnLevelButtonPressed(level); });

        Engine::GameObject& highlight = object.CreateChild("Highlight");
        auto& highlightRect = highlight.AddComponent<Engine::RectTransform>();
        highlightRect.SetSizeDelta({240.0f, 240.0f});
        highlight.AddComponent<Engine::Image>().sprite = "Map/level_highlight";
        // The highlight is larger than the button, 240 against 180 units, and must not catch the
        // pointer in its place.
        highlight.GetComponent<Engine::Image>()->raycastTarget = false;
        button.highlight = &highlight;

        Engine::GameObject& number = object.CreateChild("Number");
        number.AddComponent<Engine::RectTransform>().SetSizeDelta({180.0f, 100.0f});
        auto& numberText = number.AddComponent<Engine::Text>();
        numberText.text = std::to_string(level);
        numberText.fontSize = 64;

        Engine::GameObject& lock = object.CreateChild("Lock");
        // A badge at the lower right, so that the number stays readable on a locked level.
        auto& lockRect = lock.AddComponent<Engine::RectTransform>();
        lockRect.SetSizeDelta({72.0f, 80.0f});
        lockRect.SetAnchoredPosition({60.0f, -56.0f});
        lock.AddComponent<Engine::Image>().sprite = "Map/lock";
        button.lock = &lock;

        for (int star = 0; star < StarCount; ++star) {
            Engine::GameObject& starObject = object.CreateChild("Star" + std::to_string(star + 1));
            auto& starRect = starObject.AddComponent<Engine::RectTransform>();
            starRect.SetSizeDelta({56.0f, 56.0f});
            // The stars stand at x = -60, 0 and 60, the middle one 12 units higher, which gives a
            // shallow arch above the button.
            starRect.SetAnchoredPosition(
                {-60.0f + 60.0f * static_cast<float>(star), star == 1 ? 104.0f : 92.0f});
            button.stars.push_back(&starObject.AddComponent<Engine::Image>());
        }

        Engine::GameObject& score = object.CreateChild("Score");
        auto& scoreRect = score.AddComponent<Engine::RectTransform>();
        scoreRect.SetSizeDelta({240.0f, 50.0f});
        scoreRect.SetAnchoredPosition({0.0f, -115.0f});
        button.score = &score.AddComponent<Engine::Text>();
        button.score->fontSize = 32;
        buttons_.push_back(button);
    }
}

// Needs a button completed by BuildPath: its pointers are used without a test and `stars` must
// hold StarCount images.
void LevelMapScene::ShowEntry(const LevelMapEntry& entry, LevelMapButton& button) {
    button.image->sprite = entry.locked ? "Map/level_locked"
                           : entry.next ? "Map/level_next"
                                        : "Map/level_open";
    button.lock->SetActive(entry.locked);
    button.highlight->SetActive(entry.next);
    for (int star = 0; star < StarCount; ++star) {
        Engine::Image& image = *button.stars[static_cast<std::size_t>(star)];
        // Two earned stars light images 0 and 1 and leave image 2 off. On a locked level all three
        // are hidden.
        image.sprite = star < entry.stars ? "Map/star_on" : "Map/star_off";
        image.gameObject().SetActive(!entry.locked);
    }
    button.score->text = entry.bestScore > 0 ? std::to_string(entry.bestScore) : std::string();
}

// Takes the level count from buttons_ rather than probing the level files again, which matters
// because Update calls this each frame while livesText is set. The same count keeps entries_ and
// buttons_ equally long.
void LevelMapScene::Refresh() {
    entries_ = ReadEntries(static_cast<int>(buttons_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        ShowEntry(entries_[i], buttons_[i]);
    }
    const auto& settings = Engine::Settings();
    const int lives = settings.GetInt(StoredKeys::NumLives, 0);
    const Common::PuzzleMatchManager* manager = Manager();
    // Without a manager the maximum is 0, so the countdown is left out and the refill button is
    // hidden.
    const int maxLives = manager != nullptr ? manager->gameConfig.maxLives : 0;
    if (coinsText != nullptr) {
        coinsText->text = std::to_string(settings.GetInt(StoredKeys::NumCoins, 0));
    }
    if (livesText != nullptr) {
        std::string text = std::to_string(lives);
        const std::int64_t wait = manager != nullptr && manager->livesSystem != nullptr
                                      ? manager->livesSystem->SecondsToNextLife()
                                      : -1;
        // The countdown shows only while lives are missing and the wait is not negative; -1 stands
        // in when there is no lives system. With 3 lives and 125 seconds to go the text is "3
        // 02:05". Minutes are not wrapped into hours.
        if (lives < maxLives && wait >= 0) {
            text += fmt::format("  {:02}:{:02}", wait / 60, wait % 60);
        }
        livesText->text = text;
    }
    if (refillButton != nullptr) {
        refillButton->gameObject().SetActive(lives < maxLives);
    }
}

float LevelMapScene::maxScroll() const {
    if (buttons_.empty()) {
        return 0.0f;
    }
    // Ten levels end at 360 + 9 * 240 = 2520; with the margin the path is 2880 high and scrolls by
    // up to 960. Five levels need only 1680, less than the screen, so the limit is 0.
    const float top = PathPoint(static_cast<int>(buttons_.size()) - 1).y + PathMargin;
    return std::max(0.0f, top - ReferenceHeight);
}

void LevelMapScene::ScrollTo(float scroll) {
    // scroll_ is kept in range even when there is no path to move. The path shifts down by the
    // scroll, which brings higher levels into view.
    scroll_ = std::clamp(scroll, 0.0f, maxScroll());
    if (path != nullptr) {
        if (auto* rect = path->GetComponent<Engine::RectTransform>()) {
            rect->SetAnchoredPosition({0.0f, -scroll_});
        }
    }
}

float LevelMapScene::CanvasUnitsPerPixel() const {
    const int height = Engine::Screen::Height();
    // On a screen 960 pixels high one pixel is 2 canvas units. A height of 0 or less falls back to
    // 1 and avoids the division.
    return height > 0 ? ReferenceHeight / static_cast<float>(height) : 1.0f;
}

void LevelMapScene::Update() {
    // The countdown of the next life moves on.
    if (livesText != nullptr) {
        // Done before the popup test, so coins, lives and countdown stay current behind an open
        // popup.
        Refresh();
    }
    if (ArePopupsOpen()) {
        // Ends a drag under way, so the path does not jump when the popup closes with the pointer
        // still held.
        dragging_ = false;
        return;
    }
    const float y = Engine::Input::mousePosition().y;
    if (Engine::Input::GetMouseButtonDown(0)) {
        dragging_ = true;
        dragStartY_ = y;
        dragStartScroll_ = scroll_;
        // Reset only here, at the next press, so the distance of the last drag can still be read
        // when its release arrives as a button press.
        dragDistance_ = 0.0f;
    } else if (dragging_ && Engine::Input::GetMouseButton(0)) {
        // The path follows the finger: moving it up brings the lower levels into view.
        const float moved = (y - dragStartY_) * CanvasUnitsPerPixel();
        // Keeps the furthest distance, not the current one: a drag of 50 units that returns to its
        // start still counts as 50 and is no press.
        dragDistance_ = std::max(dragDistance_, std::abs(moved));
        ScrollTo(dragStartScroll_ - moved);
    } else if (!Engine::Input::GetMouseButtonUp(0)) {
        dragging_ = false;
    }
}

void LevelMapScene::OnLevelButtonPressed(int level) {
    // The release that ends a scroll is not a press of the level under it.
    if (dragDistance_ > DragThreshold || ArePopupsOpen()) {
        return;
    }
    // The range test comes first, because the lock is looked up at level - 1.
    if (level < 1 || level > static_cast<int>(entries_.size()) ||
        entries_[static_cast<std::size_t>(level - 1)].locked) {
        Popups::Support::PlaySound("Error");
        return;
    }
    // The popup learns its level through the callback, which captures the number by value.
    OpenPopup<Popups::LevelStartPopup>(StartPopupPath,
                                       [level](Popups::LevelStartPopup* popup) { popup->SetLevel(level); });
}

void LevelMapScene::OnCoinsButtonPressed() {
    if (!ArePopupsOpen()) {
        OpenPopup<Popups::BuyCoinsPopup>(Popups::BuyCoinsPopup::Path);
    }
}

void LevelMapScene::OnRefillButtonPressed() {
    Common::PuzzleMatchManager* manager = Manager();
    if (manager == nullptr || manager->coinsSystem == nullptr || manager->livesSystem == nullptr) {
        return;
    }
    auto& settings = Engine::Settings();
    // A negative configured cost counts as 0, so a refill never adds coins.
    const int cost = std::max(0, manager->gameConfig.livesRefillCost);
    const int lives = settings.GetInt(StoredKeys::NumLives, 0);
    // Both refusals come before anything is spent. Having exactly `cost` coins is enough.
    if (lives >= manager->gameConfig.maxLives || settings.GetInt(StoredKeys::NumCoins, 0) < cost) {
        Popups::Support::PlaySound("Error");
        return;
    }
    manager->coinsSystem->SpendCoins(cost);
    // The number of calls is fixed from the lives read before paying: with 2 of 5 lives
    // GiveBackLife runs three times.
    for (int missing = manager->gameConfig.maxLives - lives; missing > 0; --missing) {
        manager->livesSystem->GiveBackLife();
    }
    Popups::Support::PlaySound("CoinsPopButton");
    Refresh();
}

} // namespace Lumora::Game::Scenes
