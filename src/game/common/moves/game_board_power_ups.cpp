/*
 * Spends power-ups on the tile under the pointer. HandlePowerUpInput settles a tap in one call:
 * resolve, pay, start gravity, leave the mode. HandleSwitchPowerUpInput works across calls, with
 * the drag flag and the board's selection linking the press to the move onto another tile, and its
 * swap is paid for when the animation lands. A press off the tiles leaves the mode and costs
 * nothing.
 */
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/moves/color_bomb_power_up.h"
#include "game/common/moves/cross_power_up.h"
#include "game/common/moves/one_tile_power_up.h"
#include "game/common/tiles/tile.h"

#include <memory>

namespace Lumora::Game::Common {

namespace {

constexpr std::string_view TileTag = "Tile";

// The switch has no class: it is an input mode of the board.
std::unique_ptr<PowerUp> MakePowerUp(PowerUpType type) {
    switch (type) {
    case PowerUpType::ColorBomb:
        return std::make_unique<ColorBombPowerUp>();
    case PowerUpType::Cross:
        return std::make_unique<CrossPowerUp>();
    case PowerUpType::OneTile:
        return std::make_unique<OneTilePowerUp>();
    case PowerUpType::Switch:
        break;
    }
    return nullptr;
}

bool IsOnATile(const Engine::Collider2D* collider) {
    return collider != nullptr && collider->gameObject().CompareTag(TileTag);
}

void LeavePowerUpMode(const GameBoard& board) {
    if (board.services.gameScene != nullptr) {
        board.services.gameScene->DisablePowerUpMode();
    }
}

} // namespace

bool GameBoard::PowerUpInputHeld() const {
    // Beyond a locked board: a tile taken off under a running swap would leave the swap unfinished for
    // good, and the special candies of a colour bomb combo wait on the board for their delayed blast.
    // The award takes no input of the player at all.
    return inputLocked || currentlySwapping || pendingDelayedExplosions_.IsBusy() || currentlyAwarding;
}

void GameBoard::HandlePowerUpInput(PowerUpButton& button) {
    if (!Engine::Input::GetMouseButtonDown(0)) {
        return;
    }
    const Engine::Collider2D* collider = PickUnderPointer();
    // Tested before the busy check, so a press off the tiles leaves the mode even during a swap. A
    // null collider counts as off the tiles.
    if (!IsOnATile(collider)) {
        LeavePowerUpMode(*this);
        return;
    }
    // The press is dropped but the mode stays on, so the player can tap again once the board is
    // free.
    if (PowerUpInputHeld()) {
        return;
    }
    int index = -1;
    GameObject* tile = FindTileUsingCollider(collider, index);
    if (tile == nullptr) {
        return;
    }
    Tile* component = tileComponents_[static_cast<std::size_t>(index)];
    if (level->tiles[static_cast<std::size_t>(index)] != nullptr) {
        selectedTile = tile;
        selectedTileComponent = component;
    }
    // Nothing is spent on such a tile, and the mode stays on for another choice.
    if (component->Kind() == TileKind::Unbreakable || component->IsCollectable()) {
        return;
    }
    if (std::unique_ptr<PowerUp> powerUp = MakePowerUp(button.GetPowerUpType())) {
        powerUp->Resolve(*this, tile);
        ConsumePowerUp(button);
        StartGravity(0.0f, false);
    }
    LeavePowerUpMode(*this);
}

// The press stores the selection, later calls compare the pointer with it, and the release ends
// the drag. The busy state is read once, so the press and drag parts of one call agree on it.
void GameBoard::HandleSwitchPowerUpInput(PowerUpButton& button) {
    const bool held = PowerUpInputHeld();
    if (Engine::Input::GetMouseButtonDown(0)) {
        const Engine::Collider2D* collider = PickUnderPointer();
        if (!IsOnATile(collider)) {
            LeavePowerUpMode(*this);
            return;
        }
        if (!held) {
            int index = -1;
            GameObject* tile = FindTileUsingCollider(collider, index);
            if (tile != nullptr && level->tiles[static_cast<std::size_t>(index)] != nullptr) {
                drag = true;
                selectedTile = tile;
                selectedTileComponent = tileComponents_[static_cast<std::size_t>(index)];
                SetSelectedTileAnimationAsPressed();
            }
        }
    }
    if (held) {
        return;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        drag = false;
        SetSelectedTileAnimationAsUnpressed();
    }
    // A swap clears the selection, so this fails afterwards even while the button is down and drag
    // is still true: one drag does not run on into a second swap.
    if (drag && selectedTile != nullptr && selectedTileComponent != nullptr) {
        const Engine::Collider2D* collider = PickUnderPointer();
        if (collider != nullptr && !selectedTileComponent->UsesCollider(collider)) {
            HandleSwitchWithTileUsingCollider(collider, button);
        }
    }
}

// On false the selection is kept, so the drag can go on to another tile.
bool GameBoard::HandleSwitchWithTileUsingCollider(const Engine::Collider2D* collider, PowerUpButton& button) {
    int index = -1;
    GameObject* target = FindTileUsingCollider(collider, index);
    if (target == nullptr) {
        return false;
    }
    if (tileComponents_[static_cast<std::size_t>(index)]->IsSpecialBlock()) {
        return false;
    }
    // The swap clears the selection, so the release would no longer lift the pressed look.
    SetSelectedTileAnimationAsUnpressed();
    // Used when the swap lands, so the button must outlive the animation.
    PowerUpButton* armed = &button;
    auto afterSwapping = [this, armed] {
        LeavePowerUpMode(*this);
        HandleMatchesAndCollectables(HandleStrategy::IsPlayerMatch);
        ConsumePowerUp(*armed);
    };
    // SolveWithComboIfPossible does the swap itself when it finds a combo, so the other tests must
    // come before it. When it finds none it has changed nothing, and the plain swap below goes
    // ahead, even for a pair missing from the possible swaps.
    if (IsSwappingPossible(target) && !SwappingInvolvesIce(target) &&
        SolveWithComboIfPossible(target, afterSwapping)) {
        return true;
    }
    SolveSwapping(target, afterSwapping);
    return true;
}

void GameBoard::ConsumePowerUp(PowerUpButton& button) {
    const PowerUpType type = button.GetPowerUpType();
    const std::string key = StoredKeys::PowerUpCountKey(type);
    const int left = Engine::Settings().GetInt(key) - 1;
    // With 3 stored, 2 goes to the settings and to the button alike.
    Engine::Settings().SetInt(key, left);
    button.UpdateAmount(left);
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        bridge->ConsumePowerUp(type);
    }
    OnPlayerInput();
}

// Stops the wait for a regeneration check; a regeneration already under way has its own handle and
// is not stopped by this.
void GameBoard::OnPowerUpModeEnabled() {
    StopHighlightBestMatchRoutine();
    StopRegenerateLevelRoutine();
    ClearSuggestedMatch();
}

void GameBoard::OnPowerUpModeDisabled() {
    RestartHighlightBestMatchRoutine();
    RestartRegenerateLevelRoutine();
}

} // namespace Lumora::Game::Common
