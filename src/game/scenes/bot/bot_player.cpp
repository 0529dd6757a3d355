/*
 * Lists the moves a bot may make and chooses among them. Possible swaps come from the board and
 * combos from a scan of neighbouring pairs; both are filtered by what can be dragged and given an
 * estimated goal progress and a score. The random and greedy players each build this list anew for
 * a choice, so its order decides greedy ties and which move a given random draw picks. A small
 * factory turns a name into a player.
 */
#include "game/scenes/bot/bot_player.h"

#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/matching/combo_detector.h"
#include "game/common/matching/match.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/bot/goal_progress.h"

#include <stdexcept>

namespace Lumora::Game::Scenes::Bot {

namespace {

using Common::ElementType;
using Common::GameBoard;
using Common::Tile;
using Engine::GameObject;

// The player can neither pick up nor swap onto a tile in an ice cell, nor a special block.
bool CanBeDragged(const GameBoard& board, GameObject* a, GameObject* b) {
    const auto isBlock = [](const GameObject* object) {
        const Tile* tile = object != nullptr ? object->GetComponent<Tile>() : nullptr;
        return tile != nullptr && tile->IsSpecialBlock();
    };
    return !board.IsElementInTileOfType(a, ElementType::Ice) &&
           !board.IsElementInTileOfType(b, ElementType::Ice) && !isBlock(a) && !isBlock(b);
}

void AddCombos(GameBoard& board, std::vector<BotMove>& moves) {
    if (!board.comboDetector) {
        return;
    }
    const int width = board.Width();
    const int height = board.Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pair once: with the right-hand and the lower neighbour.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                // The last column has no right-hand neighbour and the last row no lower one.
                if (x + dx >= width || y + dy >= height) {
                    continue;
                }
                Tile* a = board.TileComponentAt(x, y);
                Tile* b = board.TileComponentAt(x + dx, y + dy);
                if (a == nullptr || b == nullptr ||
                    !CanBeDragged(board, &a->gameObject(), &b->gameObject()) ||
                    board.comboDetector->GetCombo(a, b) == nullptr) {
                    continue;
                }
                BotMove move{x, y, x + dx, y + dy, true, 0, 0};
                move.goalProgress = EstimateComboProgress(board, &a->gameObject(), &b->gameObject());
                // Adds the sizes of both lists, so a tile present in both counts twice. The number
                // only serves to rank moves.
                move.score = static_cast<int>(a->GetTilesInMatch().size() + b->GetTilesInMatch().size());
                moves.push_back(move);
            }
        }
    }
}

} // namespace

std::vector<BotMove> LegalMoves(GameBoard& board) {
    std::vector<BotMove> moves;
    for (const Common::Swap& swap : board.GetCurrentPossibleSwaps()) {
        const Tile* a = swap.tileA != nullptr ? swap.tileA->GetComponent<Tile>() : nullptr;
        const Tile* b = swap.tileB != nullptr ? swap.tileB->GetComponent<Tile>() : nullptr;
        // A swap the board lists is still dropped when an end has no tile or the pair cannot be
        // dragged, so the result can be empty although the board has possible swaps.
        if (a == nullptr || b == nullptr || !CanBeDragged(board, swap.tileA.Get(), swap.tileB.Get())) {
            continue;
        }
        BotMove move{a->x, a->y, b->x, b->y, false, 0, 0};
        move.goalProgress = EstimateSwapProgress(board, swap);
        move.score = board.CalculateMatchScore(swap);
        moves.push_back(move);
    }
    AddCombos(board, moves);
    return moves;
}

std::optional<BotMove> RandomPlayer::Choose(GameBoard& board) {
    const std::vector<BotMove> moves = LegalMoves(board);
    // Returns before drawing, so a board without moves does not advance the random source.
    if (moves.empty()) {
        return std::nullopt;
    }
    // Relies on Range leaving out its upper bound: with five moves the index runs from 0 to 4.
    return moves[static_cast<std::size_t>(random_.Range(0, static_cast<int>(moves.size())))];
}

std::optional<BotMove> GreedyPlayer::Choose(GameBoard& board) {
    const std::vector<BotMove> moves = LegalMoves(board);
    std::optional<BotMove> best;
    for (const BotMove& move : moves) {
        // Strict comparisons keep the earlier move on a full tie. With progress and score of (2,
        // 90), (3, 10) and (3, 10), the second move wins: progress outranks the higher score, and
        // the third does not replace its equal.
        if (!best || move.goalProgress > best->goalProgress ||
            (move.goalProgress == best->goalProgress && move.score > best->score)) {
            best = move;
        }
    }
    return best;
}

// Keep in step with the branches of MakeBotPlayer: a name listed here without a branch there would
// be reported as known and still throw.
const std::vector<std::string>& BotPlayerNames() {
    static const std::vector<std::string> names{"random", "greedy"};
    return names;
}

std::unique_ptr<BotPlayer> MakeBotPlayer(std::string_view name, std::uint64_t seed) {
    if (name == "random") {
        return std::make_unique<RandomPlayer>(seed);
    }
    if (name == "greedy") {
        return std::make_unique<GreedyPlayer>();
    }
    std::string known;
    for (const std::string& each : BotPlayerNames()) {
        known += (known.empty() ? "" : ", ") + each;
    }
    // At most 40 characters of the given name are quoted, which bounds the message whatever the
    // caller passes in.
    throw std::invalid_argument("unknown player \"" + std::string(name.substr(0, 40)) +
                                "\"; known players: " + known);
}

} // namespace Lumora::Game::Scenes::Bot
