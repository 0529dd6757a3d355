// Two runs on two threads at once play exactly the games each plays alone: nothing of a run is shared
// between threads (bots and simulations rely on it).

#include "engine/random.h"
#include "engine/resources.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace Lumora::Game::Scenes {
namespace {

// A Game is the whole input of a run: the level picks the text to load, and the seed feeds both
// the session and the choice of swaps, so equal Games must give equal hashes.
struct Game {
    int level;
    std::uint64_t seed;
};

struct Outcome {
    std::vector<std::uint64_t> hashes; // after every settle that followed an accepted move
    // Turns false at the first settle that fails and stays so for the rest of the run.
    bool allSettled = true;
    // An exception leaving a thread's function would end the process, so it is carried out here
    // and looked at on the test's own thread.
    std::exception_ptr error;
};

constexpr int AcceptedMoves = 12;

// Random possible swaps chosen by a source of their own, each followed by a settle. `start` holds the
// two threads back until both have made their run, so that their frames interleave from the start.
Outcome Play(const Game& game, std::latch* start) {
    Outcome outcome;
    try {
        BoardRunSetup setup;
        setup.seed = game.seed;
        BoardSession session({}, std::move(setup));
        session.LoadLevel(*Engine::Resources::LoadText("Levels/" + std::to_string(game.level)));
        // A run played alone passes null and skips the wait. The level is loaded before the wait,
        // so it is the play itself that overlaps.
        if (start != nullptr) {
            start->arrive_and_wait();
        }
        session.StartPlay();
        // Seeded from the game alone, so a repeated run picks the same swaps: seed 101 gives 101 *
        // 31 + 7 = 3138.
        Engine::Random choices(game.seed * 31 + 7);
        // Refused drags use up a try without adding a hash, so the loop ends after 48 tries even
        // if 12 moves are never accepted.
        for (int tries = 0;
             static_cast<int>(outcome.hashes.size()) < AcceptedMoves && tries < 4 * AcceptedMoves; ++tries) {
            const auto& swaps = session.board().possibleSwaps;
            if (swaps.empty()) {
                break;
            }
            const auto& swap =
                swaps[static_cast<std::size_t>(choices.Range(0, static_cast<int>(swaps.size())))];
            const auto* a = swap.tileA->GetComponent<Common::Tile>();
            const auto* b = swap.tileB->GetComponent<Common::Tile>();
            const bool accepted = session.Drag(a->x, a->y, b->x, b->y);
            // Settle stands left of && so that it runs on each try; the other way round, one
            // failure would skip all later settles.
            outcome.allSettled = session.Settle().settled && outcome.allSettled;
            if (accepted) {
                outcome.hashes.push_back(session.StateHash());
            }
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

void ExpectPlayed(const Outcome& outcome, const char* what) {
    if (outcome.error) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const std::exception& error) {
            FAIL() << what << " threw: " << error.what();
        }
    }
    EXPECT_TRUE(outcome.allSettled) << what;
    // Without the full count, two runs that both stopped early could compare equal and prove
    // little.
    EXPECT_EQ(outcome.hashes.size(), static_cast<std::size_t>(AcceptedMoves)) << what;
}

TEST(TwoRunsAtOnceTest, EachThreadsRunEndsWithTheHashesItGivesAlone) {
    RegisterBuiltInResources();
    const Game first{1, 101};
    const Game second{2, 202};
    const Outcome firstAlone = Play(first, nullptr);
    const Outcome secondAlone = Play(second, nullptr);
    ExpectPlayed(firstAlone, "first alone");
    ExpectPlayed(secondAlone, "second alone");
    ASSERT_NE(firstAlone.hashes, secondAlone.hashes) << "the two games must differ to show anything";

    Outcome firstTogether;
    Outcome secondTogether;
    std::latch start(2);
    {
        // Each thread writes only its own Outcome, and both are joined at the end of this block,
        // so the checks below read finished results.
        std::jthread a([&] { firstTogether = Play(first, &start); });
        std::jthread b([&] { secondTogether = Play(second, &start); });
    }
    ExpectPlayed(firstTogether, "first beside the second");
    ExpectPlayed(secondTogether, "second beside the first");
    EXPECT_EQ(firstTogether.hashes, firstAlone.hashes);
    EXPECT_EQ(secondTogether.hashes, secondAlone.hashes);
}

// With level and seed equal, both threads ask for the same resource and make the same choices,
// which the different games above do not cover.
TEST(TwoRunsAtOnceTest, TheSameSeedOnTwoThreadsPlaysTheSameGameTwice) {
    RegisterBuiltInResources();
    const Game game{3, 303};
    const Outcome alone = Play(game, nullptr);
    ExpectPlayed(alone, "alone");
    Outcome left;
    Outcome right;
    std::latch start(2);
    {
        std::jthread a([&] { left = Play(game, &start); });
        std::jthread b([&] { right = Play(game, &start); });
    }
    ExpectPlayed(left, "left");
    ExpectPlayed(right, "right");
    EXPECT_EQ(left.hashes, alone.hashes);
    EXPECT_EQ(right.hashes, alone.hashes);
}

} // namespace
} // namespace Lumora::Game::Scenes
