// The level map through its real scene objects: what the stored progress shows, the start popup's
// goals and booster choice, Play starting the level, the drag scroll, and every end of game coming
// back to the map.

#include "core/scene_transition.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/level/level.h"
#include "game/invokers/standalone.h"
#include "game/popups/level_start_popup.h"
#include "game/scenes/level_map_scene.h"
#include "game/scenes/level_map_scene_setup.h"
#include "game/scenes/manager_setup.h"
#include "game/scenes/scene_buttons.h"
#include "game/ui/base_goal_ui_element.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumora::Testing {
namespace {

namespace StoredKeys = Game::Common::StoredKeys;
using Game::Common::BoosterType;
using Game::Popups::LevelStartPopup;
using Game::Scenes::LevelMapScene;

// Each test drives the level map in a bare runtime, without a board session: it writes the
// player's progress, coins and lives to the settings, opens the map, presses its buttons and reads
// the result from scene objects and settings. What the map should show at opening has to be stored
// before OpenMap. Popups and scene changes take time, so a test runs frames after a press before
// it looks for them. List indexes start at 0 and levels at 1, so level 3 is index 2.
class LevelMapSceneTest : public ::testing::Test {
protected:
    // The runtime comes before input, which attaches to it, and before the manager and the map,
    // which are set up on its scene manager. Registering the map is what lets the tests load it by
    // name.
    void SetUp() override {
        RegisterBuiltInResources();
        runtime = std::make_unique<Engine::Runtime>();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Input::AttachTo(*runtime);
        Game::Scenes::StartPuzzleMatchManager(runtime->sceneManager());
        Game::Scenes::RegisterLevelMapScene(runtime->sceneManager());
    }
    // Ends the runtime while the fixture is still whole, so each test builds its own.
    void TearDown() override { runtime.reset(); }

    // A frame runs after the load before the controller is looked up. The reference belongs to
    // this loaded scene, so it must not be used after a switch to another one.
    LevelMapScene& OpenMap() {
        runtime->sceneManager().Load(LevelMapScene::SceneName);
        runtime->RunFrame();
        return Map();
    }
    LevelMapScene& Map() {
        Engine::Scene* scene = runtime->sceneManager().GetScene(LevelMapScene::SceneName);
        EXPECT_NE(scene, nullptr);
        return *scene->Find("SceneController")->GetComponent<LevelMapScene>();
    }
    // Looks at the popup added last and gives null when none is open. It goes through Map(), so it
    // works only while the map scene is loaded.
    LevelStartPopup* StartPopup() {
        LevelMapScene& map = Map();
        if (map.currentPopups.empty()) {
            return nullptr;
        }
        return map.currentPopups.back().Get()->GetComponent<LevelStartPopup>();
    }
    // Rounds to whole frames at 60 a second: 0.5 seconds is 30 frames, 1.5 seconds is 90.
    void RunSeconds(double seconds) { runtime->RunFrames(static_cast<std::uint64_t>(seconds * 60.0 + 0.5)); }
    std::string ActiveScene() const { return runtime->sceneManager().ActiveScene()->name(); }

