#include "app/game_event_feed.h"
#include "app/play_course.h"
#include "core/popup.h"
#include "engine/button.h"
#include "engine/file_key_value_store.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/accounts/wall_clock.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/level_start_popup.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/level_map_scene.h"
#include "game/scenes/scene_buttons.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::App {
namespace {

using Json = nlohmann::json;
namespace Keys = Game::Common::StoredKeys;
using Game::Scenes::LevelMapScene;

struct FirstRunMark {};

// A wall clock the test moves on, standing in for the device's time of day.
class SetWallClock final : public Game::Common::WallClock {
public:
    std::int64_t SecondsNow() const override { return now; }
    std::int64_t now = Game::Common::LivesSystem::StoredTimeEpoch + 1'000'000;
};

// A course played headless through the real scenes, the events of its runs gathered as a trace would
// get them. The map is played through its buttons; the games end through the QA operations of the game
// scene, so a test reaches the end of a level in a few simulated seconds.
class PlayCourseTest : public ::testing::Test {
protected:
    PlayCourseTest() { RegisterBuiltInResources(); }

    std::unique_ptr<PlayCourse> MakeCourse(std::optional<int> firstLevel = {}) {
        PlayCourseSetup setup;
        setup.settings = settings;
        setup.firstLevel = firstLevel;
        setup.seed = 7;
        setup.feed = &feed;
        setup.wallClock = wallClock;
        auto course = std::make_unique<PlayCourse>(std::move(setup));
        course->Start();
        return course;
    }

    Game::Scenes::GameScene& Scene(PlayCourse& course) { return *course.game().gameScene(); }
    LevelMapScene& Map(PlayCourse& course) {
        LevelMapScene* map = course.game().levelMap();
        EXPECT_NE(map, nullptr) << "the course is not on the map";
        return *map;
    }

    // Presses a button of the game by name, as the player would, and fails the test when it is not there.
    void Press(PlayCourse& course, const char* name) {
        const auto press = Game::Scenes::PressNamedButton(course.game().gameObjects(), name);
        ASSERT_TRUE(press.pressed) << press.error;
    }

    // Frames of the course until `done`; fails after a simulated minute.
    template <class Done> void RunUntil(PlayCourse& course, Done done, const char* what) {
        for (int frame = 0; frame < 3600 && !done(); ++frame) {
            course.RunFrame();
        }
        ASSERT_TRUE(done()) << what << " not within a simulated minute";
    }
    void RunUntilNextGame(PlayCourse& course) {
        const int games = course.gamesStarted();
        RunUntil(
            course, [&] { return course.gamesStarted() == games + 1; }, "no next game");
    }
    void RunUntilMap(PlayCourse& course) {
        const int maps = course.mapsOpened();
        RunUntil(
            course, [&] { return course.mapsOpened() == maps + 1 && course.onMap(); }, "no map");
        course.RunFrame(); // the map's start
    }

    // On the map: the level's button, then Play in its start popup, as a player clicks them.
    void PlayFromTheMap(PlayCourse& course, int level) {
        ASSERT_TRUE(course.onMap());
        LevelMapScene& map = Map(course);
        ASSERT_TRUE(map.buttons().at(static_cast<std::size_t>(level - 1)).button->Press());
        RunUntil(
            course, [&] { return !map.currentPopups.empty() && !map.ArePopupsInTransition(); },
            "no start popup");
        auto* popup = map.currentPopups.back().Get()->GetComponent<Game::Popups::LevelStartPopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->level(), level);
        const int games = course.gamesStarted();
        ASSERT_TRUE(Game::Scenes::FindButton(popup->gameObject(), "Play")->Press());
        course.RunFrame();
        ASSERT_EQ(course.gamesStarted(), games + 1) << "Play starts the game after its frame";
        ASSERT_FALSE(course.onMap());
        ASSERT_EQ(course.level(), level);
    }

    // A real move first, as a player's first action takes a life.
    void MakeAMove(PlayCourse& course) {
        const auto moves = Game::Scenes::Bot::LegalMoves(course.game().board());
        ASSERT_FALSE(moves.empty());
        ASSERT_TRUE(course.game().Drag(moves[0].fromX, moves[0].fromY, moves[0].toX, moves[0].toY));
        ASSERT_TRUE(course.game().Settle().settled);
    }

