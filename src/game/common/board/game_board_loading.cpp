#include "game/common/board/game_board.h"

#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/settings.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/level/level_reader.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/pools/tile_pool.h"

#include <string>
#include <vector>

namespace Lumora::Game::Common {

namespace {

template <typename Action> void ForEachPoolUnder(Engine::Component* owner, Action action) {
    if (owner == nullptr) {
        return;
    }
    std::vector<Core::ObjectPool*> pools;
    owner->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
    for (Core::ObjectPool* pool : pools) {
        action(*pool);
    }
}

} // namespace

void GameBoard::InitializeObjectPools() {
    ForEachPoolUnder(tilePool, [](Core::ObjectPool& pool) { pool.Initialize(); });
    ForEachPoolUnder(fxPool, [](Core::ObjectPool& pool) { pool.Initialize(); });
}

void GameBoard::ReturnAllPoolObjects() {
    ForEachPoolUnder(tilePool, [](Core::ObjectPool& pool) { pool.Reset(); });
    ForEachPoolUnder(fxPool, [](Core::ObjectPool& pool) { pool.Reset(); });
}

void GameBoard::LoadLevel(std::string contents) {
    levelContentsToLoad = std::move(contents);
    // Read both documents before anything of the running board changes, so a bad document leaves
    // the previous board as it was.
    GameConfiguration config =
        configurationDocument ? ReadGameConfiguration(*configurationDocument) : LoadGameConfiguration();
    gameConfig = std::move(config);
    if (tilePool != nullptr) {
        tileFactory = std::make_unique<TileFactory>(*tilePool);
    }
    ResetLevelData();
}

void GameBoard::ResetLevelData() {
    std::unique_ptr<Level> next;
    if (!levelContentsToLoad.empty()) {
        next = std::make_unique<Level>(ReadLevel(levelContentsToLoad));
    } else {
        int n = Engine::Settings().GetInt(StoredKeys::NextLevel, 0);
        if (PuzzleMatchManager::instance != nullptr && PuzzleMatchManager::instance->lastSelectedLevel > 0) {
            n = PuzzleMatchManager::instance->lastSelectedLevel;
        }
        if (n == 0) {
            n = 1;
        }
        next = std::make_unique<Level>(Level::LoadLevelFromPath("Levels/" + std::to_string(n)));
    }
    level = std::move(next);
    if (services.powerUpBar != nullptr) {
        services.powerUpBar->SetData(*level);
    }
    ResetBoardStateForCurrentLevel();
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
    gravityRoutines_.clear();
    delayedExplosionRoutines_.clear();
    // The stopped passes held the input lock; the new level starts unlocked.
    inputLocked = false;
    ClearSuggestedMatch();

    const auto cells = static_cast<std::size_t>(level->width * level->height);
    tiles.clear();
    tiles.reserve(cells);
    tileComponents_.clear();
    tileComponents_.reserve(cells);
    candyColors_.clear();
    candyColors_.reserve(cells);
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
    acceptedMoves_ = 0;
}

} // namespace Lumora::Game::Common
