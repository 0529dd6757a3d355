/*
 * Builds the "state" object that answers carry while a level is loaded. State drains the log,
 * describes the game through GameState or, once the board is gone, reuses the last description,
 * then adds scene, time and events. GameState reads the board, the scene and the HUD without
 * changing them and calls CellState for each cell. Taking the state empties events_, so it should
 * be built once per answer.
 */
#include "app/scenario/scenario_session.h"
#include "core/base_scene.h"
#include "core/pooled_layered_object.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/state/goals.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui.h"
#include "game/ui/hud_view.h"

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

namespace {

// The first cast that fits gives the name, so a class derived from another in this list would have
// to be tested before its base. A goal that matches none is reported as plain "Goal".
std::string GoalClassName(const Common::Goal& goal) {
    if (dynamic_cast<const Common::ReachScoreGoal*>(&goal)) {
        return "ReachScoreGoal";
    }
    if (dynamic_cast<const Common::CollectCandyGoal*>(&goal)) {
        return "CollectCandyGoal";
    }
    if (dynamic_cast<const Common::CollectElementGoal*>(&goal)) {
        return "CollectElementGoal";
    }
    if (dynamic_cast<const Common::CollectSpecialBlockGoal*>(&goal)) {
        return "CollectSpecialBlockGoal";
    }
    if (dynamic_cast<const Common::CollectCollectableGoal*>(&goal)) {
        return "CollectCollectableGoal";
    }
    if (dynamic_cast<const Common::DestroyAllGoal*>(&goal)) {
        return "DestroyAllGoal";
    }
    return "Goal";
}

// Fields beyond "class", "layer" and "layered" appear only for the kinds that have them, so a
// reader must test for "color", "direction" and "type". Special blocks and collectables share the
// key "type", with names from different enums; "class" tells which is meant.
Json TileState(const Common::Tile& tile) {
    Json state = {{"class", std::string(Common::TileKindName(tile.Kind()))}};
    if (const Common::Candy* candy = tile.AsCandy()) {
        state["color"] = Common::EnumName(candy->color);
    }
    if (tile.IsStripedCandy()) {
        state["direction"] = Common::EnumName(static_cast<const Common::StripedCandy&>(tile).direction);
    }
    if (const Common::SpecialBlock* block = tile.AsSpecialBlock()) {
        state["type"] = Common::EnumName(block->type);
    }
    if (const Common::Collectable* collectable = tile.AsCollectable()) {
        state["type"] = Common::EnumName(collectable->type);
    }
    state["layer"] = tile.Layer();
    state["layered"] = tile.IsLayered;
    return state;
}

} // namespace

// The index must lie within width times height, as it goes unchecked into the level's tiles. A
// missing level cell counts as no hole and no element, and an empty place gives "tile": null
// rather than leaving the key out.
Json ScenarioSession::CellState(int index) const {
    const Common::GameBoard& board = game_->board();
    const Common::LevelTile* cell = board.level->tiles[static_cast<std::size_t>(index)].get();
    Json state = {{"hole", cell != nullptr && cell->IsHole()}};
    const Common::Tile* tile = board.TileComponentAtIndex(index);
    state["tile"] = tile != nullptr ? TileState(*tile) : Json(nullptr);
    Json element = nullptr;
    if (cell != nullptr && cell->elementType != Common::ElementType::None) {
        // The level's layer is just the fallback. If the element on the board has a pooled layered
        // component, its current layer wins: a cell given as 2 whose object now stands at 1 is
        // reported as 1.
        int layer = cell->Layer;
        if (const Engine::GameObject* shown = board.GetElementAt(cell->elementType, index)) {
            if (const auto* pooled = shown->GetComponent<Core::PooledLayeredObject>()) {
                layer = pooled->Layer;
            }
        }
        element = {{"type", Common::EnumName(cell->elementType)}, {"layer", layer}};
    }
    state["element"] = element;
    return state;
}

// Needs a live board and game scene, so both callers test HasBoard first. It is also called from
// the scene change handler to keep the last state.
Json ScenarioSession::GameState() {
    const Common::GameBoard& board = game_->board();
    const Game::Scenes::GameScene& scene = *game_->gameScene();
    const int width = board.Width();
    const int height = board.Height();
    Json cells = Json::array();
    // Cells come as one flat array in board index order: a board 9 wide and 8 high gives 72
    // entries, 0 to 71.
    for (int i = 0; i < width * height; ++i) {
        cells.push_back(CellState(i));
    }
    Json goals = Json::array();
    for (const auto& goal : board.level->goals) {
        goals.push_back({{"class", GoalClassName(*goal)},
                         {"text", goal->ToString()},
                         {"amount", goal->GoalAmount()},
                         {"state", board.gameState.GetGoalStateAmount(goal.get())},
                         {"complete", goal->IsComplete(board.gameState)}});
    }
    Json hint = Json::array();
    for (const Engine::GameObject* object : board.suggestedMatch) {
        // Empty entries and objects without a Tile are skipped, so "hint" can hold fewer positions
        // than suggestedMatch.
        if (const auto* tile = object != nullptr ? object->GetComponent<Common::Tile>() : nullptr) {
            hint.push_back({tile->x, tile->y});
        }
    }
    // What the display shows is reported apart from the board's own numbers: "limit" and "score"
    // occur both at the top level and under "hud", so a client can compare the two.
    const Game::UI::HudView view = scene.gameUi->View();
    Json hudGoals = Json::array();
    for (const auto& goal : view.goals) {
        hudGoals.push_back({{"amount", goal.amount}, {"tick", goal.tick}});
    }
    return {{"width", width},
            {"height", height},
            {"cells", std::move(cells)},
            {"score", board.gameState.score},
            {"limitType", Common::EnumName(board.level->limitType)},
            {"limit", board.currentLimit},
            {"goals", std::move(goals)},
            {"inputLocked", board.inputLocked},
            {"gameStarted", scene.gameStarted},
            {"gameFinished", scene.gameFinished},
            {"powerUpMode", scene.powerUpMode},
            {"awarding", board.currentlyAwarding},
            {"consecutiveCascades", board.consecutiveCascades},
            {"hint", std::move(hint)},
            {"popups", scene.OpenPopupPaths()},
            {"hud",
             {{"limit", view.limit},
              {"score", view.score},
              {"stars", view.stars},
              {"goals", std::move(hudGoals)}}}};
}

Json ScenarioSession::State() {
    // Comes first so that lines logged since the last drain are among the events of this answer.
    DrainLog();
    Json state;
    if (game_->HasBoard()) {
        state = GameState();
        // Copied before scene, time and events are added, so the kept state holds only the game's
        // part and those three are always fresh.
        lastGameState_ = state;
    } else {
        // After the hand-back: the board as it was left, the game over and no popup.
        state = lastGameState_;
        // The kept state may date from a moment with a popup open or a power-up armed, so these
        // fields are overwritten rather than reused.
        state["gameFinished"] = true;
        state["powerUpMode"] = false;
        state["popups"] = Json::array();
    }
    const Engine::Scene* active = game_->runtime().sceneManager().ActiveScene();
    state["scene"] = active != nullptr ? active->name() : std::string();
    state["time"] = game_->runtime().clock().Time();
    state["events"] = std::move(events_);
    // A moved-from JSON value is null; without this reset an answer with no new events would say
    // null instead of an empty array.
    events_ = Json::array();
    return state;
}

} // namespace Lumora::App
