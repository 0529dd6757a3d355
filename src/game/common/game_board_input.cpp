/*
 * Turns mouse presses and drags into tile swaps. HandleInput selects the pressed tile, and
 * dragging onto a neighbour tries a combo first, then a swap from possibleSwaps, and otherwise
 * plays a swap that returns. An accepted swap changes the grid at once, while its combo or matches
 * are resolved when the animation ends. Until then currentlySwapping holds back further input. The
 * selection is needed throughout an attempt and is cleared only after the animation and grid swap
 * have used it.
 */
#include "game/common/game_board.h"

#include "core/sound_manager.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "game/common/candy.h"
#include "game/common/combo_detector.h"
#include "game/common/exit_game_popup_base.h"
#include "game/common/fx_pool.h"
#include "game/common/game_scene_invoker.h"
#include "game/common/gameplay_constants.h"
#include "game/common/tile.h"

#include <cstdlib>
#include <memory>

namespace Lumora::Game::Common {

namespace {

constexpr std::string_view TileTag = "Tile";
// The swap animations do not name a curve; this one lands softly.
constexpr Engine::Ease SwapEase = Engine::Ease::EaseOutQuad;

} // namespace

// Gives null without a camera. The ray has no direction, because only the point under the pointer
// matters.
const Engine::Collider2D* GameBoard::PickUnderPointer() const {
    if (camera == nullptr) {
        return nullptr;
    }
    const Engine::Vector3 world = camera->ScreenToWorldPoint(Engine::Input::mousePosition());
    return Engine::Physics2D::Raycast(*gameObject().scene(), world.xy(), Vector2{}).collider;
}

// Scans tileComponents_ and returns the object at the same index of tiles, so the two arrays must
// stay parallel. When nothing matches, the result is null and index is -1, which must not be used
// for access.
GameBoard::GameObject* GameBoard::FindTileUsingCollider(const Engine::Collider2D* collider, int& index) const {
    index = -1;
    if (collider == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < tileComponents_.size(); ++i) {
        Tile* tile = tileComponents_[i];
        if (tile != nullptr && tile->UsesCollider(collider)) {
            index = static_cast<int>(i);
            return tiles[i];
        }
    }
    return nullptr;
}

void GameBoard::HandleInput() {
    // Returning here also skips the release check, so drag can still be true once input opens
    // again.
    if (inputLocked || currentlySwapping || currentlyAwarding || flyingBoostersCount > 0) {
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
            // The level's cell list shares the board's index. Ice in the cell or a special block
            // on it keeps the tile from being picked up.
            const LevelTile* cell = level->tiles[static_cast<std::size_t>(index)].get();
            if (cell != nullptr && cell->elementType == ElementType::Ice) {
                return;
            }
            Tile* component = tileComponents_[static_cast<std::size_t>(index)];
            if (component->IsSpecialBlock()) {
                return;
            }
            // The selection is set before the animation call, which reads it.
            selectedTile = tile;
            drag = true;
            selectedTileComponent = component;
            SetSelectedTileAnimationAsPressed();
        }
    }
    // Release ends the drag but leaves the selection set, so the animation call can still find its
    // tile.
    if (Engine::Input::GetMouseButtonUp(0)) {
        drag = false;
        SetSelectedTileAnimationAsUnpressed();
    }
    // Both are tested because a finished swap clears the selection while the button may still be
    // down.
    if (drag && selectedTile != nullptr) {
        const Engine::Collider2D* collider = picked ? pressPick : PickUnderPointer();
        // Nothing happens while the pointer is still over the selected tile itself.
        if (collider != nullptr && selectedTileComponent != nullptr && !selectedTileComponent->UsesCollider(collider)) {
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
        // The opposite trigger is cleared first, so that one still pending does not work against
        // the new state.
        animator->ResetTrigger("Unpressed");
        animator->SetTrigger("Pressed");
    }
}

void GameBoard::SetSelectedTileAnimationAsUnpressed() {
    // A swap attempt may already have cleared the selection by the time the button is released.
    if (selectedTileComponent == nullptr) {
        return;
    }
    auto* animator = selectedTileComponent->GetChildComponent<Engine::Animator>();
    if (animator != nullptr && selectedTile != nullptr && selectedTile->activeInHierarchy()) {
        animator->ResetTrigger("Pressed");
        animator->SetTrigger("Unpressed");
    }
}

// Returns true only when a move was made. It expects a selection, which HandleInput checks
// beforehand.
bool GameBoard::HandleSwapWithTileUsingCollider(const Engine::Collider2D* collider) {
    int index = -1;
    GameObject* tileObj = FindTileUsingCollider(collider, index);
    if (tileObj == nullptr) {
        return false;
    }
    if (tileComponents_[static_cast<std::size_t>(index)]->IsSpecialBlock()) {
        return false;
    }
    SetSelectedTileAnimationAsUnpressed();
    // These refusals keep the selection, so a drag that strays over a diagonal tile can still go
    // on to a direct neighbour.
    if (IsElementInTileOfType(tileObj, ElementType::Ice) ||
        !AreTileIndicesNextToEachOther(index, GetIndexForTile(selectedTileComponent))) {
        return false;
    }
    // Combos come first because they need no entry in possibleSwaps.
    if (SolveWithComboIfPossible(tileObj, nullptr)) {
        PerformMove();
        return true;
    }
    // The callback runs after the animation, whereas PerformMove below counts the move right away.
    if (SolveSwappingIfPossible(tileObj, [this] { HandleMatchesAndCollectables(HandleStrategy::IsPlayerMatchThatCanExpandSand); })) {
        PerformMove();
        return true;
    }
    // A refused swap leaves the grid alone and costs no move. The selection is cleared afterwards,
    // so the player has to press again.
    VisuallySwapTilesBackAndForth(selectedTile, tileObj);
    selectedTileComponent = nullptr;
    selectedTile = nullptr;
    Core::SoundManager::Instance().Play("Error");
    return false;
}

// Compares columns and rows, not raw indices. At width 9, indices 8 and 9 are (8, 0) and (0, 1),
// so dx is 8 and they are not neighbours, while 8 and 17 share a column and are. Indices 0 and 10
// differ by one both ways, a diagonal, and fail. Equal indices pass, but HandleInput has already
// excluded the selected tile.
bool GameBoard::AreTileIndicesNextToEachOther(int indexA, int indexB) const {
    const int width = Width();
    if (width <= 0 || indexA < 0 || indexB < 0) {
        return false;
    }
    const int dx = std::abs(indexA % width - indexB % width);
    const int dy = std::abs(indexA / width - indexB / width);
    return dx <= 1 && dy <= 1 && !(dx == 1 && dy == 1);
}

bool GameBoard::SolveWithComboIfPossible(GameObject* tileObj, std::function<void()> afterSolvingCombo) {
    // Read now, because the swap below moves both tiles to other cells and clears the selection.
    const bool expandWater = TileHasElement(tileObj, ElementType::Water) || TileHasElement(selectedTile, ElementType::Water);
    std::shared_ptr<Combo> combo = comboDetector->GetCombo(tileObj->GetComponent<Tile>(), selectedTileComponent);
    if (!combo) {
        return false;
    }
    // The callback shares ownership of the combo, which keeps it alive until the animation ends.
    VisuallySwapTiles(selectedTile, tileObj, [this, combo, expandWater, afterSolvingCombo] {
        combo->Resolve(*this, tiles, *fxPool, expandWater);
        if (afterSolvingCombo) {
            afterSolvingCombo();
        }
    });
    // Needs the selection still set, since it records which of the two tiles was the selected one.
    LogicallySwapTiles(selectedTile, tileObj);
    selectedTileComponent = nullptr;
    selectedTile = nullptr;
    return true;
}

// When the swap is not allowed, nothing changes and the callback is dropped without being called.
bool GameBoard::SolveSwappingIfPossible(GameObject* tileObj, std::function<void()> afterSwapping) {
    if (!IsSwappingPossible(tileObj)) {
        return false;
    }
    SolveSwapping(tileObj, std::move(afterSwapping));
    return true;
}

bool GameBoard::IsSwappingPossible(GameObject* tileObj) const {
    for (const Swap& swap : possibleSwaps) {
        // A pair may be stored either way round, so both orders are compared.
        if ((swap.tileA == tileObj && swap.tileB == selectedTile) || (swap.tileB == tileObj && swap.tileA == selectedTile)) {
            return true;
        }
    }
    return false;
}

// The selection is used by each step up to the colours, so it is cleared only after them.
void GameBoard::SolveSwapping(GameObject* tileObj, std::function<void()> afterSwapping) {
    VisuallySwapTiles(selectedTile, tileObj, std::move(afterSwapping));
    LogicallySwapTiles(selectedTile, tileObj);
    SetSwapDirection(selectedTile, tileObj);
    // Only candies write a colour. For other tiles the value from an earlier swap stays.
    if (const Candy* candy = selectedTileComponent != nullptr ? selectedTileComponent->AsCandy() : nullptr) {
        lastSelectedCandyColor = candy->color;
    }
    if (const Tile* other = tileObj->GetComponent<Tile>(); other != nullptr && other->AsCandy() != nullptr) {
        lastOtherSelectedCandyColor = other->AsCandy()->color;
    }
    selectedTileComponent = nullptr;
    selectedTile = nullptr;
    // The grid has changed, so the list that IsSwappingPossible reads is rebuilt here without
    // waiting for the animation.
    GetCurrentPossibleSwaps(possibleSwaps);
    PreloadParticleEffectsFor(possibleSwaps);
}

void GameBoard::SetSwapDirection(GameObject* tileA, GameObject* tileB) {
    const Tile* a = tileA->GetComponent<Tile>();
    const Tile* b = tileB->GetComponent<Tile>();
    // Exchanging the two positions does not alter the outcome, so this works before or after the
    // logical swap.
    swapDirection = a->x == b->x ? SwapDirection::Vertical : SwapDirection::Horizontal;
}

// Exchanges two tiles in the grid and in their own coordinates, without moving them on screen. At
// width 9, tiles at indices 12 and 13 start at (3, 1) and (4, 1), and the first ends with x = 13 %
// 9 = 4 and y = 13 / 9 = 1.
void GameBoard::LogicallySwapTiles(GameObject* tileA, GameObject* tileB) {
    Tile* a = tileA->GetComponent<Tile>();
    Tile* b = tileB->GetComponent<Tile>();
    // Both indices are taken before any cell or coordinate changes.
    const int ia = GetIndexForTile(a);
    const int ib = GetIndexForTile(b);
    const int width = Width();
    PutTile(ia, tileB);
    PutTile(ib, tileA);
    a->x = ib % width;
    a->y = ib / width;
    b->x = ia % width;
    b->y = ia / width;
    // The remembered coordinates are those after the swap. If neither tile is selected, the
    // earlier records stay.
    if (selectedTile == tileA) {
        lastSelectedTile = tileA;
        lastSelectedTileX = a->x;
        lastSelectedTileY = a->y;
        lastOtherSelectedTile = tileB;
        lastOtherSelectedTileX = b->x;
        lastOtherSelectedTileY = b->y;
    } else if (selectedTile == tileB) {
        lastSelectedTile = tileB;
        lastSelectedTileX = b->x;
        lastSelectedTileY = b->y;
        lastOtherSelectedTile = tileA;
        lastOtherSelectedTileX = a->x;
        lastOtherSelectedTileY = a->y;
    }
}

void GameBoard::VisuallySwapTiles(GameObject* tileAbove, GameObject* tileBelow, std::function<void()> afterSwapping) {
    SetDrawingOrderAfterLoading(tileAbove, 1);
    currentlySwapping = true;
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    // Both positions are read before either tween starts, as each tile's target is the other's
    // starting point.
    const Vector3 abovePosition = tileAbove->transform().position();
    const Vector3 belowPosition = tileBelow->transform().position();
    tweens.MoveTo(tileBelow->transform(), abovePosition, GameplayConstants::DelayForActualSwapping, SwapEase);
    // Both moves last equally long, so one completion handler serves for the pair.
    tweens.MoveTo(tileAbove->transform(), belowPosition, GameplayConstants::DelayForActualSwapping, SwapEase)
        .OnComplete([this, tileAbove, after = std::move(afterSwapping)] {
            // Cleared before the callback, which may then start work that sets the flag again.
            currentlySwapping = false;
            SetDrawingOrderAfterLoading(tileAbove, 0);
            if (after) {
                after();
            }
        });
}

void GameBoard::VisuallySwapTilesBackAndForth(GameObject* tileAbove, GameObject* tileBelow) {
    const auto restOf = [this](GameObject* tile) {
        // Uses the stored cell position, so that the tiles end exactly at rest even if they were
        // displaced at the start. A negative index becomes huge in the cast and falls back to the
        // current position.
        const auto index = static_cast<std::size_t>(GetIndexForTile(tile));
        return index < tilePositions.size() ? tilePositions[index] : tile->transform().position();
    };
    const Vector3 aboveRest = restOf(tileAbove);
    const Vector3 belowRest = restOf(tileBelow);
    SetDrawingOrderAfterLoading(tileAbove, 1);
    // Stays set through both halves and is cleared only when the tiles are back.
    currentlySwapping = true;
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    const float half = GameplayConstants::HalfSwappingDelayForBackAndForth;
    tweens.MoveTo(tileBelow->transform(), aboveRest, half, SwapEase);
    tweens.MoveTo(tileAbove->transform(), belowRest, half, SwapEase)
        .OnComplete([this, tileAbove, tileBelow, aboveRest, belowRest, half] {
            Engine::TweenManager& back = Engine::Runtime::Get().tweens();
            back.MoveTo(tileBelow->transform(), belowRest, half, SwapEase);
            back.MoveTo(tileAbove->transform(), aboveRest, half, SwapEase).OnComplete([this, tileAbove, tileBelow] {
                currentlySwapping = false;
                SetDrawingOrderAfterLoading(tileAbove, 0);
                tileAbove->transform().localRotation = 0.0f;
                tileBelow->transform().localRotation = 0.0f;
            });
        });
}

// Called once for each accepted swap, while its animation is still running. The counter rises in
// every level, but a move is spent only where moves are the limit.
void GameBoard::PerformMove() {
    ++acceptedMoves_;
    OnPlayerInput();
    ClearSuggestedMatch();
    if (level->limitType != LimitType::Moves) {
        return;
    }
    SpendMove();
}

void GameBoard::OnPlayerInput() {
    ExitGamePopupBase::PlayerActed = true;
    ConsumeSelectedBoostersIfPossible();
    ConsumeLifeIfPossible();
}

void GameBoard::ConsumeSelectedBoostersIfPossible() {
    if (consumedBoosters) {
        return;
    }
    // Set before looking for the bridge, so only the first move tries, even if there is no bridge
    // then.
    consumedBoosters = true;
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        bridge->ConsumeSelectedBoosters();
    }
}

void GameBoard::ConsumeLifeIfPossible() {
    if (consumedLife) {
        return;
    }
    // As with the boosters, later moves do not take another life until the flag is reset.
    consumedLife = true;
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        bridge->ConsumeLife();
    }
}

// Looks at the current selection, so it has to be asked before a swap clears it.
bool GameBoard::SwappingInvolvesIce(GameObject* tileObj) const {
    return IsElementInTileOfType(tileObj, ElementType::Ice) || IsElementInTileOfType(selectedTile, ElementType::Ice);
}

} // namespace Lumora::Game::Common