    void WinAndCollect(PlayCourse& course, bool move = false) {
        ASSERT_TRUE(course.game().StartPlay());
        if (move) {
            MakeAMove(course);
        }
        Scene(course).QAWinLevel();
        ASSERT_TRUE(course.game().Settle().settled);
        Press(course, "Collect");
    }
    void LoseAndExit(PlayCourse& course) {
        ASSERT_TRUE(course.game().StartPlay());
        MakeAMove(course);
        Scene(course).QASetMoves(0);
        ASSERT_TRUE(course.game().Settle().settled);
        Press(course, "Exit");
    }

    static int StarsShown(const Game::Scenes::LevelMapButton& button) {
        int lit = 0;
        for (const Engine::Image* star : button.stars) {
            lit += star->sprite == "Map/star_on" ? 1 : 0;
        }
        return lit;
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
    std::shared_ptr<SetWallClock> wallClock = std::make_shared<SetWallClock>();
    std::vector<Json> events;
    GameEventFeed feed{[this](Json event) { events.push_back(std::move(event)); }};
};

TEST_F(PlayCourseTest, ANewPlayerGoesFromTheMapThroughLevelOneBackToTheMapAndOnToLevelTwo) {
    auto course = MakeCourse();
    ASSERT_TRUE(course->onMap()) << "without a level the course opens on the map";
    EXPECT_EQ(course->gamesStarted(), 0);
    course->RunFrame();
    EXPECT_TRUE(Map(*course).entries()[0].next);
    const int lives = settings->GetInt(Keys::NumLives);
    ASSERT_GT(lives, 0) << "a first start fills the lives";

    course->game().runtime().Local<FirstRunMark>();
    PlayFromTheMap(*course, 1);
    EXPECT_EQ(course->game().runtime().FindLocal<FirstRunMark>(), nullptr) << "the game has a run of its own";
    EXPECT_NE(course->game().loadingScene(), nullptr) << "each game opens on the loading screen";
    WinAndCollect(*course, true);
    RunUntilMap(*course);

    EXPECT_EQ(settings->GetInt(Keys::NextLevel), 2);
    EXPECT_EQ(settings->GetInt(Keys::NumLives), lives) << "a win costs no life";
    LevelMapScene& map = Map(*course);
    EXPECT_GT(StarsShown(map.buttons()[0]), 0) << "the won level shows its stars";
    EXPECT_EQ(StarsShown(map.buttons()[0]), settings->GetInt(Keys::LevelStarsKey(1)));
    EXPECT_NE(map.buttons()[0].score->text, "");
    EXPECT_TRUE(map.entries()[1].next);
    EXPECT_FALSE(map.entries()[1].locked);

    PlayFromTheMap(*course, 2);
    ASSERT_TRUE(course->game().StartPlay());
    EXPECT_EQ(course->game().board().level->id, 2);

    // The trace: the map, its start popup, the game with its level and seed and its end, the map again.
    std::vector<std::string> lines;
    for (const Json& event : events) {
        const std::string kind = event["kind"];
        if (kind == "map" || kind == "game") {
            lines.push_back(kind + (kind == "game" ? " " + std::to_string(event["level"].get<int>()) : ""));
        } else if (kind == "event" && event["name"] != "MoveSpentEvent" &&
                   event["name"] != "CascadeMatchEvent") {
            lines.push_back(event["name"]);
        } else if (kind == "popup" && event["path"] == LevelMapScene::StartPopupPath &&
                   event["open"] == true) {
            lines.push_back("start popup");
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"map", "start popup", "game 1", "WinEvent", "GameFinished",
                                               "map", "start popup", "game 2"}));
    const auto games = EventsOfKind("game");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0]["seed"], 7);
    EXPECT_EQ(games[1]["seed"], 8);
}

TEST_F(PlayCourseTest, ALossCostsOneLifeAndKeepsTheLevelNextOnTheMap) {
    settings->SetInt(Keys::NextLevel, 3);
    auto course = MakeCourse();
    course->RunFrame();
    const int lives = settings->GetInt(Keys::NumLives);
    PlayFromTheMap(*course, 3);
    LoseAndExit(*course);
    RunUntilMap(*course);
    EXPECT_EQ(settings->GetInt(Keys::NumLives), lives - 1);
    EXPECT_EQ(settings->GetInt(Keys::NextLevel), 3);
    EXPECT_TRUE(Map(*course).entries()[2].next);
    EXPECT_EQ(StarsShown(Map(*course).buttons()[2]), 0);
}

