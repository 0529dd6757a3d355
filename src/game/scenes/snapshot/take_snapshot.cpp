/*
 * Copies a resting game into a SnapshotData and returns its JSON form. TakeSnapshot first makes
 * the session's runtime current, then lets CheckAtRest throw SnapshotRefused if the moment is
 * unsuitable, and only after that reads any values, so a refusal produces no partial document.
 * CaptureBridge and CaptureBoard fill the same SnapshotData from the invoker singleton and from
 * the board. Several helpers reach their state through Engine::Runtime::Get() and static instances
 * rather than the session, so the order of these steps has to stay.
 */
#include "core/base_scene.h"
#include "core/pooled_layered_object.h"
#include "core/scene_transition.h"
#include "engine/key_value_store.h"
#include "engine/pointer_input.h"
#include "engine/routine_scheduler.h"
#include "engine/runtime.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/level/level.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/invokers/city_builder.h"
#include "game/invokers/standalone.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/snapshot/snapshot.h"
#include "game/scenes/snapshot/snapshot_document.h"

#include <algorithm>

namespace Lumora::Game::Scenes {

namespace {

// Throws on every call, so the code after a check in CheckAtRest runs only when that check's
// condition did not hold.
void Refuse(SnapshotRefusal reason, const std::string& why) {
    throw SnapshotRefused(reason, "no snapshot now: " + why);
}

// The moments a game cannot be saved at, in the order they are told apart.
void CheckAtRest(const BoardSession& session) {
    // Tested before board() is called, because a session that has handed back has no board to
    // refer to.
    if (!session.HasBoard()) {
        Refuse(SnapshotRefusal::GameOver, "the game is over and has handed back");
    }
    const Common::GameBoard& board = session.board();
    // TakeSnapshot and CaptureBoard dereference board.level without testing it again, so they
    // depend on this check.
    if (board.level == nullptr) {
        Refuse(SnapshotRefusal::NotStarted, "no level is loaded");
    }
    if (const GameScene* scene = session.gameScene()) {
        // The end of the game is tested ahead of the popups: a finished game whose end popup is
        // open is refused as GameOver, not as PopupOpen.
        if (scene->gameFinished || board.currentlyAwarding) {
            Refuse(SnapshotRefusal::GameOver, "the game is over");
        }
        if (!scene->gameStarted) {
            Refuse(SnapshotRefusal::NotStarted, "play has not begun");
        }
        if (scene->ArePopupsOpen() || scene->ArePopupsInTransition() || scene->IsEndGamePopupPending()) {
            Refuse(SnapshotRefusal::PopupOpen, "a popup is open");
        }
        if (scene->powerUpMode) {
            Refuse(SnapshotRefusal::PowerUpArmed, "a power-up is armed and waits for its tap");
        }
    } else {
        // In a run without the game scene the driver and the popups are both optional, and a null
        // one skips its check instead of refusing.
        if (session.objects().driver != nullptr && !session.objects().driver->playing) {
            Refuse(SnapshotRefusal::NotStarted, "play has not begun");
        }
        if (session.objects().popups != nullptr && (session.objects().popups->ArePopupsOpen() ||
                                                    session.objects().popups->ArePopupsInTransition())) {
            Refuse(SnapshotRefusal::PopupOpen, "a popup is open");
        }
    }
    if (Core::SceneTransition::IsUnderWay()) {
        Refuse(SnapshotRefusal::GameOver, "the game scene is being left");
    }
    // Boosters in flight are counted apart from IsAtRest, so both conditions have to be clear.
    if (!board.IsAtRest() || board.flyingBoostersCount > 0) {
        Refuse(SnapshotRefusal::NotAtRest,
               "the board is not at rest (a swap, a fall or a booster is under way)");
    }
    const Engine::PointerInput& pointer = Engine::Runtime::Get().input();
    // SnapshotData has no field for a held button or for input still pending, so either one
    // refuses the snapshot.
    if (pointer.GetMouseButton(0) || pointer.pendingCount() > 0) {
        Refuse(SnapshotRefusal::NotAtRest, "the pointer is pressed");
    }
}

// Gives nothing for an empty handle and for a routine the scheduler reports no timed wait for. The
// rank is still the scheduler's own here; CaptureBoard renumbers it.
std::optional<SnapshotData::Timer> TimerOf(const Engine::RoutineScheduler& routines,
                                           const Engine::RoutineHandle& handle) {
    if (!handle) {
        return std::nullopt;
    }
    const auto wait = routines.TimedWaitOf(handle.id());
    if (!wait) {
        return std::nullopt;
    }
    return SnapshotData::Timer{wait->dueFrame, wait->rank};
}

// The checks are independent, not exclusive, so a striped candy can give both a colour and a
// direction. Fields that do not apply to the tile keep TileState's defaults, so they mean
// something only together with kind.
SnapshotData::TileState TileOf(const Common::Tile& tile) {
    SnapshotData::TileState state;
    state.kind = static_cast<int>(tile.Kind());
    if (const Common::Candy* candy = tile.AsCandy()) {
        state.color = candy->color;
    }
    if (const auto* striped = dynamic_cast<const Common::StripedCandy*>(&tile)) {
        state.direction = striped->direction;
    }
    if (const Common::SpecialBlock* block = tile.AsSpecialBlock()) {
        state.blockType = block->type;
    }
    if (const Common::Collectable* collectable = tile.AsCollectable()) {
        state.collectableType = collectable->type;
    }
    state.layer = tile.Layer();
    state.layered = tile.IsLayered;
    return state;
}

// Keeps the order of the objects, which the hint relies on. Null objects, objects without a Tile
// and tiles the board gives a negative index for are dropped, so the result can be shorter than
// the input.
std::vector<int> CellsOf(const Common::GameBoard& board, const std::vector<Engine::GameObject*>& objects) {
    std::vector<int> cells;
    for (const Engine::GameObject* object : objects) {
        const Common::Tile* tile = object != nullptr ? object->GetComponent<Common::Tile>() : nullptr;
        if (tile != nullptr && board.GetIndexForTile(tile) >= 0) {
            cells.push_back(board.GetIndexForTile(tile));
        }
    }
    return cells;
}

void CaptureBoard(const Common::GameBoard& board, SnapshotData& data) {
    const Common::Level& level = *board.level;
    data.width = level.width;
    data.height = level.height;
    // One entry is pushed for every index, even where the level tile or the board tile is missing,
    // so an entry's position in data.cells is its cell index.
    for (int index = 0; index < level.width * level.height; ++index) {
        SnapshotData::Cell cell;
        if (const Common::LevelTile* levelTile = level.tiles[static_cast<std::size_t>(index)].get()) {
            cell.level.elementType = levelTile->elementType;
            cell.level.layer = levelTile->Layer;
            cell.level.layered = levelTile->IsLayered;
            if (const auto* candyCell = dynamic_cast<const Common::CandyTile*>(levelTile)) {
                cell.level.candyType = candyCell->type;
            }
            if (levelTile->elementType != Common::ElementType::None) {
                // The level's layer, raised to at least 1, stands in when no pooled object is
                // found: layer 0 gives 1 and layer 2 gives 2. A pooled object's own layer replaces
                // it, so a cell at layer 2 whose object shows 1 stores 1.
                int shown = std::max(1, levelTile->Layer);
                if (const Engine::GameObject* element = board.GetElementAt(levelTile->elementType, index)) {
                    if (const auto* pooled = element->GetComponent<Core::PooledLayeredObject>()) {
                        shown = pooled->Layer;
                    }
                }
                cell.elementLayer = shown;
            }
        }
        if (const Common::Tile* tile = board.TileComponentAtIndex(index)) {
            cell.tile = TileOf(*tile);
        }
        data.cells.push_back(std::move(cell));
    }
    data.currentLimit = board.currentLimit;
    data.consecutiveCascades = board.consecutiveCascades;
    data.explodedSand = board.explodedSand;
    data.consumedLife = board.consumedLife;
    data.consumedBoosters = board.consumedBoosters;
    data.startedSwaps = board.StartedSwapCount();
    data.specialCandiesOnBoardOnGameFinish = board.specialCandiesOnBoardOnGameFinish;
    data.hint = CellsOf(board, board.suggestedMatch);
    data.potFlowers = CellsOf(board, board.potFlowers);
    if (board.tileFactory) {
        data.collectablesOwed = board.tileFactory->eligibleCollectables;
    }

    const Common::GameState& state = board.gameState;
    data.score = state.score;
    for (int i = 0; i < Common::CandyColorCount; ++i) {
        data.collectedCandies[static_cast<std::size_t>(i)] =
            state.collectedCandies.Get(static_cast<Common::CandyColor>(i));
    }
    // The arrays in SnapshotData have fixed sizes and operator[] does not check its index, so
    // these counts must not grow past them.
    for (int i = 0; i < Common::GameState::ElementTypeCount; ++i) {
        const auto type = static_cast<Common::ElementType>(i);
        data.collectedElements[static_cast<std::size_t>(i)] = state.collectedElements.Get(type);
        // Contains is asked first so that an absent key stays empty and can be told from a count
        // of 0.
        if (state.ElementsInBoard().Contains(type)) {
            data.elementsInBoard[static_cast<std::size_t>(i)] = state.ElementsInBoard().Get(type);
        }
    }
    for (int i = 0; i < Common::GameState::SpecialBlockTypeCount; ++i) {
        const auto type = static_cast<Common::SpecialBlockType>(i);
        data.collectedSpecialBlocks[static_cast<std::size_t>(i)] = state.collectedSpecialBlocks.Get(type);
        if (state.SpecialBlocksInBoard().Contains(type)) {
            data.specialBlocksInBoard[static_cast<std::size_t>(i)] = state.SpecialBlocksInBoard().Get(type);
        }
    }
    for (int i = 0; i < Common::GameState::CollectableTypeCount; ++i) {
        data.collectedCollectables[static_cast<std::size_t>(i)] =
            state.collectedCollectables.Get(static_cast<Common::CollectableType>(i));
    }

    const Engine::RoutineScheduler& routines = Engine::Runtime::Get().routines();
    data.countdown = TimerOf(routines, board.countdownRoutine);
    data.hintTimer = TimerOf(routines, board.highlightBestMatchRoutine);
    data.noMovesTimer = TimerOf(routines, board.regenerateLevelRoutine);
    // Only their order among themselves matters: the ranks become 0, 1, 2.
    std::vector<SnapshotData::Timer*> running;
    // The pointers lead into data itself: sorting them moves no timer, and writing through them
    // changes the stored ranks.
    for (auto* timer : {&data.countdown, &data.hintTimer, &data.noMovesTimer}) {
        if (*timer) {
            running.push_back(&**timer);
        }
    }
    // With ranks countdown 12, hint 7 and no-moves 9, the sorted order is hint, no-moves,
    // countdown, and they get 0, 1 and 2. A timer that is not running takes no number. Equal ranks
    // keep the order of the list above.
    std::stable_sort(
        running.begin(), running.end(),
        [](const SnapshotData::Timer* a, const SnapshotData::Timer* b) { return a->rank < b->rank; });
    for (std::size_t i = 0; i < running.size(); ++i) {
        running[i]->rank = i;
    }
}

// A dynamic_cast of a null pointer gives null, so having no invoker, like having one of another
// type, leaves Bridge::None and the counters at 0.
void CaptureBridge(SnapshotData& data) {
    Common::GameSceneInvoker* invoker = Common::GameSceneInvoker::_instance;
    if (const auto* host = dynamic_cast<const Invokers::CityBuilder*>(invoker)) {
        data.bridge = SnapshotData::Bridge::Host;
        data.maxConsecutiveCascades = host->maxConsecutiveCascades;
        data.movesMade = host->movesMade;
        data.powerupsConsumed = host->powerupsConsumed;
    } else if (dynamic_cast<const Invokers::Standalone*>(invoker) != nullptr) {
        data.bridge = SnapshotData::Bridge::Standalone;
    }
}

} // namespace

nlohmann::json TakeSnapshot(const BoardSession& session) {
    // The statics the rules name are the current run's: this session's from here on.
    Engine::Runtime& runtime = const_cast<BoardSession&>(session).runtime();
    // Must come before CheckAtRest and CaptureBoard, which read the pointer and the routines of
    // whichever runtime is current. It stays current after the return.
    runtime.MakeCurrent();
    CheckAtRest(session);
    const Common::GameBoard& board = session.board();

    SnapshotData data;
    data.gameScene = session.gameScene() != nullptr;
    // Exactly one source is recorded: the level's id when no document text was given, otherwise
    // the text with the id set to 0.
    if (board.levelContentsToLoad.empty()) {
        data.builtInLevel = board.level->id;
    } else {
        data.levelDocument = board.levelContentsToLoad;
        data.builtInLevel = 0;
    }
    data.configDocument = board.configurationDocument;
    data.seed = runtime.gameSeed();
    data.screenWidth = runtime.screenWidth();
    data.screenHeight = runtime.screenHeight();
    data.frame = runtime.clock().Frame();
    // The seed alone would start both sequences from the beginning again, so the states they have
    // reached are stored beside it.
    data.gameRandom = runtime.random().SaveState();
    data.shuffleRandom = board.shuffleRandom.SaveState();
    data.settings = runtime.settings().All();

    CaptureBridge(data);
    // Filled whatever the bridge is, from the loaded level rather than from the invoker.
    data.standaloneLevel = board.level->id;
    if (const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance) {
        data.lastSelectedLevel = manager->lastSelectedLevel;
        data.unlockedNextLevel = manager->unlockedNextLevel;
        if (const Common::LivesSystem* lives = manager->livesSystem) {
            // livesRefill stays empty unless the refill routine is in a timed wait.
            if (const auto wait = runtime.routines().TimedWaitOf(lives->refillRoutine())) {
                data.livesRefill = SnapshotData::LivesRefill{wait->dueFrame, lives->nextLifeTime()};
            }
        }
    }
    data.playerActed = Common::ExitGamePopupBase::PlayerActed;
    if (const GameScene* scene = session.gameScene()) {
        data.startTime = scene->startTime;
        data.assumeGoalsAreComplete = scene->assumeGoalsAreComplete;
    }
    CaptureBoard(board, data);
    const Engine::Vector3 pointer = runtime.input().mousePosition();
    data.pointerX = pointer.x;
    data.pointerY = pointer.y;
    data.drag = board.drag;
    if (const Common::Tile* selected = board.selectedTileComponent) {
        // At width 9, x 3 and y 2 give index 21. The coordinates are tested rather than the index,
        // because x -1 and y 1 would give 8, a valid index of a different cell.
        const int index = selected->x + selected->y * board.Width();
        if (selected->x >= 0 && selected->y >= 0 && selected->x < board.Width() &&
            selected->y < board.Height()) {
            // Compares the tile itself, not just the cell: if another tile has taken the place
            // since, the cell is kept and onBoard is false.
            data.selected = SnapshotData::Selected{index, board.TileComponentAtIndex(index) == selected};
        }
    }
    return WriteSnapshotDocument(data);
}

} // namespace Lumora::Game::Scenes
