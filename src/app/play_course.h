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

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::App {

class GameEventFeed;

struct PlayCourseSetup {
    // The stored settings every game of the course plays with (the player's progress).
    std::shared_ptr<Engine::KeyValueStore> settings;
    // The first game's level; none plays the stored "next_level".
    std::optional<int> firstLevel;
    // Game k of the course (from 0) is seeded with seed + k.
    std::uint64_t seed = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
    // Makes each game's audio backend; empty or answering null, the games are silent.
    std::function<std::shared_ptr<Core::AudioBackend>()> audio;
    // Reports each game's events, when given; it must outlive the course.
    GameEventFeed* feed = nullptr;
};

// A player's course through the built-in levels without a host: each game is a fresh run with the
// standalone bridge for the level it plays, the stored settings shared by all of them. The first game
// plays the given level or the stored "next_level"; once a game's post-game scene has taken over, the
// next one plays the stored "next_level" (a win of that level has moved it on; a loss or a replay of
// an earlier level leaves it). A "next_level" past the last built-in level starts the course again at
// level 1.
class PlayCourse {
public:
    explicit PlayCourse(PlayCourseSetup setup);
    ~PlayCourse();
    PlayCourse(const PlayCourse&) = delete;
    PlayCourse& operator=(const PlayCourse&) = delete;

    // Whether the level is built in.
    static bool HasLevel(int level);

    // Starts the first game. Throws the reader's DocumentError for a level that cannot be read.
    void Start();
    // One frame of the current game; after the frame in which its post-game scene took over, the next
    // game starts in a fresh run.
    void RunFrame();

    Game::Scenes::BoardSession& game() const { return *game_; }
    // The level the current game plays, and how many games have started.
    int level() const { return level_; }
    int gamesStarted() const { return gamesStarted_; }

    // The window's new size in pixels, for this game and the next ones.
    void SetScreenSize(int width, int height);

private:
    int NextLevel() const;
    void StartGame(int level);
    void EndGame();

    PlayCourseSetup setup_;
    std::unique_ptr<Game::Scenes::BoardSession> game_;
    Engine::Subscription finished_;
    bool handedBack_ = false;
    int level_ = 0;
    int gamesStarted_ = 0;
};

} // namespace Lumora::App
