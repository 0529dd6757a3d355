/*
 * Turns pointer presses and drags into swaps on the board. A press picks the collider under the
 * pointer, maps it to a cell and selects that tile unless ice or a special block forbids it.
 * During the drag, a frame with the pointer over another collider tries a swap: a combo first,
 * then a plain match, and otherwise a swap shown back and forth. Only the first two cost a move.
 * selectedTile, selectedTileComponent and drag carry the gesture from frame to frame.
 */
#include "core/sound_manager.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <cstdlib>
#include <memory>

namespace Lumora::Game::Common {

namespace {

constexpr std::string_view TileTag = "Tile";

} // namespace

const Engine::Collider2D* GameBoard::PickUnderPointer() const {
    if (camera == nullptr) {
        return nullptr;
    }
    const Engine::Vector3 world = camera->ScreenToWorldPoint(Engine::Input::mousePosition());
    // The zero direction makes the ray test just the point under the pointer.
    return Engine::Physics2D::Raycast(*gameObject().scene(), world.xy(), Vector2{}).collider;
}

GameBoard::GameObject* GameBoard::FindTileUsingCollider(const Engine::Collider2D* collider,
                                                        int& index) const {
    index = -1;
    if (collider == nullptr) {
        return nullptr;
    }
    const GameObject* owner = &collider->gameObject();
    // tileComponents_ and tiles run in parallel, so the index found here addresses both, and
    // HandleInput uses it for level->tiles as well.
    for (std::size_t i = 0; i < tileComponents_.size(); ++i) {
        const Tile* tile = tileComponents_[i];
        if (tile == nullptr) {
            continue;
        }
        // A tile whose picture is its own owns the collider on its own object: compared at once.
        const bool owns = tile->loadAssetSlotComponent == nullptr ? &tile->gameObject() == owner
                                                                  : tile->UsesCollider(collider);
        if (owns) {
            index = static_cast<int>(i);
            return tiles[i];
        }
    }
    return nullptr;
}

void GameBoard::HandleInput() {
    if (inputLocked || currentlySwapping || currentlyAwarding || flyingBoostersCount > 0) {
        return;
    }
    // The special candies a colour bomb combo makes wait 1.5 s before they fire, and input is not
    // locked until the gravity pass after them. A drag in that window breaks the board: a swap whose
    // tiles fire under it never lands (the board stays swapping for good), and a cascade started by a
    // swap moves them before they fire. So the pointer is held until that gravity pass locks input.
    if (pendingDelayedExplosions_.IsBusy()) {
        return;
    }
    // Nothing moves between the press check and the drag check of one frame, so the press's pick
    // answers the drag check too.
    bool picked = false;
    const Engine::Collider2D* pressPick = nullptr;
    if (Engine::Input::GetMouseButtonDown(0)) {
        const Engine::Collider2D* collider = PickUnderPointer();
        picked = true;
        pressPick = collider;
        if (collider != nullptr && collider->gameObject().CompareTag(TileTag)) {
            int index = -1;
            GameObject* tile = FindTileUsingCollider(collider, index);
            if (tile == nullptr) {
                return;
            }
            const LevelTile* cell = level->tiles[static_cast<std::size_t>(index)].get();
            if (cell != nullptr && cell->elementType == ElementType::Ice) {
                return;
            }
            Tile* component = tileComponents_[static_cast<std::size_t>(index)];
            if (component->IsSpecialBlock()) {
                return;
            }
            selectedTile = tile;
            drag = true;
            selectedTileComponent = component;
            SetSelectedTileAnimationAsPressed();
        }
    }
    // A release ends the drag but leaves the selection in place; the drag test below needs both.
    if (Engine::Input::GetMouseButtonUp(0)) {
        drag = false;
        SetSelectedTileAnimationAsUnpressed();
    }
    if (drag && selectedTile != nullptr) {
        const Engine::Collider2D* collider = picked ? pressPick : PickUnderPointer();
        // There is no distance threshold: the drag counts as soon as the pointer meets a collider
        // the selected tile does not use.
        if (collider != nullptr && selectedTileComponent != nullptr &&
            !selectedTileComponent->UsesCollider(collider)) {
            HandleSwapWithTileUsingCollider(collider);
        }
    }
}

void GameBoard::SetSelectedTileAnimationAsPressed() {
    if (selectedTileComponent == nullptr) {
        return;
    }
    auto* animator = selectedTileComponent->GetChildComponent<Engine::Animator>();
    if (animator != nullptr && selectedTile != nullptr && selectedTile->activeInHierarchy()) {
        // The opposite trigger is cleared first, so one still pending from a quick tap cannot undo
        // the press.
        animator->ResetTrigger("Unpressed");
        animator->SetTrigger("Pressed");
    }
}

void GameBoard::SetSelectedTileAnimationAsUnpressed() {
    if (selectedTileComponent == nullptr) {
        return;
    }
    auto* animator = selectedTileComponent->GetChildComponent<Engine::Animator>();
    if (animator != nullptr && selectedTile != nullptr && selectedTile->activeInHierarchy()) {
        animator->ResetTrigger("Pressed");
        animator->SetTrigger("Unpressed");
    }
}

// Returns true only when a move was made. The early refusals keep the selection, so the same drag
// can go on to a valid neighbour; a swap that solves nothing drops it, and the player must press
// again.
bool GameBoard::HandleSwapWithTileUsingCollider(const Engine::Collider2D* collider) {
    int index = -1;
    GameObject* tileObj = FindTileUsingCollider(collider, index);
    if (tileObj == nullptr) {
        return false;
    }
    if (tileComponents_[static_cast<std::size_t>(index)]->IsSpecialBlock()) {
        return false;
    }
    // Done while the selection still stands, since the call does nothing once
    // selectedTileComponent is null.
    SetSelectedTileAnimationAsUnpressed();
    if (IsElementInTileOfType(tileObj, ElementType::Ice) ||
        !AreTileIndicesNextToEachOther(index, GetIndexForTile(selectedTileComponent))) {
        return false;
    }
    // Combos come first: a pair that makes one does not reach the match test.
    if (SolveWithComboIfPossible(tileObj, nullptr)) {
        PerformMove();
        return true;
    }
    if (SolveSwappingIfPossible(tileObj, [this] {
            HandleMatchesAndCollectables(HandleStrategy::IsPlayerMatchThatCanExpandSand);
        })) {
        PerformMove();
        return true;
    }
    // Needs selectedTile, so it comes before the selection is cleared.
    VisuallySwapTilesBackAndForth(selectedTile, tileObj);
    selectedTileComponent = nullptr;
    selectedTile = nullptr;
    Core::SoundManager::Instance().Play("Error");
    return false;
}

bool GameBoard::AreTileIndicesNextToEachOther(int indexA, int indexB) const {
    const int width = Width();
    if (width <= 0 || indexA < 0 || indexB < 0) {
        return false;
    }
    // Splitting into column and row stops a wrap at the edge: with width 9, cells 8 and 9 give dx
    // 8 and dy 1, so they are not neighbours, while 10 and 19 give 0 and 1 and are.
    const int dx = std::abs(indexA % width - indexB % width);
    const int dy = std::abs(indexA / width - indexB / width);
    // Diagonals fail the last test; the same index twice passes.
    return dx <= 1 && dy <= 1 && !(dx == 1 && dy == 1);
}

bool GameBoard::SwappingInvolvesIce(GameObject* tileObj) const {
    return IsElementInTileOfType(tileObj, ElementType::Ice) ||
           IsElementInTileOfType(selectedTile, ElementType::Ice);
}

} // namespace Lumora::Game::Common