    std::unique_ptr<Engine::Runtime> runtime;
};

TEST_F(LevelMapSceneTest, AFreshPlayerSeesEveryBuiltInLevelWithOnlyTheFirstOpenAndHighlighted) {
    LevelMapScene& map = OpenMap();
    const int count = LevelMapScene::BuiltInLevelCount();
    // A lower bound, so adding levels does not break the test. The two loads below pin the exact
    // count: the last level exists and the one after it does not.
    ASSERT_GE(count, 15);
    EXPECT_TRUE(Engine::Resources::LoadText("Levels/" + std::to_string(count)).has_value());
    EXPECT_FALSE(Engine::Resources::LoadText("Levels/" + std::to_string(count + 1)).has_value());
    ASSERT_EQ(map.buttons().size(), static_cast<std::size_t>(count));
    ASSERT_EQ(map.entries().size(), static_cast<std::size_t>(count));
    EXPECT_FALSE(map.entries()[0].locked);
    EXPECT_TRUE(map.entries()[0].next);
    EXPECT_TRUE(map.buttons()[0].highlight->activeSelf());
    for (std::size_t i = 1; i < map.entries().size(); ++i) {
        EXPECT_TRUE(map.entries()[i].locked) << "level " << i + 1;
        EXPECT_TRUE(map.buttons()[i].lock->activeSelf());
        EXPECT_EQ(map.buttons()[i].image->sprite, "Map/level_locked");
    }
}

TEST_F(LevelMapSceneTest, StoredStarsScoresAndTheFurthestLevelShowOnThePath) {
    auto& settings = Engine::Settings();
    // With 4 as the furthest level, indexes 0 to 2 are open, index 3 is next and index 4 is
    // locked.
    settings.SetInt(StoredKeys::NextLevel, 4);
    settings.SetInt(StoredKeys::LevelStarsKey(1), 3);
    settings.SetInt(StoredKeys::LevelStarsKey(2), 1);
    settings.SetInt(StoredKeys::LevelScoreKey(2), 1234);
    settings.SetInt(StoredKeys::LevelStarsKey(3), 9); // a broken value shows at most three stars
    LevelMapScene& map = OpenMap();
    const auto& buttons = map.buttons();
    // Counts by sprite, since an open level also shows the stars it has not earned.
    auto starsLit = [&](std::size_t index) {
        int lit = 0;
        for (const Engine::Image* star : buttons[index].stars) {
            lit += star->sprite == "Map/star_on" ? 1 : 0;
        }
        return lit;
    };
    EXPECT_EQ(starsLit(0), 3);
    EXPECT_EQ(starsLit(1), 1);
    EXPECT_EQ(buttons[1].score->text, "1234");
    EXPECT_EQ(starsLit(2), 3);
    EXPECT_EQ(buttons[0].image->sprite, "Map/level_open");
    // Level 3 is open and has stars, yet the highlight stays off: it marks the next level, not
    // every open one.
    EXPECT_FALSE(buttons[2].highlight->activeSelf());
    EXPECT_TRUE(map.entries()[3].next);
    EXPECT_FALSE(map.entries()[3].locked);
    EXPECT_EQ(buttons[3].image->sprite, "Map/level_next");
    EXPECT_TRUE(map.entries()[4].locked);
    EXPECT_FALSE(buttons[4].stars[0]->gameObject().activeSelf()) << "a locked level shows no stars";
}

TEST_F(LevelMapSceneTest, ALockedLevelOpensNothingAndAnOpenOneShowsItsGoalsAndTheOwnedBoosters) {
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::NextLevel, 2);
    settings.SetInt(StoredKeys::BoosterCountKey(BoosterType::Firework), 2);
    settings.SetInt(StoredKeys::NumCoins, 100);
    LevelMapScene& map = OpenMap();
    // The button itself accepts the press; it is the map that declines to open a popup for a
    // locked level.
    ASSERT_TRUE(map.buttons()[2].button->Press());
    RunSeconds(0.5);
    EXPECT_TRUE(map.currentPopups.empty()) << "level 3 is locked";

    ASSERT_TRUE(map.buttons()[1].button->Press());
    RunSeconds(0.5);
    LevelStartPopup* popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->level(), 2);
    EXPECT_EQ(popup->levelText->text, "Level 2");
    // Loaded separately from the popup, so the expected number of goals follows the level's own
    // data.
    const Game::Common::Level level = Game::Common::Level::LoadLevelFromPath("Levels/2");
    EXPECT_EQ(popup->goalGroup->GetComponentsInChildren<Game::UI::BaseGoalUIElement>().size(),
              level.goals.size())
        << "one goal element per goal";
    // The toggles count from 0 and the button names from 1: the firework is toggle 1 and
    // "Booster2", the bomb toggle 0 and "Booster1".
    EXPECT_EQ(popup->boosterToggles[1].countText->text, "2");
    EXPECT_EQ(popup->boosterToggles[0].countText->text, "+300") << "what is not owned shows its price";

    ASSERT_NE(Game::Scenes::FindButton(popup->gameObject(), "Booster2"), nullptr);
    Game::Scenes::FindButton(popup->gameObject(), "Booster2")->Press();
    Game::Scenes::FindButton(popup->gameObject(), "Booster1")->Press();
    EXPECT_TRUE(popup->IsSelected(BoosterType::Firework));
    EXPECT_FALSE(popup->IsSelected(BoosterType::Bomb)) << "100 coins do not buy a bomb";
    // Selecting an owned firework costs nothing and the refused bomb takes nothing, so all 100
    // coins remain.
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 100);
}

TEST_F(LevelMapSceneTest, PlayStartsTheLevelWithTheChosenBoostersAndTheGamesEndComesBackToTheMap) {
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::NumCoins, 500);
    settings.SetInt(StoredKeys::NumLives, 5);
    LevelMapScene& map = OpenMap();
    ASSERT_TRUE(map.buttons()[0].button->Press());
    RunSeconds(0.5);
    LevelStartPopup* popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    Game::Scenes::FindButton(popup->gameObject(), "Booster1")->Press();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 500 - LevelStartPopup::BoosterPrice) << "bought";
    // Choosing a booster that is not owned buys one and stores it; at this point it is selected
    // but not yet used up.
    EXPECT_EQ(settings.GetInt(StoredKeys::BoosterCountKey(BoosterType::Bomb), -1), 1);
    ASSERT_TRUE(Game::Scenes::FindButton(popup->gameObject(), "Play")->Press());

    // No frame has run since the press, so Play must create the bridge and record the level at
    // once. Only the scene change takes time.
    auto* bridge = dynamic_cast<Game::Invokers::Standalone*>(Game::Common::GameSceneInvoker::_instance.Get());
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(Game::Common::PuzzleMatchManager::instance->lastSelectedLevel, 1);
    EXPECT_TRUE(bridge->BombBoosterSelected());
    EXPECT_FALSE(bridge->FireworkBoosterSelected());
    RunSeconds(1.5);
    EXPECT_EQ(ActiveScene(), "GameScene");

    // Stands in for the end of a game: loading this scene by name has to lead back to the map. The
    // popup and map reference taken earlier belong to the scene that was left and are not touched
    // again.
    runtime->sceneManager().Load("PostGameScene");
    RunSeconds(1.5);
    EXPECT_EQ(ActiveScene(), LevelMapScene::SceneName);
    EXPECT_EQ(Game::Common::GameSceneInvoker::_instance.Get(), nullptr) << "the game's bridge is forgotten";
}

