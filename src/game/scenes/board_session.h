#pragma once

#include "engine/clock.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "game/common/board/board_services.h"
#include "game/scenes/board_scene_setup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Lumora::Engine {
class KeyValueStore;
class Runtime;
} // namespace Lumora::Engine

namespace Lumora::Core {
class AudioBackend;
}

namespace Lumora::Game::Scenes {

// What a fresh run starts from. Left empty, the store is a new in-memory one and the sounds go to a
// recording backend.
struct BoardRunSetup {
    std::shared_ptr<Engine::KeyValueStore> settings;
    std::uint64_t seed = Engine::Random::DefaultGameSeed;
    int screenWidth = Engine::Screen::DefaultWidth;
    int screenHeight = Engine::Screen::DefaultHeight;
    std::shared_ptr<Core::AudioBackend> audio;
};

// How a settle ended: still, or given up at the cap, and the frames it ran.
struct SettleResult {
    bool settled = false;
    std::uint64_t frames = 0;
};

// One board played without a window: a fresh run with the game scene active and the board's part of
// it built, then a level, the start of play, the pointer's drags and taps, settling and the board's
// hash. The scenario runner, the tests of the rules and the benchmarks all play through it, so they
// play the same game. It owns its runtime; the scene's services stay the caller's and must outlive it.
class BoardSession {
public:
    // Ten simulated minutes: a board that has not come to rest by then never will.
    static constexpr std::uint64_t MaxSettleFrames = 600 * Engine::Clock::FramesPerSecond;

    explicit BoardSession(const Common::BoardServices& services, BoardRunSetup setup = {});
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    Engine::Runtime& runtime() { return *runtime_; }
    const Engine::Runtime& runtime() const { return *runtime_; }
    Common::GameBoard& board() const { return *objects_.board; }
    const BoardSceneObjects& objects() const { return objects_; }
    Engine::Scene& scene() const { return *scene_; }

    // Called after every frame the session runs (the runner gathers the log there).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

    // Throws the reader's DocumentError for a level or configuration that cannot be read. Without a
    // configuration document the built-in one is read.
    void LoadLevel(const std::string& levelText, std::optional<std::string> configurationDocument = {});

    // The board's first frame, StartGame, then the pointer handed to the board every frame: play as
    // the game scene runs it once the goals popup has closed.
    void StartPlay();

    void RunFrame();
    void RunFrames(std::uint64_t count);

    // The centre of a cell in screen pixels. Throws std::out_of_range for a cell off the board.
    Engine::Vector2 CellOnScreen(int x, int y) const;

    // A player's drag from one cell's centre to another's (see FeedDrag); answers whether a swap or
    // combo was accepted.
    bool Drag(int fromX, int fromY, int toX, int toY);
    void Tap(int x, int y);

    // Whether the board is at rest and no popup is loading or closing (or will close by itself).
    bool IsStill() const;

    // Runs frames until still (IsStill), none when it already is, at most MaxSettleFrames.
    SettleResult Settle();

    std::uint64_t StateHash() const;

private:
    // The one place a fresh run is made and given its seed, screen, store and audio.
    void StartFreshRun(BoardRunSetup setup);

    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Scene* scene_ = nullptr;
    BoardSceneObjects objects_;
    std::function<void()> afterFrame_;
};

} // namespace Lumora::Game::Scenes
