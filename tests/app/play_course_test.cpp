#include "app/game_event_feed.h"
#include "app/play_course.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/stored_keys.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_buttons.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Lumora::App {
namespace {

using Json = nlohmann::json;
namespace Keys = Game::Common::StoredKeys;

struct FirstRunMark {};

// A course played headless through the real scenes, the events of its games gathered as a trace would
// get them. The games end through the QA operations of the game scene, so a test reaches the end of a
// level in a few simulated seconds.
class PlayCourseTest : public ::testing::Test {
protected:
    PlayCourseTest() { RegisterBuiltInResources(); }

    std::unique_ptr<PlayCourse> MakeCourse(std::optional<int> firstLevel = {}) {
        PlayCourseSetup setup;
        setup.settings = settings;
        setup.firstLevel = firstLevel;
        setup.seed = 7;
        setup.feed = &feed;
        auto course = std::make_unique<PlayCourse>(std::move(setup));
        course->Start();
        return course;
    }

    Game::Scenes::GameScene& Scene(PlayCourse& course) { return *course.game().gameScene(); }

    // Presses a button by name, as the player would, and fails the test when it is not there.
    void Press(PlayCourse& course, const char* name) {
        const auto press = Game::Scenes::PressNamedButton(course.game().gameObjects(), name);
        ASSERT_TRUE(press.pressed) << press.error;
    }

    // Frames of the course until its next game has started; fails after a simulated minute.
    void RunUntilNextGame(PlayCourse& course) {
        const int games = course.gamesStarted();
        for (int frame = 0; frame < 3600 && course.gamesStarted() == games; ++frame) {
            course.RunFrame();
        }
        ASSERT_EQ(course.gamesStarted(), games + 1) << "no next game after a simulated minute";
    }

    void WinAndCollect(PlayCourse& course) {
        ASSERT_TRUE(course.game().StartPlay());
        Scene(course).QAWinLevel();
        ASSERT_TRUE(course.game().Settle().settled);
        Press(course, "Collect");
        RunUntilNextGame(course);
    }

    std::vector<Json> EventsOfKind(const std::string& kind) const {
        std::vector<Json> found;
        for (const Json& event : events) {
            if (event["kind"] == kind) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::shared_ptr<Engine::KeyValueStore> settings = std::make_shared<Engine::MemoryKeyValueStore>();
    std::vector<Json> events;
    GameEventFeed feed{[this](Json event) { events.push_back(std::move(event)); }};
};

TEST_F(PlayCourseTest, AWinOfTheNextLevelMovesTheCourseOnToAFreshGameOfTheLevelAfter) {
    auto course = MakeCourse();
    EXPECT_EQ(course->level(), 1) << "a first start has no stored next level";
    EXPECT_FALSE(course->game().HasBoard()) << "each game opens on the loading screen";
    course->game().runtime().Local<FirstRunMark>();
    ASSERT_TRUE(course->game().StartPlay());
    EXPECT_EQ(course->game().board().level->id, 1);

    WinAndCollect(*course);

    EXPECT_EQ(settings->GetInt(Keys::NextLevel), 2);
    EXPECT_EQ(course->level(), 2);
    EXPECT_EQ(course->game().runtime().FindLocal<FirstRunMark>(), nullptr)
        << "the second game has a run of its own";
    EXPECT_LT(course->game().runtime().clock().Time(), 0.1) << "the second game starts its own clock";
    EXPECT_FALSE(course->game().HasBoard());

    // The trace: each game announced with its level and seed, the first game's end, and nothing of the
    // first game once the second has begun.
    const auto games = EventsOfKind("game");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0]["level"], 1);
    EXPECT_EQ(games[0]["seed"], 7);
    EXPECT_EQ(games[1]["level"], 2);
    EXPECT_EQ(games[1]["seed"], 8);
    std::vector<std::string> names;
    for (const Json& event : EventsOfKind("event")) {
        names.push_back(event["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"WinEvent", "GameFinished"}));
    EXPECT_EQ(events.back(), games[1]);

    ASSERT_TRUE(course->game().StartPlay());
    EXPECT_EQ(course->game().board().level->id, 2);
}

TEST_F(PlayCourseTest, OnlyTheFirstGameEverShowsHowToPlay) {
    auto course = MakeCourse();
    WinAndCollect(*course);
    ASSERT_TRUE(course->game().StartPlay());
    // The popups opened in each game, in order, told apart by the "game" lines.
    std::vector<std::vector<std::string>> opened;
    for (const Json& event : events) {
        if (event["kind"] == "game") {
            opened.emplace_back();
        } else if (event["kind"] == "popup" && event["open"] == true) {
            opened.back().push_back(event["path"]);
        }
    }
    ASSERT_EQ(opened.size(), 2u);
    // A win with moves left runs the award first.
    EXPECT_EQ(opened[0], (std::vector<std::string>{Game::Scenes::GameScene::LevelGoalsPopupPath,
                                                   Game::Scenes::GameScene::HowToPlayPopupPath,
                                                   "Popups/SpecialCandiesAwardPopup", "Popups/TapToContinue",
                                                   Game::Scenes::GameScene::WinPopupPath}));
    EXPECT_EQ(opened[1], (std::vector<std::string>{Game::Scenes::GameScene::LevelGoalsPopupPath}));
}

TEST_F(PlayCourseTest, ALossOrAReplayOfAnEarlierLevelLeavesTheNextLevelWhereItWas) {
    settings->SetInt(Keys::NextLevel, 3);
    settings->SetInt(Keys::NumLives, 5);
    auto course = MakeCourse(2);
    EXPECT_EQ(course->level(), 2) << "the first game plays the level asked for";
    WinAndCollect(*course);
    EXPECT_EQ(settings->GetInt(Keys::NextLevel), 3);
    EXPECT_EQ(course->level(), 3);

    ASSERT_TRUE(course->game().StartPlay());
    // A real move first: the first one of a game costs a life, which the next games see.
    const auto moves = Game::Scenes::Bot::LegalMoves(course->game().board());
    ASSERT_FALSE(moves.empty());
    ASSERT_TRUE(course->game().Drag(moves[0].fromX, moves[0].fromY, moves[0].toX, moves[0].toY));
    ASSERT_TRUE(course->game().Settle().settled);
    Scene(*course).QASetMoves(0);
    ASSERT_TRUE(course->game().Settle().settled);
    Press(*course, "Exit");
    RunUntilNextGame(*course);
    EXPECT_EQ(course->level(), 3) << "the lost level is played again";
    EXPECT_EQ(settings->GetInt(Keys::NextLevel), 3);
    EXPECT_EQ(settings->GetInt(Keys::NumLives), 4) << "the life of the first move is kept";
}

TEST_F(PlayCourseTest, ANextLevelPastTheLastBuiltInOneStartsTheCourseAgainAtLevelOne) {
    int last = 1;
    while (PlayCourse::HasLevel(last + 1)) {
        ++last;
    }
    settings->SetInt(Keys::NextLevel, last + 1);
    auto course = MakeCourse();
    EXPECT_EQ(course->level(), 1);
}

} // namespace
} // namespace Lumora::App
