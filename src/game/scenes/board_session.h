#pragma once

#include "engine/clock.h"
#include "engine/math.h"
#include "engine/object_ref.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "game/common/board/board_services.h"
#include "game/scenes/board_scene_setup.h"
#include "game/scenes/game_scene_setup.h"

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

namespace Lumora::Game::Common {
class WallClock;
}

namespace Lumora::Game::Scenes {

class LevelMapScene;
class LoadingScene;

// What a fresh run starts from. Left empty, the store is a new in-memory one, the sounds go to a
// recording backend and the run has no wall clock (the lives refill counts in simulated time).
struct BoardRunSetup {
    std::shared_ptr<Engine::KeyValueStore> settings;
    std::uint64_t seed = Engine::Random::DefaultGameSeed;
    int screenWidth = Engine::Screen::DefaultWidth;
    int screenHeight = Engine::Screen::DefaultHeight;
    std::shared_ptr<Core::AudioBackend> audio;
    std::shared_ptr<const Common::WallClock> wallClock;
    // Bots and tools only: settling, starting play and running frames jump over the frames in which
    // nothing is due (Engine::Runtime::SkipIdleFrames). The game plays the same; the window and the
    // scenario protocol leave it off.
    bool fastForward = false;
};

// How a settle ended: still, or given up at the cap, and the frames it ran.
struct SettleResult {
    bool settled = false;
    std::uint64_t frames = 0;
};

// One board played without a window: a fresh run with the game scene active, then a level, the start
// of play, the pointer's drags and taps, settling and the board's hash. The scenario runner, the demo,
// the tests and the benchmarks all play through it, so they play the same game. Either the plain
// board, with the scene's services the caller's (the tests of the rules and the benchmarks), or the
// real game scene, whose controller decides the game's course from its start to the hand-back. It owns
// its runtime; the services handed to a plain board stay the caller's and must outlive it.
class BoardSession {
public:
    // Ten simulated minutes: a board that has not come to rest by then never will.
    static constexpr std::uint64_t MaxSettleFrames = 600 * Engine::Clock::FramesPerSecond;

    // The plain board: only its part of the game scene, with the given services.
    explicit BoardSession(const Common::BoardServices& services, BoardRunSetup setup = {});
    // The real game scene, with the game's scenes registered; its start is StartGameScene.
    static std::unique_ptr<BoardSession> WithGameScene(BoardRunSetup setup = {});
    // A game started as the host starts it: a fresh run whose first scene is the loading scene, which
    // loads the game scene in the background in stages and fades into it (LoadingScene). Before the first
    // frame, the caller starts the manager (StartPuzzleMatchManager) and chooses the bridge
    // (Invokers::PlayStandalone, or Invokers::UseHostChannel for a host): the loading scene's start, in
    // the first frame, is the bridge's first read, so a host is asked its start-up questions while the
    // loading screen shows, and so is the game scene's start (the QA menu, the level), which runs behind
    // it once the game scene has loaded. The game scene reads `configurationDocument` in place of the
    // built-in configuration when given. Until the game scene has been built there is no board:
    // HasBoard() is false, gameScene() is null, and board(), scene() and objects() must not be used.
    // StartPlay runs the frames through the loading, the fade and the goals up to play. A level or
    // configuration that cannot be read raises the reader's DocumentError out of the frame in which the
    // game scene starts (out of RunFrame or StartPlay), with the loading screen still up; the run is then
    // of no further use. The headless runner does not come this way: it activates the game scene at once
    // (WithGameScene).
    static std::unique_ptr<BoardSession>
    WithLoadingScene(BoardRunSetup setup = {}, std::optional<std::string> configurationDocument = {});
    // The standalone game's home: a fresh run with the game's manager started and the level map as its
    // first scene, the game scenes registered behind it (RegisterLevelMapScene). It has no board until a
    // start popup's Play changes to the game scene in this run; a front end that plays each game in a
    // fresh run sets LevelStartPopup::playLevel instead. Throws DocumentError for a built-in
    // configuration that cannot be read.
    static std::unique_ptr<BoardSession> WithLevelMap(BoardRunSetup setup = {});
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    Engine::Runtime& runtime() { return *runtime_; }
    const Engine::Runtime& runtime() const { return *runtime_; }
    Common::GameBoard& board() const { return *objects_.board; }
    const BoardSceneObjects& objects() const { return objects_; }
    Engine::Scene& scene() const { return *scene_; }
    // Null for the plain board, and behind the loading screen until the game scene has been built.
    GameScene* gameScene() const { return gameObjects_.gameScene; }
    // The loading screen's controller while it is up, else null.
    LoadingScene* loadingScene() const;
    // The level map's controller while it is open, else null.
    LevelMapScene* levelMap() const;
    const GameSceneObjects& gameObjects() const { return gameObjects_; }
    // False once the game scene has gone (after the hand-back the post-game scene is active).
    bool HasBoard() const;

