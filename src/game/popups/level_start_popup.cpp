/*
 * Builds the popup that precedes a level and runs its choices. The catalog gets a build function
 * that makes the object tree and wires the popup's fields and button callbacks; SetLevel then
 * fills in the title, booster counts and goals. Booster presses change the stored counts and the
 * selection, and Play writes that selection to the settings before handing the level over. What
 * the player owns is read from the settings each time, so the popup itself holds just the level,
 * the selection and the playing flag.
 */
#include "game/popups/level_start_popup.h"

#include "core/scene_transition.h"
#include "engine/asset_catalog.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/object_template.h"
#include "engine/rect_transform.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/common/state/game_state.h"
#include "game/invokers/host_bridge.h"
#include "game/popups/localized_text.h"
#include "game/popups/popup_support.h"
#include "game/ui/base_goal_ui_element.h"
#include "game/ui/goal_ui_element_factory.h"

#include <string>

namespace Lumora::Game::Popups {

namespace StoredKeys = Common::StoredKeys;

namespace {

constexpr const char* GameSceneName = "GameScene";

// Adds the RectTransform, so it is called once per object. Without a position the object sits at
// the zero offset from its anchor.
Engine::RectTransform& Place(Engine::GameObject& object, Engine::Vector2 size,
                             Engine::Vector2 position = {}) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// The box is 800 by 110 whatever the font size, and the text starts empty; the caller writes the
// string through the returned reference.
Engine::Text& AddText(Engine::GameObject& parent, const char* name, Engine::Vector2 position, int fontSize) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, {800.0f, 110.0f}, position);
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    return text;
}

// Returns the Button without a label or a callback, so that the caller can add children to it and
// subscribe.
Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name, const char* sprite,
                          Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, size, position);
    object.AddComponent<Engine::Image>().sprite = sprite;
    return object.AddComponent<Engine::Button>();
}

// Same order as LevelStartPopup::Boosters: the build loop reads both with one index, so a change
// to either list must be made in both.
constexpr std::array<const char*, 3> BoosterPictures = {"booster_bomb", "booster_firework",
                                                        "booster_crystal_ball"};

// The popup component is added early because the later steps store pointers in its fields. The
// callbacks capture it by reference, which works because the buttons are children of the object
// that carries it.
void BuildLevelStartPopup(Engine::GameObject& object) {
    object.name = "LevelStartPopup";
    Place(object, {960.0f, 1300.0f});
    object.AddComponent<Engine::Image>().sprite = "popup_background";
    auto& popup = object.AddComponent<LevelStartPopup>();
    popup.levelText = &AddText(object, "Title", {0.0f, 540.0f}, 80);
    Engine::Text& goalsTitle = AddText(object, "GoalsTitle", {0.0f, 400.0f}, 48);
    auto& localized = goalsTitle.gameObject().AddComponent<LocalizedText>();
    localized.text = &goalsTitle;
    localized.SetKey("match3_goals_title");
    Engine::GameObject& goals = object.CreateChild("GoalGroup");
    Place(goals, {800.0f, 240.0f}, {0.0f, 230.0f});
    popup.goalGroup = &goals;
    for (std::size_t i = 0; i < popup.boosterToggles.size(); ++i) {
        // The object is named after the enum's number, not the loop index, so reordering the list
        // would not rename a booster's button.
        const auto number = static_cast<int>(LevelStartPopup::Boosters[i]);
        // The buttons are 280 apart around the middle: x is -280, 0 and 280 for i = 0, 1 and 2. At
        // 220 wide, that leaves 60 between neighbours.
        Engine::Button& button =
            AddButton(object, "Booster" + std::to_string(number), BoosterPictures[i],
                      {-280.0f + 280.0f * static_cast<float>(i), -60.0f}, {220.0f, 220.0f});
        auto& toggle = popup.boosterToggles[i];
        toggle.button = &button;
        toggle.countText = &AddText(button.gameObject(), "Count", {70.0f, -90.0f}, 44);
        Engine::GameObject& mark = button.gameObject().CreateChild("Selected");
        Place(mark, {80.0f, 80.0f}, {80.0f, 80.0f});
        mark.AddComponent<Engine::Image>().sprite = "goal_tick";
        toggle.selectedMark = &mark;
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        button.onClick.Subscribe([&popup, i] { popup.OnBoosterPressed(i); });
    }
    popup.noLivesText = &AddText(object, "NoLives", {0.0f, -290.0f}, 44);
    // Stays hidden until Play is pressed without a life; OnPlayButtonPressed writes the message
    // and switches it on.
    popup.noLivesText->gameObject().SetActive(false);
    AddButton(object, "Play", "button", {0.0f, -470.0f}, {420.0f, 150.0f}).onClick.Subscribe([&popup] {
        popup.OnPlayButtonPressed();
    });
    // Finds the button made in the statement before by its object name, so the two names must
    // match.
    AddText(*object.Find("Play"), "Label", {}, 56).text = "Play";
    AddButton(object, "Close", "close_button", {420.0f, 590.0f}, {100.0f, 100.0f})
        .onClick.Subscribe([&popup] { popup.Close(); });
    // Used by OnPlayButtonPressed when no playLevel handler takes the level.
    object.AddComponent<Core::SceneTransition>().scene = GameSceneName;
}

} // namespace