TEST_F(LevelMapSceneTest, WithoutALifePlayTellsTheWaitAndStartsNothing) {
    Engine::Settings().SetInt(StoredKeys::NumLives, 0);
    LevelMapScene& map = OpenMap();
    map.buttons()[0].button->Press();
    RunSeconds(0.5);
    LevelStartPopup* popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    Game::Scenes::FindButton(popup->gameObject(), "Play")->Press();
    EXPECT_TRUE(popup->noLivesText->gameObject().activeSelf());
    EXPECT_EQ(Game::Common::GameSceneInvoker::_instance.Get(), nullptr);
    // As long as the wait in which a successful Play reaches the game scene, so a delayed start
    // would show up here.
    RunSeconds(1.5);
    EXPECT_EQ(ActiveScene(), LevelMapScene::SceneName);
}

TEST_F(LevelMapSceneTest, APointerDragScrollsThePathAndItsReleaseIsNoPress) {
    Engine::Settings().SetInt(StoredKeys::NextLevel, 1);
    LevelMapScene& map = OpenMap();
    // Without room to scroll, the checks below would pass on a map that never moves.
    ASSERT_GT(map.maxScroll(), 0.0f);
    const float before = map.scroll();
    // A frame follows each input step, so the map sees the press and both moves separately instead
    // of only the last position.
    Engine::Input::Press({540.0f, 400.0f});
    runtime->RunFrame();
    Engine::Input::Move({540.0f, 300.0f});
    runtime->RunFrame();
    Engine::Input::Move({540.0f, 200.0f});
    runtime->RunFrame();
    // Two moves of 100 take the pointer from 400 to 200, which adds 200 to the scroll. The minimum
    // covers a path with less than that left.
    EXPECT_FLOAT_EQ(map.scroll(), std::min(map.maxScroll(), before + 200.0f))
        << "moving the finger down brings the higher levels into view";
    Engine::Input::Release({540.0f, 200.0f});
    runtime->RunFrame();
    // Pressed directly, as the release over a button would do; the map has to ignore it because a
    // drag came just before.
    map.buttons()[0].button->Press();
    RunSeconds(0.5);
    EXPECT_TRUE(map.currentPopups.empty()) << "the release that ends a scroll opens no level";

    // Targets outside the path are held to its ends: -50 becomes 0 and a million becomes
    // maxScroll.
    map.ScrollTo(-50.0f);
    EXPECT_FLOAT_EQ(map.scroll(), 0.0f);
    map.ScrollTo(1e6f);
    EXPECT_FLOAT_EQ(map.scroll(), map.maxScroll());
}

TEST_F(LevelMapSceneTest, TheLivesRefillCostsTheConfiguredCoinsAndFillsTheAccount) {
    auto& manager = *Game::Common::PuzzleMatchManager::instance;
    auto& settings = Engine::Settings();
    settings.SetInt(StoredKeys::NumLives, 1);
    // One coin below the price: the handler has to leave the account alone. With the price plus 5,
    // the second try fills the lives to the maximum and leaves exactly 5 coins.
    settings.SetInt(StoredKeys::NumCoins, manager.gameConfig.livesRefillCost - 1);
    LevelMapScene& map = OpenMap();
    ASSERT_TRUE(map.refillButton->gameObject().activeSelf());
    map.OnRefillButtonPressed();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), 1) << "one coin short";
    settings.SetInt(StoredKeys::NumCoins, manager.gameConfig.livesRefillCost + 5);
    map.OnRefillButtonPressed();
    EXPECT_EQ(settings.GetInt(StoredKeys::NumLives, -1), manager.gameConfig.maxLives);
    EXPECT_EQ(settings.GetInt(StoredKeys::NumCoins, -1), 5);
    // The button's visibility is checked after another frame, once the map has had a chance to see
    // the full account.
    runtime->RunFrame();
    EXPECT_FALSE(map.refillButton->gameObject().activeSelf());
}

} // namespace
} // namespace Lumora::Testing
