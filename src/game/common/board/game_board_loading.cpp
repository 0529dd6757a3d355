#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/json_limits.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/tween_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level_copy.h"
#include "game/common/level/level_reader.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/level_pool_sizes.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/pools/tile_pool.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumora::Game::Common {

namespace {

void CollectPoolsUnder(Engine::Component* owner, std::vector<Core::ObjectPool*>& out) {
    if (owner == nullptr) {
        return;
    }
    std::vector<Core::ObjectPool*> pools;
    owner->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
    out.insert(out.end(), pools.begin(), pools.end());
}

// The shuffle source starts from the game's seed, mixed so that its draws do not repeat the game
// source's own.
std::uint64_t ShuffleSeedFor(std::uint64_t gameSeed) {
    return gameSeed ^ 0x9E3779B97F4A7C15ull;
}

} // namespace

const std::vector<Core::ObjectPool*>& GameBoard::BoardPoolsList() {
    if (!boardPoolsFound_ || boardPoolsTilePool_ != tilePool || boardPoolsFxPool_ != fxPool) {
        boardPools_.clear();
        CollectPoolsUnder(tilePool, boardPools_);
        CollectPoolsUnder(fxPool, boardPools_);
        boardPoolsTilePool_ = tilePool;
        boardPoolsFxPool_ = fxPool;
        boardPoolsFound_ = true;
    }
    return boardPools_;
}

void GameBoard::InitializeObjectPools() {
    for (Core::ObjectPool* pool : BoardPoolsList()) {
        pool->Initialize();
    }
}

void GameBoard::ReturnAllPoolObjects() {
    for (Core::ObjectPool* pool : BoardPoolsList()) {
        pool->Reset();
    }
}

std::unique_ptr<Level> GameBoard::ReadLevelOnce(const std::string& text) {
    if (readLevel_ == nullptr || text != readLevelText_) {
        auto read = std::make_unique<const Level>(ReadLevel(text));
        readLevelText_ = text;
        readLevel_ = std::move(read);
    }
    return std::make_unique<Level>(CopyLevel(*readLevel_));
}

std::unique_ptr<Level> GameBoard::ReadLevelToLoad(const std::string& contents) {
    if (!contents.empty()) {
        return ReadLevelOnce(contents);
    }
    int n = Engine::Settings().GetInt(StoredKeys::NextLevel, 0);
    if (PuzzleMatchManager::instance != nullptr && PuzzleMatchManager::instance->lastSelectedLevel > 0) {
        n = PuzzleMatchManager::instance->lastSelectedLevel;
    }
    if (n == 0) {
        n = 1;
    }
    const std::string path = "Levels/" + std::to_string(n);
    const auto text = Engine::Resources::LoadText(path);
    if (!text) {
        // As Level::LoadLevelFromPath says it.
        throw DocumentError(
            {fmt::format("The built-in level {} does not exist", Engine::QuoteForMessage(path))});
    }
    std::unique_ptr<Level> level = ReadLevelOnce(*text);
    level->id = Level::GetLevelIdFromPath(path);
    return level;
}

GameConfiguration GameBoard::ReadConfigurationOnce() {
    std::optional<std::string> builtIn;
    if (!configurationDocument) {
        builtIn = Engine::Resources::LoadText("game_configuration");
        if (!builtIn) {
            // As LoadGameConfiguration says it.
            return LoadGameConfiguration();
        }
    }
    const std::string& text = configurationDocument ? *configurationDocument : *builtIn;
    if (readConfiguration_ == nullptr || text != readConfigurationText_) {
        auto read = std::make_unique<const GameConfiguration>(ReadGameConfiguration(text));
        readConfigurationText_ = text;
        readConfiguration_ = std::move(read);
    }
    return *readConfiguration_;
}

void GameBoard::LoadLevel(std::string contents) {
    // Both documents are read before anything of the running board changes: a document that fails
    // leaves the previous board, its configuration, factory and counters as they were.
    GameConfiguration config = ReadConfigurationOnce();
    std::unique_ptr<Level> next = ReadLevelToLoad(contents);
    levelContentsToLoad = std::move(contents);
    gameConfig = std::move(config);
    if (tilePool != nullptr) {
        tileFactory = std::make_unique<TileFactory>(*tilePool);
    }
    StartLevel(std::move(next));
}