    // Called once the loading screen's session has built its game scene (a session made by WithGameScene
    // has it from the start and never calls it). Empty to stop.
    void SetGameSceneBuilt(std::function<void()> built) { gameSceneBuilt_ = std::move(built); }

    // Called after every frame the session runs (the runner gathers the log there).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

    // Throws the reader's DocumentError for a level or configuration that cannot be read. Without a
    // configuration document the built-in one is read.
    void LoadLevel(const std::string& levelText, std::optional<std::string> configurationDocument = {});

    // The game scene's start, with the bridge the run has (the level comes from it). Throws the
    // reader's DocumentError for a level or configuration that cannot be read.
    void StartGameScene(std::optional<std::string> configurationDocument = {});

    // Until play has begun. The plain board: its first frame, StartGame, then the pointer handed to the
    // board every frame, as the game scene does once the goals popup has closed. The game scene: frames
    // until it has started the game and no popup is open or loading and no booster flies, closing a
    // how-to-play popup with its close button; false after MaxSettleFrames.
    bool StartPlay();

    void RunFrame();
    // With fast-forward on, the frames in which nothing is due are skipped, not run.
    void RunFrames(std::uint64_t count);

    bool fastForward() const { return fastForward_; }
    void SetFastForward(bool on) { fastForward_ = on; }

    // The centre of a cell in screen pixels. Throws std::out_of_range for a cell off the board.
    Engine::Vector2 CellOnScreen(int x, int y) const;

    // A player's drag from one cell's centre to another's (see FeedDrag); answers whether a swap or
    // combo was accepted.
    bool Drag(int fromX, int fromY, int toX, int toY);
    void Tap(int x, int y);

    // Whether the board is at rest and no popup is loading or closing (or will close by itself), and
    // for the game scene no end-of-game popup is about to open; never while the loading screen is up.
    bool IsStill() const;

    // Runs frames until still (IsStill), none when it already is, at most MaxSettleFrames.
    SettleResult Settle();

    std::uint64_t StateHash() const;

private:
    void ReserveTweensForPlay();
    explicit BoardSession(BoardRunSetup setup);
    struct BehindLoadingScreen {};
    struct OnTheLevelMap {};
    BoardSession(BoardRunSetup setup, OnTheLevelMap);
    BoardSession(BoardRunSetup setup, std::optional<std::string> configurationDocument, BehindLoadingScreen);
    // The one place a fresh run is made and given its seed, screen, store and audio.
    void StartFreshRun(BoardRunSetup setup);
    void CreateActiveGameScene();
    void GameSceneBuilt(const GameSceneObjects& built,
                        const std::optional<std::string>& configurationDocument);
    // Fast-forward when it is on: the frames skipped, at most `limit`.
    std::uint64_t SkipIdleFrames(std::uint64_t limit);

    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Scene* scene_ = nullptr;
    BoardSceneObjects objects_;
    GameSceneObjects gameObjects_;
    Engine::ObjectRef boardObject_;
    std::function<void()> afterFrame_;
    std::function<void()> gameSceneBuilt_;
    bool fastForward_ = false;
};

} // namespace Lumora::Game::Scenes
