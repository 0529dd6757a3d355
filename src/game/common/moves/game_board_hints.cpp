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
    Tile* component = tile->GetComponent<Tile>();
    const auto setTrigger = [tile, trigger](GameObject& visual) {
        if (!tile->activeInHierarchy()) {
            return;
        }
        if (auto* animator = visual.GetComponent<Engine::Animator>()) {
            animator->SetTrigger(trigger);
        }
    };
    if (component != nullptr) {
        component->RunAfterLoading(setTrigger);
    } else {
        setTrigger(*tile);
    }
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
    const std::vector<GameObject*> matching = GetTilesThatWouldMatch(swap, ConsiderMatchMode::FirstMatchOnly);
    suggestedMatch.insert(suggestedMatch.end(), matching.begin(), matching.end());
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
    std::vector<Swap> usable = GetPossibleSwapsWithoutBoosters();
    if (usable.empty()) {
        TryHighlightingAColorBombSwap();
        return;
    }
    // Any of the best-scoring swaps may be shown; a stable sort keeps the choice reproducible.
    std::stable_sort(usable.begin(), usable.end(), [this](const Swap& a, const Swap& b) {
        return CalculateMatchScore(a) > CalculateMatchScore(b);
    });
    HighlightSwap(usable.front());
}

Engine::Routine GameBoard::HighlightBestMatchAsync() {
    co_await Engine::WaitSeconds(GameplayConstants::TimeBetweenRandomMatchSuggestions);
    HighlightBestMatch();
}

void GameBoard::StopHighlightBestMatchRoutine() {
    highlightBestMatchRoutine.Stop();
}

void GameBoard::RestartHighlightBestMatchRoutine() {
    highlightBestMatchRoutine.Stop();
    highlightBestMatchRoutine = Engine::Runtime::Get().Start(HighlightBestMatchAsync());
}

} // namespace Lumora::Game::Common