TEST_F(PlayCourseTest, AGivenLevelPlaysAtOnceAndTheMapComesAfterIt) {
    settings->SetInt(Keys::NextLevel, 3);
    auto course = MakeCourse(2);
    EXPECT_FALSE(course->onMap());
    EXPECT_EQ(course->level(), 2) << "the first game plays the level asked for";
    WinAndCollect(*course);
    RunUntilMap(*course);
    EXPECT_EQ(settings->GetInt(Keys::NextLevel), 3) << "a replay of an earlier level moves nothing on";
    EXPECT_GT(StarsShown(Map(*course).buttons()[1]), 0);
    EXPECT_TRUE(Map(*course).entries()[2].next);
}

TEST_F(PlayCourseTest, OnlyTheFirstGameEverShowsHowToPlay) {
    auto course = MakeCourse(1);
    WinAndCollect(*course);
    RunUntilMap(*course);
    PlayFromTheMap(*course, 2);
    ASSERT_TRUE(course->game().StartPlay());
    // The popups opened in each game, in order, told apart by the "game" lines.
    std::vector<std::vector<std::string>> opened;
    for (const Json& event : events) {
        if (event["kind"] == "game") {
            opened.emplace_back();
        } else if (event["kind"] == "map") {
            opened.emplace_back();
        } else if (event["kind"] == "popup" && event["open"] == true) {
            opened.back().push_back(event["path"]);
        }
    }
    ASSERT_EQ(opened.size(), 3u);
    // A win with moves left runs the award first.
    EXPECT_EQ(opened[0], (std::vector<std::string>{Game::Scenes::GameScene::LevelGoalsPopupPath,
                                                   Game::Scenes::GameScene::HowToPlayPopupPath,
                                                   "Popups/SpecialCandiesAwardPopup", "Popups/TapToContinue",
                                                   Game::Scenes::GameScene::WinPopupPath}));
    EXPECT_EQ(opened[1], (std::vector<std::string>{LevelMapScene::StartPopupPath}));
    EXPECT_EQ(opened[2], (std::vector<std::string>{Game::Scenes::GameScene::LevelGoalsPopupPath}));
}

TEST_F(PlayCourseTest, ANextLevelPastTheLastBuiltInOneOpensEveryLevelOnTheMap) {
    int last = 1;
    while (PlayCourse::HasLevel(last + 1)) {
        ++last;
    }
    settings->SetInt(Keys::NextLevel, last + 1);
    auto course = MakeCourse();
    course->RunFrame();
    const auto& entries = Map(*course).entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(last));
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.locked) << "level " << entry.level;
    }
    PlayFromTheMap(*course, last);
}

// A restart of the program: the course, its store over the same data directory, and the wall clock all
// made again; the progress and the lives refill are what the directory and the time of day say.
TEST_F(PlayCourseTest, StarsAndTheLivesRefillSurviveARestartWithTheSameDataDirectory) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lumora-course-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    const auto openStore = [&] {
        settings = std::make_shared<Engine::FileKeyValueStore>(Engine::SettingsFileIn(directory));
    };
    openStore();
    int stars = 0;
    int maxLives = 0;
    int timeToNextLife = 0;
    {
        auto course = MakeCourse();
        course->RunFrame();
        maxLives = Game::Common::PuzzleMatchManager::instance->gameConfig.maxLives;
        timeToNextLife = Game::Common::PuzzleMatchManager::instance->gameConfig.timeToNextLife;
        ASSERT_GT(timeToNextLife, 0);
        PlayFromTheMap(*course, 1);
        WinAndCollect(*course, true);
        RunUntilMap(*course);
        PlayFromTheMap(*course, 2);
        LoseAndExit(*course);
        RunUntilMap(*course);
        stars = settings->GetInt(Keys::LevelStarsKey(1));
        ASSERT_GT(stars, 0);
        ASSERT_EQ(settings->GetInt(Keys::NumLives), maxLives - 1);
    }
    settings.reset();
    // Closed for less than one refill, then for more.
    wallClock->now += timeToNextLife / 2;
    openStore();
    {
        auto course = MakeCourse();
        course->RunFrame();
        LevelMapScene& map = Map(*course);
        EXPECT_EQ(StarsShown(map.buttons()[0]), stars);
        EXPECT_TRUE(map.entries()[1].next);
        EXPECT_EQ(settings->GetInt(Keys::NumLives), maxLives - 1) << "half a refill gives nothing back";
        EXPECT_NE(map.livesText->text.find(':'), std::string::npos) << "the countdown shows";
    }
    settings.reset();
    wallClock->now += timeToNextLife;
    openStore();
    {
        auto course = MakeCourse();
        course->RunFrame();
        EXPECT_EQ(settings->GetInt(Keys::NumLives), maxLives) << "the life came back while closed";
    }
    settings.reset();
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace Lumora::App