void LevelStartPopup::RegisterTemplate(Engine::AssetCatalog& catalog) {
    catalog.Register(Path, Engine::ObjectTemplate{Path, BuildLevelStartPopup});
}

// Title and boosters are set before the level document is read, so they show even if reading
// fails. Goal elements are added to the group without removing earlier ones, so this expects to be
// called once per popup.
void LevelStartPopup::SetLevel(int level) {
    level_ = level;
    if (levelText != nullptr) {
        levelText->text = "Level " + std::to_string(level);
    }
    // Cleared before ShowBoosters, which would otherwise show the marks of the previous selection.
    selected_ = {};
    ShowBoosters();
    if (goalGroup == nullptr) {
        return;
    }
    try {
        // The path is the folder plus the plain number, so level 12 is read from "Levels/12".
        const Common::Level document = Common::Level::LoadLevelFromPath("Levels/" + std::to_string(level));
        // No game is running yet, so the elements are filled from a fresh state reset to the
        // level's own document.
        Common::GameState state;
        state.Reset(document);
        const UI::GoalUIElementFactory factory = UI::GoalUIElementFactory::BuiltIn(false);
        for (const auto& goal : document.goals) {
            if (UI::BaseGoalUIElement* element = factory.CreateElement(goal.get(), *goalGroup)) {
                element->Fill(goal.get(), Common::Match3SpritesBinder::BuiltIn(), state);
            }
        }
    } catch (const Common::DocumentError& error) {
        // Only document errors are caught here; another kind of exception leaves SetLevel. The
        // popup stays usable without goals.
        Engine::Log::Warn("The start popup shows no goals of level {}: {}", level, error.what());
    }
}

// Searches by type because the selection is stored by position in Boosters. A type that the popup
// does not offer counts as not selected.
bool LevelStartPopup::IsSelected(Common::BoosterType type) const {
    for (std::size_t i = 0; i < Boosters.size(); ++i) {
        if (Boosters[i] == type) {
            return selected_[i];
        }
    }
    return false;
}

// Redraws all boosters from the settings and the selection, so callers change those first and then
// call this.
void LevelStartPopup::ShowBoosters() {
    const auto& settings = Engine::Settings();
    for (std::size_t i = 0; i < Boosters.size(); ++i) {
        const int owned = settings.GetInt(StoredKeys::BoosterCountKey(Boosters[i]), 0);
        BoosterToggle& toggle = boosterToggles[i];
        if (toggle.countText != nullptr) {
            // What is not owned shows its price.
            toggle.countText->text = owned > 0 ? std::to_string(owned) : "+" + std::to_string(BoosterPrice);
        }
        if (toggle.selectedMark != nullptr) {
            toggle.selectedMark->SetActive(selected_[i]);
        }
    }
}

// With none owned and 300 coins stored, the first press spends 300, stores a count of 1 and
// selects the booster. A second press finds one owned and merely deselects it; the bought booster
// stays in the stored count.
void LevelStartPopup::OnBoosterPressed(std::size_t index) {
    if (index >= Boosters.size() || playing_) {
        return;
    }
    auto& settings = Engine::Settings();
    const std::string countKey = StoredKeys::BoosterCountKey(Boosters[index]);
    // Choosing an owned booster leaves the stored count as it is.
    if (settings.GetInt(countKey, 0) > 0) {
        selected_[index] = !selected_[index];
    } else if (Common::CoinsSystem* coins = Support::Coins();
               coins != nullptr && settings.GetInt(StoredKeys::NumCoins, 0) >= BoosterPrice) {
        coins->SpendCoins(BoosterPrice);
        settings.SetInt(countKey, 1);
        selected_[index] = true;
        Support::PlaySound("CoinsPopButton");
    } else {
        Support::PlaySound("Error");
    }
    ShowBoosters();
}

// Checks, then records, then hands over: nothing is written while the level is unset or the player
// has no life.
void LevelStartPopup::OnPlayButtonPressed() {
    if (playing_ || level_ < 1) {
        return;
    }
    auto& settings = Engine::Settings();
    if (settings.GetInt(StoredKeys::NumLives, 0) <= 0) {
        Support::PlaySound("Error");
        if (noLivesText != nullptr) {
            noLivesText->text = "No lives left: wait for the next one or refill on the map";
            noLivesText->gameObject().SetActive(true);
        }
        return;
    }
    // Set only after the life check, so a refused press can be repeated once a life has come back.
    // From here on, further Play and booster presses are ignored.
    playing_ = true;
    for (std::size_t i = 0; i < Boosters.size(); ++i) {
        // Unselected boosters are written as 0 too, which overwrites a choice stored for an
        // earlier level.
        settings.SetInt(StoredKeys::BoosterSelectedKey(Boosters[i]), selected_[i] ? 1 : 0);
    }
    Invokers::PlayStandalone(level_);
    Support::StopTakingPresses(gameObject());
    // An empty function tests as false, and the popup then changes the scene itself through its
    // SceneTransition.
    if (const std::function<void(int)> handOver = playLevel.Get()) {
        handOver(level_);
    } else if (auto* transition = gameObject().GetComponent<Core::SceneTransition>()) {
        transition->PerformTransition();
    }
}

} // namespace Lumora::Game::Popups