void GameBoard::ResetLevelData() {
    StartLevel(ReadLevelToLoad(levelContentsToLoad));
}

void GameBoard::StartLevel(std::unique_ptr<Level> next) {
    level = std::move(next);
    if (services.powerUpBar != nullptr) {
        services.powerUpBar->SetData(*level);
    }
    ResetBoardStateForCurrentLevel();
    if (tilePool != nullptr && fxPool != nullptr) {
        ReadyBoardPoolsForLevel(*tilePool, *fxPool, *level);
    }
    ReserveForMoves();
    InitializeTiles();
    AdjustBoardScaling();
    RecalculatePossibleSwaps();
}

void GameBoard::ResetBoardStateForCurrentLevel() {
    StopHighlightBestMatchRoutine();
    StopRegenerateLevelRoutine();
    // Nothing still resolving the previous board may touch the new one. Each routine releases its
    // busy count as it is stopped.
    regenerationRoutine_.Stop();
    awardRoutine_.Stop();
    tapToContinueRoutine_.Stop();
    gravityRoutines_.clear();
    delayedExplosionRoutines_.clear();
    // A countdown of the previous level would go on spending the new level's limit; StartGame starts
    // the new level's own.
    countdownRoutine.Stop();
    // The tiles' swaps and falls stop where they are, without their completions: the objects are
    // about to go back to their pools and come out again for the new board.
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    for (GameObject* tile : tiles) {
        if (tile != nullptr) {
            tweens.Cancel(*tile);
        }
    }
    // Boosters in flight are not on the board yet; they go back to their pools with the rest.
    for (const TileHandle& booster : flyingBoosters_) {
        if (GameObject* object = booster.Get()) {
            tweens.Cancel(*object);
        }
    }
    flyingBoosters_.clear();
    currentlySwapping = false;
    // The stopped passes held the input lock; the new level starts unlocked.
    inputLocked = false;
    ClearSuggestedMatch();
    drag = false;
    selectedTile = nullptr;
    selectedTileComponent = nullptr;
    lastSelectedTile.Reset();
    lastSelectedTileX = 0;
    lastSelectedTileY = 0;
    lastSelectedCandyColor = CandyColor::Blue;
    lastOtherSelectedTile.Reset();
    lastOtherSelectedTileX = 0;
    lastOtherSelectedTileY = 0;
    lastOtherSelectedCandyColor = CandyColor::Blue;
    swapDirection = SwapDirection::Horizontal;
    potFlowers.clear();
    continueWasTapped = false;
    flyingBoostersCount = 0;

    const auto cells = static_cast<std::size_t>(level->width * level->height);
    MarkBoardChanged();
    tiles.clear();
    tiles.reserve(cells);
    tileComponents_.clear();
    tileComponents_.reserve(cells);
    candyColors_.clear();
    candyColors_.reserve(cells);
    candyColorBits_.clear();
    candyColorBits_.reserve(cells);
    sandCells_ = 0;
    bgTiles.clear();
    bgTiles.reserve(cells);
    for (auto& byIndex : _elementsTilesByIndex) {
        byIndex.reset();
    }

    if (tileFactory) {
        tileFactory->ResetForCurrentLevel(*level);
    }
    currentlyAwarding = false;
    consecutiveCascades = 0;
    currentLimit = level->limit;
    explodedSand = false;
    potFlowers.clear();
    // Every load and restart shuffles as a fresh game of the same seed would.
    shuffleRandom = Engine::Random(ShuffleSeedFor(Engine::Random::GameSeed()));

    gameState.Reset(*level);

    if (services.gameUi != nullptr) {
        services.gameUi->SetLimitType(level->limitType);
        services.gameUi->SetLimit(currentLimit);
        std::vector<const Goal*> goals;
        goals.reserve(level->goals.size());
        for (const auto& goal : level->goals) {
            goals.push_back(goal.get());
        }
        services.gameUi->SetGoals(goals, gameState);
        services.gameUi->SetStarScores(level->score1, level->score2, level->score3);
    }
    UpdateScore(0);

    ReturnAllPoolObjects();

    tilePositions.clear();
    possibleSwaps.clear();
    specialCandiesOnBoardOnGameFinish = 0;
    startedSwaps_ = 0;
}

} // namespace Lumora::Game::Common
