#pragma once

#include "engine/event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Lumora::Engine {
class KeyValueStore;
}

namespace Lumora::Core {
class AudioBackend;
}

namespace Lumora::Game::Common {
class WallClock;
}

namespace Lumora::Game::Scenes {
class BoardSession;
struct BoardRunSetup;
} // namespace Lumora::Game::Scenes

namespace Lumora::App {

class GameEventFeed;

struct PlayCourseSetup {
    // The stored settings every game of the course plays with (the player's progress).
    std::shared_ptr<Engine::KeyValueStore> settings;
    // The level of a first game played at once; none opens the level map first.
    std::optional<int> firstLevel;
    // Game k of the course (from 0) is seeded with seed + k.
    std::uint64_t seed = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
    // Makes each game's audio backend; empty or answering null, the games are silent.
    std::function<std::shared_ptr<Core::AudioBackend>()> audio;
    // Reports each game's events, when given; it must outlive the course.
    GameEventFeed* feed = nullptr;
    // The time of day every run of the course counts the lives refill in; none counts it in each run's
    // simulated time, so that it starts again with every run.
    std::shared_ptr<const Game::Common::WallClock> wallClock;
};

// A player's course through the built-in levels without a host, each screen in a fresh run of its own,
// the stored settings shared by all of them: the level map, on which the start popup's Play hands the
// chosen level to a fresh game run behind the loading screen with the standalone bridge; once that
// game's post-game scene has taken over, the map again, showing what the game stored. A first level
// given plays at once, and then the map comes, as after every game. The map's progress is the stored
// "next_level" (a win of that level moves it on; a loss or a replay of an earlier level leaves it).
class PlayCourse {
public:
    explicit PlayCourse(PlayCourseSetup setup);
    ~PlayCourse();
    PlayCourse(const PlayCourse&) = delete;
    PlayCourse& operator=(const PlayCourse&) = delete;

    // Whether the level is built in.
    static bool HasLevel(int level);

    // Opens the map, or starts the first level given. Throws the reader's DocumentError for a
    // configuration or level that cannot be read.
    void Start();
    // One frame of the current run; after the frame in which the map's Play chose a level, that game
    // starts in a fresh run, and after the frame in which a game's post-game scene took over (and its
    // scene change ended), the map opens in a fresh run.
    void RunFrame();

    // The current run: the map's or a game's.
    Game::Scenes::BoardSession& game() const { return *game_; }
    bool onMap() const { return onMap_; }
    // The level the current game plays (0 on the map), how many games and maps have been started.
    int level() const { return level_; }
    int gamesStarted() const { return gamesStarted_; }
    int mapsOpened() const { return mapsOpened_; }

    // The window's new size in pixels, for this game and the next ones.
    void SetScreenSize(int width, int height);

private:
    Game::Scenes::BoardRunSetup RunSetup();
    void OpenMap();
    void StartGame(int level);
    void EndRun();

    PlayCourseSetup setup_;
    std::unique_ptr<Game::Scenes::BoardSession> game_;
    Engine::Subscription finished_;
    bool handedBack_ = false;
    bool onMap_ = false;
    // The level the map's Play chose in the frame just run, 0 for none.
    int chosenLevel_ = 0;
    int level_ = 0;
    int gamesStarted_ = 0;
    int mapsOpened_ = 0;
};

} // namespace Lumora::App
