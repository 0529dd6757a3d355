#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/matching/internal/match_pass.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Lumora::Game::Common {

namespace {

constexpr bool IsPlayerMatchStrategy(HandleStrategy strategy) {
    return HasFlag(strategy, HandleStrategy::IsPlayerMatch);
}

constexpr bool CanExpandSandStrategy(HandleStrategy strategy) {
    return HasFlag(strategy, HandleStrategy::CanExpandSand);
}

// Marks a pass's lists as taken for as long as the pass runs.
class MatchPassUse {
public:
    explicit MatchPassUse(MatchPass& pass) : pass_(pass) { pass_.inUse = true; }
    ~MatchPassUse() { pass_.inUse = false; }
    MatchPassUse(const MatchPassUse&) = delete;
    MatchPassUse& operator=(const MatchPassUse&) = delete;

private:
    MatchPass& pass_;
};

} // namespace

bool GameBoard::HandleMatches(HandleStrategy strategy) {
    // The board's lists, unless a pass is already using them further up the stack.
    std::unique_ptr<MatchPass> nested;
    MatchPass* pass = matchPass_.get();
    if (pass->inUse) {
        nested = std::make_unique<MatchPass>();
        pass = nested.get();
    }
    const MatchPassUse use(*pass);
    FindMatchesToSolve(*pass);
    const std::vector<const Match*>& matches = pass->chosen;
    if (matches.empty()) {
        return false;
    }
    const bool isPlayerMatch = IsPlayerMatchStrategy(strategy);

    // The blasts of the pass's striped and wrapped candies are asked before anything explodes.
    std::vector<GameObject*>& specialCandies = pass->specialCandies;
    specialCandies.clear();
    for (const Match* match : matches) {
        AppendSpecialCandiesOf(*match, specialCandies);
    }
    std::vector<Candy*>& blasts = pass->blasts;
    blasts.clear();
    for (GameObject* special : specialCandies) {
        Tile* component = special->GetComponent<Tile>();
        if (Candy* candy = component != nullptr ? component->AsCandy() : nullptr) {
            blasts.push_back(candy);
        }
    }

    // Every matched tile as it stands now: a tile met again later in the pass (shared by two matches,
    // or already caught in an earlier blast) has gone back to its pool by then, and its handle says so
    // even when the object has meanwhile come out again as a new tile, such as the pass's own special
    // candy in that very cell.
    std::vector<TileHandle>& matched = pass->matched;
    matched.clear();
    std::vector<ProcessedMatch>& processed = pass->processed;
    processed.clear();
    for (const Match* match : matches) {
        ProcessedMatch& entry = processed.emplace_back(*match);
        for (GameObject* tile : match->tiles) {
            matched.emplace_back(tile);
        }
        if (blasts.empty()) {
            continue;
        }
        entry.didAnySpecialCandyExplode = true;
        // Only the player's own pass looks for the swapped tiles; the cascades of a move never do.
        if (!isPlayerMatch) {
            continue;
        }
        const auto swapTile =
            std::find_if(match->tiles.begin(), match->tiles.end(), [this](GameObject* tile) {
                return tile != nullptr && (lastSelectedTile == tile || lastOtherSelectedTile == tile);
            });
        if (swapTile == match->tiles.end()) {
            continue;
        }
        entry.specialCandyExplodedSwapTile =
            std::any_of(blasts.begin(), blasts.end(), [swapTile, pass](Candy* candy) {
                return candy->Explodes(*swapTile, pass->blastScratch);
            });
    }

    std::vector<GameObject*>& waterCandidates = pass->waterCandidates;
    std::size_t first = 0;
    for (const ProcessedMatch& entry : processed) {
        const std::size_t count = entry.match->tiles.size();
        // Water spreading decides from the matched tiles here, before they explode, over those not taken
        // off earlier in the pass: such a tile has left its cell to what stands there now.
        waterCandidates.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (GameObject* tile = matched[first + i].Get()) {
                waterCandidates.push_back(tile);
            }
        }
        CheckTilesToExpandWater(waterCandidates);
        for (std::size_t i = 0; i < count; ++i) {
            if (GameObject* tile = matched[first + i].Get()) {
                SolveTileExplosion(tile, entry.didAnySpecialCandyExplode);
            }
        }
        // Created before the next match explodes, so that a later blast of the pass can reach it.
        if (!entry.specialCandyExplodedSwapTile) {
            CreateSpecialCandyForMatchIfPossible(*entry.match, isPlayerMatch);
        }
        first += count;
    }

    HandleMatchCascading(isPlayerMatch);

    const bool anySpecialCandyExploded =
        std::any_of(processed.begin(), processed.end(),
                    [](const ProcessedMatch& entry) { return entry.didAnySpecialCandyExplode; });
    StartGravity(anySpecialCandyExploded ? GameplayConstants::PreGravityDelay : 0.0f,
                 CanExpandSandStrategy(strategy));
    return true;
}

bool GameBoard::HandleMatchesAndCollectables(HandleStrategy strategy) {
    if (HandleMatches(strategy)) {
        return true;
    }
    // Pot flowers only when no collectable was collected at the bottom.
    if (CollectCollectables() || CollectPotFlowers()) {
        StartGravity(0.0f, CanExpandSandStrategy(strategy));
        return true;
    }
    return false;
}

void GameBoard::HandleMatchCascading(bool isPlayerMatch) {
    if (isPlayerMatch) {
        consecutiveCascades = 0;
    } else {
        const int before = consecutiveCascades;
        consecutiveCascades = before + 1;
        if (services.gameScene != nullptr) {
            switch (before) {
            case 1:
                services.gameScene->ShowComplimentText(UI::ComplimentType::Good);
                break;
            case 3:
                services.gameScene->ShowComplimentText(UI::ComplimentType::Super);
                break;
            case 5:
                services.gameScene->ShowComplimentText(UI::ComplimentType::Yummy);
                break;
            default:
                break;
            }
        }
    }
    CascadeMatchEvent.Raise(consecutiveCascades);
}

} // namespace Lumora::Game::Common
