/*
 * Rebuilds a saved game as a running session. The snapshot is read and checked first; then a fresh
 * session is started with the saved settings, seed, level and bridge, and plays a few frames to
 * settle. Only then is its state overwritten: board, settings, counters, clock and random
 * generators, and after these the timers, the pointer and play itself. The order matters because
 * starting and settling change much of the same state, and because timers are due at absolute
 * frame numbers. The helpers work on the current runtime and on the board of that session.
 */
#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/memory_key_value_store.h"
#include "engine/pointer_input.h"
#include "engine/runtime.h"
#include "engine/tween_manager.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/level/level.h"
#include "game/common/level/level_reader.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/tiles/tile.h"
#include "game/invokers/city_builder.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/manager_setup.h"
#include "game/scenes/snapshot/snapshot.h"
#include "game/scenes/snapshot/snapshot_document.h"

#include <algorithm>

namespace Lumora::Game::Scenes {

using Common::TileKind;
using GameObject = Engine::GameObject;

namespace {

// Frames the fresh run plays before the saved board goes in: the board corrects its cell positions
// once, on its second frame, after the layout has settled; the saved game had long done so.
constexpr std::uint64_t SettlingFrames = 2;

// The level the snapshot's game played, read as its board read it; checked against the cells.
Common::Level ReadSnapshotLevel(const SnapshotData& data) {
    // The saved level document wins; without one the built-in level of the saved number is loaded,
    // for example "Levels/12" for 12.
    Common::Level level =
        data.levelDocument ? Common::ReadLevel(*data.levelDocument)
                           : Common::Level::LoadLevelFromPath("Levels/" + std::to_string(data.builtInLevel));
    // The sizes are compared first because the loop below uses one index for both the saved cells
    // and the level's tiles.
    if (level.width != data.width || level.height != data.height) {
        throw InvalidSnapshot("snapshot field board: a board of " + std::to_string(data.width) + " x " +
                              std::to_string(data.height) + " does not fit its level of " +
                              std::to_string(level.width) + " x " + std::to_string(level.height));
    }
    for (std::size_t i = 0; i < data.cells.size(); ++i) {
        const SnapshotData::Cell& cell = data.cells[i];
        const Common::LevelTile* levelTile = level.tiles[i].get();
        const std::string path = "snapshot field board.cells[" + std::to_string(i) + "]";
        // A null level tile counts as a hole, just like a tile that says so itself.
        const bool hole = levelTile == nullptr || levelTile->IsHole();
        if (hole && (cell.tile || cell.level.elementType != Common::ElementType::None)) {
            throw InvalidSnapshot(path + ": the level has a hole there, which holds no tile or element");
        }
        // PutCells later casts this level tile to CandyTile without asking, and relies on this
        // check.
        if (cell.level.candyType && dynamic_cast<const Common::CandyTile*>(levelTile) == nullptr) {
            throw InvalidSnapshot(path + ".level.candy: the level's cell there is no candy cell");
        }
    }
    // Both lists become pointers to the tiles in the named cells, so a cell without a tile would
    // put a null into the board's lists. The indices are used as they are and must already lie
    // within the board.
    for (const auto* list : {&data.hint, &data.potFlowers}) {
        for (const int index : *list) {
            if (!data.cells[static_cast<std::size_t>(index)].tile) {
                throw InvalidSnapshot(
                    "snapshot field board: " + std::string(list == &data.hint ? "hint" : "potFlowers") +
                    " names a cell without a tile");
            }
        }
    }
    return level;
}

// Makes the store hold exactly the saved settings: keys the snapshot lacks are deleted, not kept.
// A restore calls it twice, before the session is built and again after the fresh game has
// started.
void PutSettings(Engine::KeyValueStore& store, const SnapshotData& data) {
    for (const auto& [key, value] : store.All()) {
        store.DeleteKey(key);
    }
    for (const auto& [key, value] : data.settings) {
        store.SetInt(key, value);
    }
}

// Stops an object's tweens before giving it back, since a tween left running would go on changing
// an object that the pool may already have handed out again. Null is ignored, and an object
// without a pool merely has its tweens cancelled.
void ReturnToPool(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    Engine::Runtime::Get().tweens().Cancel(*object);
    if (auto* pooled = object->GetComponent<Core::PooledObject>();
        pooled != nullptr && pooled->pool != nullptr) {
        pooled->pool->ReturnObject(object, 0);
    }
}

// Asks the factory for an object of the saved kind. It sets neither cell nor position, which
// PutCells does afterwards. The result is null for a kind outside the enum, and the caller checks
// for that.
GameObject* TakeTile(Common::TileFactory& factory, const SnapshotData::TileState& state) {
    switch (static_cast<TileKind>(state.kind)) {
    case TileKind::Candy:
        return factory.GetCandyTile(state.color);
    case TileKind::StripedCandy:
        return factory.GetStripedCandyTile(state.direction, state.color);
    case TileKind::WrappedCandy:
        return factory.GetWrappedCandyTile(state.color);
    case TileKind::ColorBomb:
        return factory.GetColorBombTile();
    case TileKind::WoodenCrate:
    case TileKind::Sand:
    case TileKind::Unbreakable:
    case TileKind::PotSprout:
        // The four block kinds share this call because blockType tells them apart. The factory is
        // asked for layer 1 at least; PutCells then sets the saved layer, even if that is 0.
        return factory.GetSpecialBlockTile(state.blockType, std::max(1, state.layer));
    case TileKind::Collectable:
        return factory.GetCollectableTile(state.collectableType, 0);
    case TileKind::PotFlower:
        return factory.GetCollectableTile(state.collectableType, 1);
    }
    return nullptr;
}

// The fresh board's cells give way to the saved ones: tiles, elements and the level's live cells.
void PutCells(Common::GameBoard& board, const SnapshotData& data) {
    Common::Level& level = *board.level;
    // The whole board is emptied before any saved tile is taken, so the returned objects are back
    // in their pools when the second pass asks for tiles.
    for (int index = 0; index < data.width * data.height; ++index) {
        ReturnToPool(board.tiles[static_cast<std::size_t>(index)]);
        board.PutTile(index, nullptr);
    }
    for (auto& byIndex : board._elementsTilesByIndex) {
        if (byIndex) {
            for (auto& [index, element] : *byIndex) {
                ReturnToPool(element);
            }
            // Dropping the whole map leaves no entry for an element that has just gone back to its
            // pool.
            byIndex.reset();
        }
    }
    // Both lists still point at tiles returned above, so they are emptied here and filled again
    // once the saved tiles exist.
    board.suggestedMatch.clear();
    board.potFlowers.clear();

    Common::TileFactory& factory = *board.tileFactory;
    for (int index = 0; index < data.width * data.height; ++index) {
        const SnapshotData::Cell& cell = data.cells[static_cast<std::size_t>(index)];
        Common::LevelTile* levelTile = level.tiles[static_cast<std::size_t>(index)].get();
        // Cells are stored row by row: on a board 9 wide, index 21 is x 3 (21 % 9) and y 2 (21 /
        // 9).
        const int x = index % data.width;
        const int y = index / data.width;
        // The board's own positions are used, which is why the restore lets it settle before it
        // comes here.
        const Engine::Vector3 position = board.tilePositions[static_cast<std::size_t>(index)];
        if (levelTile != nullptr) {
            levelTile->elementType = cell.level.elementType;
            levelTile->Layer = cell.level.layer;
            levelTile->IsLayered = cell.level.layered;
            if (cell.level.candyType) {
                // ReadSnapshotLevel has refused a candy type on any other kind of level tile, so
                // the cast holds.
                static_cast<Common::CandyTile*>(levelTile)->type = *cell.level.candyType;
            }
        }
        if (cell.tile) {
            GameObject* object = TakeTile(factory, *cell.tile);
            Common::Tile* tile = object != nullptr ? object->GetComponent<Common::Tile>() : nullptr;
            // Covers both a kind the factory gave no object for and an object without a Tile
            // component. The session is already running by now, so this error ends a restore that
            // has begun, unlike those from CheckSnapshot.
            if (tile == nullptr) {
                throw InvalidSnapshot("snapshot field board.cells[" + std::to_string(index) +
                                      "].tile: the game has no such tile to show");
            }
            board.SetTileValues(tile, x, y);
            // Set after the tile is taken, so the saved layer replaces the one the factory was
            // asked for.
            tile->SetLayer(cell.tile->layer);
            tile->IsLayered = cell.tile->layered;
            object->transform().SetPosition(position);
            board.PutTile(index, object);
        }
        if (cell.elementLayer) {
            if (GameObject* element = factory.GetElement(cell.level.elementType, *cell.elementLayer,
                                                         {position.x, position.y})) {
                // The drawing order is set just for an element the board has accepted into its
                // dictionary.
                if (board.AddElementToDictionary(cell.level.elementType, index, element)) {
                    Common::GameBoard::SetDrawingOrderAfterLoading(
                        element, cell.level.elementType == Common::ElementType::Water ? -1 : 1);
                }
            }
        }
    }
    // Runs after all cells are filled, because it copies tile pointers out of the board.
    for (const int index : data.potFlowers) {
        board.potFlowers.push_back(board.tiles[static_cast<std::size_t>(index)]);
    }
}

// Writes score, collected counts and in-board counts. The saved arrays are indexed by the enums'
// numeric values, so renumbering an enum would shift the counts of older snapshots.
void PutGameState(Common::GameState& state, const SnapshotData& data) {
    state.score = data.score;
    for (int i = 0; i < Common::CandyColorCount; ++i) {
        state.collectedCandies.Set(static_cast<Common::CandyColor>(i),
                                   data.collectedCandies[static_cast<std::size_t>(i)]);
    }
    Common::GameState::ElementCounts elements;
    for (int i = 0; i < Common::GameState::ElementTypeCount; ++i) {
        const auto type = static_cast<Common::ElementType>(i);
        state.collectedElements.Set(type, data.collectedElements[static_cast<std::size_t>(i)]);
        // Tests whether a count was saved, not whether it is above zero: a saved 0 is set as 0,
        // while a missing count leaves the type without an entry.
        if (const auto count = data.elementsInBoard[static_cast<std::size_t>(i)]) {
            elements.Set(type, *count);
        }
    }
    Common::GameState::SpecialBlockCounts blocks;
    for (int i = 0; i < Common::GameState::SpecialBlockTypeCount; ++i) {
        const auto type = static_cast<Common::SpecialBlockType>(i);
        state.collectedSpecialBlocks.Set(type, data.collectedSpecialBlocks[static_cast<std::size_t>(i)]);
        if (const auto count = data.specialBlocksInBoard[static_cast<std::size_t>(i)]) {
            blocks.Set(type, *count);
        }
    }
    for (int i = 0; i < Common::GameState::CollectableTypeCount; ++i) {
        state.collectedCollectables.Set(static_cast<Common::CollectableType>(i),
                                        data.collectedCollectables[static_cast<std::size_t>(i)]);
    }
    state.RestoreInBoard(elements, blocks);
}

// Puts the saved state on the board, cells first, since the swaps, the hint and the display are
// all worked out from tiles or game state that must already be in place.
void PutBoard(Common::GameBoard& board, const SnapshotData& data) {
    PutCells(board, data);
    board.currentLimit = data.currentLimit;
    board.consecutiveCascades = data.consecutiveCascades;
    board.explodedSand = data.explodedSand;
    board.consumedLife = data.consumedLife;
    board.consumedBoosters = data.consumedBoosters;
    board.RestoreStartedSwapCount(data.startedSwaps);
    board.specialCandiesOnBoardOnGameFinish = data.specialCandiesOnBoardOnGameFinish;
    board.tileFactory->eligibleCollectables = data.collectablesOwed;
    PutGameState(board.gameState, data);
    // Possible swaps aren't taken from the snapshot but worked out anew from the tiles just
    // placed.
    board.RecalculatePossibleSwaps();
    for (const int index : data.hint) {
        board.suggestedMatch.push_back(board.tiles[static_cast<std::size_t>(index)]);
    }
    // The new objects haven't played the hint animation, so it is triggered again for the restored
    // match.
    for (GameObject* tile : board.suggestedMatch) {
        board.SetAnimationTriggerForTile(tile, "SuggestedMatch");
    }

    // The display as the saved game showed it.
    if (Common::GameUiServices* ui = board.services.gameUi) {
        ui->SetScore(data.score);
        ui->SetProgressBar(data.score);
        ui->UpdateGoals(board.gameState);
        // A saved countdown marks a game limited by time, whose limit the board writes itself;
        // otherwise the plain number is shown.
        if (data.countdown) {
            board.UpdateLimitText();
        } else {
            ui->SetLimit(data.currentLimit);
        }
    }
    if (board.services.powerUpBar != nullptr) {
        board.services.powerUpBar->SetData(*board.level);
    }
}

// The timers go on in the order they resumed in, each to its own frame.
void PutTimers(Common::GameBoard& board, const SnapshotData& data) {
    // Pairs a saved timer with the board method that resumes it, so that timers of different kinds
    // can be sorted together.
    struct Pending {
        SnapshotData::Timer timer;
        void (Common::GameBoard::*resume)(std::uint64_t);
    };
    std::vector<Pending> pending;
    if (data.countdown) {
        pending.push_back({*data.countdown, &Common::GameBoard::ResumeCountdownAt});
    }
    if (data.hintTimer) {
        pending.push_back({*data.hintTimer, &Common::GameBoard::ResumeHighlightBestMatchAt});
    }
    if (data.noMovesTimer) {
        pending.push_back({*data.noMovesTimer, &Common::GameBoard::ResumeRegenerateLevelCheckAt});
    }
    // With ranks 2 for the countdown, 0 for the hint and 1 for the missing-moves check, the hint
    // resumes first and the countdown last. Equal ranks keep the order in which they were added
    // above.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.timer.rank < b.timer.rank; });
    for (const Pending& timer : pending) {
        (board.*timer.resume)(timer.timer.dueFrame);
    }
}

// The pointer rests where it was, and the board holds the tile its last press picked. A tile that has
// exploded since is held as the board held it: an object back in its pool that keeps its last cell.
void PutInput(Common::GameBoard& board, const SnapshotData& data) {
    Engine::PointerInput& pointer = Engine::Runtime::Get().input();
    pointer.Move({data.pointerX, data.pointerY});
    pointer.BeginFrame();
    board.drag = data.drag;
    // Cleared before the early returns, so a game without a selection, or one whose tile can't be
    // found, leaves both pointers null together.
    board.selectedTile = nullptr;
    board.selectedTileComponent = nullptr;
    if (!data.selected) {
        return;
    }
    const int x = data.selected->cell % data.width;
    const int y = data.selected->cell / data.width;
    GameObject* object = nullptr;
    // A tile still on the board is taken from its cell. For one that has left it, a candy is
    // fetched and returned to its pool at once, which gives the board a pooled object to hold; its
    // colour doesn't come from the snapshot.
    if (data.selected->onBoard) {
        object = board.tiles[static_cast<std::size_t>(data.selected->cell)];
    } else if ((object = board.tileFactory->GetCandyTile(Common::CandyColor::Blue)) != nullptr) {
        ReturnToPool(object);
    }
    Common::Tile* tile = object != nullptr ? object->GetComponent<Common::Tile>() : nullptr;
    if (tile == nullptr) {
        return;
    }
    // Written after the return to the pool, so that the object ends up with the saved cell
    // whatever it held before.
    tile->x = x;
    tile->y = y;
    board.selectedTile = object;
    board.selectedTileComponent = tile;
}

} // namespace

// Reads the document, the level and any configuration for their errors alone and throws the
// results away. It builds no session, so a caller can test a snapshot without disturbing a running
// game.
void CheckSnapshot(const nlohmann::json& snapshot) {
    const SnapshotData data = ReadSnapshotDocument(snapshot);
    (void)ReadSnapshotLevel(data);
    if (data.configDocument) {
        (void)Common::ReadGameConfiguration(*data.configDocument);
    }
}

std::unique_ptr<BoardSession> RestoreSnapshot(const nlohmann::json& snapshot, BoardRunSetup setup,
                                              RestoreBridge bridge) {
    // Everything is read and checked before anything of a run is built.
    CheckSnapshot(snapshot);
    // Read a second time because CheckSnapshot keeps nothing of what it read.
    const SnapshotData data = ReadSnapshotDocument(snapshot);
    // This check depends on what the caller brings along, not on the snapshot alone, so it stands
    // here and not in CheckSnapshot.
    if (data.bridge == SnapshotData::Bridge::Host && !bridge.hostChannel) {
        throw InvalidSnapshot(
            "snapshot field bridge.kind: the game was played under a host; it restores only "
            "with a way to that host");
    }

    // A store given by the caller is emptied and refilled with the saved settings; without one
    // they live in memory.
    if (!setup.settings) {
        setup.settings = std::make_shared<Engine::MemoryKeyValueStore>();
    }
    // Has to come before the session is made, as setup is moved into it and can't be used
    // afterwards.
    PutSettings(*setup.settings, data);
    setup.seed = data.seed;
    setup.screenWidth = data.screenWidth;
    setup.screenHeight = data.screenHeight;
    std::unique_ptr<BoardSession> session =
        data.gameScene ? BoardSession::WithGameScene(std::move(setup))
                       : std::make_unique<BoardSession>(Common::BoardServices{}, std::move(setup));
    Engine::Runtime& runtime = session->runtime();
    // The pool and pointer helpers reach the engine through Runtime::Get(), so this session's
    // runtime must be the current one before they run.
    runtime.MakeCurrent();

    Common::PuzzleMatchManager& manager =
        StartPuzzleMatchManager(runtime.sceneManager(), data.configDocument);
    // Set here for the start of the game and once more after the settling frames, so that the
    // saved value stands at the end.
    manager.lastSelectedLevel = data.lastSelectedLevel;
    switch (data.bridge) {
    case SnapshotData::Bridge::Standalone:
        Invokers::PlayStandalone(data.standaloneLevel, data.levelDocument.value_or(std::string()));
        break;
    case SnapshotData::Bridge::Host:
        // A new bridge over the host, which asks the host its construction questions as any new one does.
        Invokers::UseHostChannel(bridge.hostChannel);
        (void)Common::GameSceneInvoker::lastInstance();
        break;
    case SnapshotData::Bridge::None:
        break;
    }

    GameScene* scene = session->gameScene();
    if (scene != nullptr) {
        // Both fields are filled in before StartGameScene, so the scene has them when it starts.
        scene->resuming = true;
        scene->levelDocument = data.levelDocument.value_or(std::string());
        session->StartGameScene(data.configDocument);
    } else {
        session->LoadLevel(data.levelDocument.value_or(std::string()), data.configDocument);
    }
    session->RunFrames(SettlingFrames);

    Common::GameBoard& board = session->board();
    PutBoard(board, data);
    // What the bridge's construction stored gives way to what the saved game had stored since.
    PutSettings(runtime.settings(), data);
    // PutBoard has already given the bar its data, but the settings have been replaced since, so
    // it gets the level again.
    if (board.services.powerUpBar != nullptr) {
        board.services.powerUpBar->SetData(*board.level);
    }
    manager.lastSelectedLevel = data.lastSelectedLevel;
    manager.unlockedNextLevel = data.unlockedNextLevel;
    Common::ExitGamePopupBase::PlayerActed = data.playerActed;
    // The cast gives null when there is no bridge or one of another type, and these three counters
    // are then skipped.
    if (auto* host = dynamic_cast<Invokers::CityBuilder*>(
            static_cast<Common::GameSceneInvoker*>(Common::GameSceneInvoker::_instance))) {
        host->maxConsecutiveCascades = data.maxConsecutiveCascades;
        host->movesMade = data.movesMade;
        host->powerupsConsumed = data.powerupsConsumed;
    }

    // The settling frames have moved the clock, and timers carry absolute frames. A timer due at
    // 530 in a game saved at frame 500 has its 30 frames left only if the clock reads 500 before
    // PutTimers runs.
    runtime.clock().RestoreFrame(data.frame);
    // Both generators are set this late so that numbers drawn while building and settling don't
    // count; the next draws continue the saved sequences.
    runtime.random().RestoreState(data.gameRandom);
    board.shuffleRandom.RestoreState(data.shuffleRandom);
    if (data.livesRefill && manager.livesSystem != nullptr) {
        manager.livesSystem->ResumeRefillAt(data.livesRefill->dueFrame, data.livesRefill->lifeTime);
    }
    PutTimers(board, data);
    PutInput(board, data);
    // Play goes on last, when board, clock and timers are in place: through the scene if there is
    // one, else by switching the session's driver to playing.
    if (scene != nullptr) {
        scene->assumeGoalsAreComplete = data.assumeGoalsAreComplete;
        scene->ResumePlay(static_cast<float>(data.startTime));
    } else if (session->objects().driver != nullptr) {
        session->objects().driver->playing = true;
    }
    return session;
}

} // namespace Lumora::Game::Scenes
