#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <vector>

namespace Lumora::Game::Common {

namespace {

bool SharesAnyTileWith(const Match& match, const std::vector<Match>& others) {
    return std::any_of(match.tiles.begin(), match.tiles.end(), [&others](const Engine::GameObject* tile) {
        return std::any_of(others.begin(), others.end(),
                           [tile](const Match& other) { return other.Contains(tile); });
    });
}

void AppendAll(std::vector<Match>& matches, const std::vector<Match>& input) {
    matches.insert(matches.end(), input.begin(), input.end());
}

} // namespace

std::vector<Match> GameBoard::GetMatchesToSolve() const {
    // The detectors only read the board, so their order does not matter. Every T shape has a bar of
    // three in a line and every L shape an arm of three along its row, so a board without straight lines
    // has no shapes either: the pass that ends every move finds that out from the two cheap scans.
    std::vector<Match> horizontal = horizontalMatchDetector.DetectMatches(*this);
    std::vector<Match> vertical = verticalMatchDetector.DetectMatches(*this);
    if (horizontal.empty() && vertical.empty()) {
        return {};
    }
    std::vector<Match> tShaped = tShapedMatchDetector.DetectMatches(*this);
    std::vector<Match> lShaped = lShapedMatchDetector.DetectMatches(*this);

    // Lines of five or more make colour bombs and win over every shape that touches them.
    std::vector<Match> result;
    for (const std::vector<Match>* lines : {&horizontal, &vertical}) {
        for (const Match& match : *lines) {
            if (match.tiles.size() > 4) {
                result.push_back(match);
            }
        }
    }
    if (!result.empty()) {
        const auto touchesBombLine = [&result](const Match& match) {
            return SharesAnyTileWith(match, result);
        };
        std::erase_if(tShaped, touchesBombLine);
        std::erase_if(lShaped, touchesBombLine);
        std::erase_if(horizontal, touchesBombLine);
        std::erase_if(vertical, touchesBombLine);
    }

    if (!tShaped.empty()) {
        AppendAll(result, tShaped);
        AddMatchesWithNoTilesInCommon(result, horizontal, tShaped);
        AddMatchesWithNoTilesInCommon(result, vertical, tShaped);
    } else if (!lShaped.empty()) {
        AppendAll(result, lShaped);
        AddMatchesWithNoTilesInCommon(result, horizontal, lShaped);
        AddMatchesWithNoTilesInCommon(result, vertical, lShaped);
    } else if (!horizontal.empty()) {
        AppendAll(result, horizontal);
        AddMatchesWithNoTilesInCommon(result, vertical, horizontal);
    } else {
        AppendAll(result, vertical);
    }
    return result;
}

void GameBoard::AddMatchesWithNoTilesInCommon(std::vector<Match>& matches, const std::vector<Match>& input,
                                              const std::vector<Match>& except) {
    for (const Match& match : input) {
        if (!SharesAnyTileWith(match, except)) {
            matches.push_back(match);
        }
    }
}

std::vector<GameBoard::GameObject*>
GameBoard::GetSpecialCandiesFromMatches(const std::vector<Match>& matches) const {
    std::vector<GameObject*> result;
    for (const Match& match : matches) {
        for (GameObject* tile : match.tiles) {
            const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
            if (component != nullptr && (component->IsStripedCandy() || component->IsWrappedCandy())) {
                result.push_back(tile);
            }
        }
    }
    return result;
}

bool GameBoard::IsTileACandyOfColor(GameObject* tile, CandyColor color) const {
    if (tile == nullptr) {
        return false;
    }
    const Tile* component = tile->GetComponent<Tile>();
    return component != nullptr && component->IsCandy() && component->AsCandy()->color == color;
}

} // namespace Lumora::Game::Common
