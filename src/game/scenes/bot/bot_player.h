#pragma once

#include "engine/random.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Game::Scenes::Bot {

// One move the player can make on a settled board: drag the tile of one cell onto its neighbour.
// The rank fields are what the greedy player orders by.
struct BotMove {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    // A pair of special candies (or a colour bomb with a candy) rather than a swap that matches.
    bool combo = false;
    // Estimated progress towards the goals not yet complete (see goal_progress.h).
    int goalProgress = 0;
    // The board's own score of the swap (CalculateMatchScore); for a combo, the tiles it involves.
    int score = 0;

    bool operator==(const BotMove&) const = default;
};

// Every legal move of a settled board: the board's possible swaps in the order its move search gives
// them, then the combos of neighbouring pairs, each with its goal progress and score filled in.
std::vector<BotMove> LegalMoves(Common::GameBoard& board);

// A named way of choosing a move.
class BotPlayer {
public:
    virtual ~BotPlayer() = default;
    virtual std::string_view Name() const = 0;
    // The move to make on a settled board, or none when the board has no legal move.
    virtual std::optional<BotMove> Choose(Common::GameBoard& board) = 0;
};

// Any legal move, uniformly, from a source of its own (the game's source is never touched).
class RandomPlayer final : public BotPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}
    std::string_view Name() const override { return "random"; }
    std::optional<BotMove> Choose(Common::GameBoard& board) override;

private:
    Engine::Random random_;
};

// The most goal progress, then the highest score; ties go to the move found first.
class GreedyPlayer final : public BotPlayer {
public:
    std::string_view Name() const override { return "greedy"; }
    std::optional<BotMove> Choose(Common::GameBoard& board) override;
};

// The names MakeBotPlayer knows, in the order a help text lists them.
const std::vector<std::string>& BotPlayerNames();

// Throws std::invalid_argument naming the known players for an unknown name. `seed` feeds the
// players that draw at random.
std::unique_ptr<BotPlayer> MakeBotPlayer(std::string_view name, std::uint64_t seed);

} // namespace Lumora::Game::Scenes::Bot
