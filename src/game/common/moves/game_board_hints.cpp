/*
 * Shows the player a suggested move by firing animator triggers on its tiles. A timed routine
 * waits, then picks the best-scoring swap from possibleSwaps, or a colour bomb with a neighbour
 * when no swap qualifies. The highlighted tiles stay in suggestedMatch, which is cleared before a
 * new choice is made so that the old ones get their Reset trigger. Restarting the routine begins
 * the wait anew.
 */
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <algorithm>

namespace Lumora::Game::Common {

void GameBoard::SetAnimationTriggerForTile(GameObject* tile, const char* trigger) {
    if (tile == nullptr) {
        return;
    }
    if (Tile* component = tile->GetComponent<Tile>()) {
        SetAnimationTriggerForTile(*component, trigger);
        return;
    }
    if (tile->activeInHierarchy()) {
        if (auto* animator = tile->GetComponent<Engine::Animator>()) {
            animator->SetTrigger(trigger);
        }
    }
}

void GameBoard::SetAnimationTriggerForTile(Tile& tile, const char* trigger) {
    GameObject* object = &tile.gameObject();
    // A tile whose picture is its own sets the trigger at once, on the animator it keeps.
    if (tile.loadAssetSlotComponent == nullptr) {
        if (object->activeInHierarchy()) {
            if (Engine::Animator* animator = tile.OwnAnimator()) {
                animator->SetTrigger(trigger);
            }
        }
        return;
    }
    // Activity is checked when the callback runs, not when it is handed over. The trigger is
    // captured as a bare pointer, so its text must outlive the wait; the string literals used in
    // this file do.
    tile.RunAfterLoading([object, trigger](GameObject& visual) {
        if (!object->activeInHierarchy()) {
            return;
        }
        if (auto* animator = visual.GetComponent<Engine::Animator>()) {
            animator->SetTrigger(trigger);
        }
    });
}

void GameBoard::ClearSuggestedMatch() {
    for (GameObject* tile : suggestedMatch) {
        if (tile != nullptr && tile->activeInHierarchy()) {
            SetAnimationTriggerForTile(tile, "Reset");
        }
    }
    suggestedMatch.clear();
}

void GameBoard::HighlightSwap(const Swap& swap) {
    AppendTilesThatWouldMatch(swap, ConsiderMatchMode::FirstMatchOnly, suggestedMatch);
    for (GameObject* tile : suggestedMatch) {
        SetAnimationTriggerForTile(tile, "SuggestedMatch");
    }
}

bool GameBoard::TryHighlightingAColorBombSwap() {
    GameObject* bomb = nullptr;
    GameObject* neighbour = nullptr;
    if (!IsColorBombSwapPossible(bomb, neighbour)) {
        return false;
    }
    // Appended without clearing: HighlightBestMatch has emptied the list before it gets here.
    suggestedMatch.push_back(bomb);
    suggestedMatch.push_back(neighbour);
    for (GameObject* tile : suggestedMatch) {
        SetAnimationTriggerForTile(tile, "SuggestedMatch");
    }
    return true;
}

void GameBoard::HighlightBestMatch() {
    if (currentlyAwarding) {
        return;
    }
    ClearSuggestedMatch();
    // Any of the best-scoring swaps may be shown; the first of them in search order keeps the choice
    // reproducible (what a stable sort by score would put in front), without making a list.
    const Swap* best = nullptr;
    int bestScore = 0;
    for (const Swap& swap : possibleSwaps) {
        if (!IsSwapWithoutBoosters(swap)) {
            continue;
        }
        // With totals over 4 raised by one, a line of three scores 3, a line of five 6, and
        // crossing lines of three 7.
        const int score = CalculateMatchScore(swap);
        // Strictly greater keeps the first of equals: scores 3, 4, 4 pick the second swap.
        if (best == nullptr || score > bestScore) {
            best = &swap;
            bestScore = score;
        }
    }
    if (best == nullptr) {
        TryHighlightingAColorBombSwap();
        return;
    }
    const Swap chosen = *best;
    HighlightSwap(chosen);
}

Engine::Routine GameBoard::HighlightBestMatchAsync() {
    // Fires once per start; another hint after it needs a restart.
    co_await Engine::WaitSeconds(GameplayConstants::TimeBetweenRandomMatchSuggestions);
    HighlightBestMatch();
}

void GameBoard::StopHighlightBestMatchRoutine() {
    highlightBestMatchRoutine.Stop();
}

void GameBoard::RestartHighlightBestMatchRoutine() {
    // Stopped first, so the old wait cannot fire beside the new one.
    highlightBestMatchRoutine.Stop();
    highlightBestMatchRoutine = Engine::Runtime::Get().Start(HighlightBestMatchAsync());
}

} // namespace Lumora::Game::Common
