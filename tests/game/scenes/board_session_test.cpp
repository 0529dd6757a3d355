// The board session every headless consumer plays through: a run starts from nothing the previous
// one left, and a level loads with the configuration it is given or the built-in one.

#include "engine/input.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace Lumora::Game::Scenes {
namespace {

Common::BoardServices NoServices() {
    return {};
}

BoardRunSetup Seeded(std::uint64_t seed, std::shared_ptr<Engine::KeyValueStore> settings = nullptr) {
    BoardRunSetup setup;
    setup.seed = seed;
    setup.settings = std::move(settings);
    return setup;
}

// Three possible swaps, each settled; the hash of the board at rest.
std::uint64_t PlayThreeMoves(BoardSession& session) {
    session.LoadLevel(*Engine::Resources::LoadText("Levels/1"));
    session.StartPlay();
    for (int move = 0; move < 3; ++move) {
        const auto& swap = session.board().possibleSwaps.at(0);
        const auto* a = swap.tileA->GetComponent<Common::Tile>();
        const auto* b = swap.tileB->GetComponent<Common::Tile>();
        EXPECT_TRUE(session.Drag(a->x, a->y, b->x, b->y));
        const SettleResult settled = session.Settle();
        EXPECT_TRUE(settled.settled);
        EXPECT_GT(settled.frames, 0u);
        EXPECT_EQ(session.Settle().frames, 0u) << "a still board runs no frame";
    }
    return session.StateHash();
}

TEST(BoardSessionTest, AFreshRunPlaysTheSameGameWhateverTheRunBeforeLeftUnderWay) {
    RegisterBuiltInResources();
    std::uint64_t clean = 0;
    std::uint64_t cleanFrames = 0;
    {
        BoardSession session(NoServices(), Seeded(31));
        clean = PlayThreeMoves(session);
        cleanFrames = session.runtime().clock().Frame();
    }
    auto dirtyStore = std::make_shared<Engine::MemoryKeyValueStore>();
    int leakedMoves = 0;
    {
        // Left in the middle of a move, with a listener on the board's shared event that nobody
        // removes, a press fed and not yet seen and a key stored.
        BoardSession session(NoServices(), Seeded(31, dirtyStore));
        (void)Common::GameBoard::MoveSpentEvent.Subscribe([&leakedMoves] { ++leakedMoves; });
        session.LoadLevel(*Engine::Resources::LoadText("Levels/1"));
        session.StartPlay();
        const auto& swap = session.board().possibleSwaps.at(0);
        const auto* a = swap.tileA->GetComponent<Common::Tile>();
        const auto* b = swap.tileB->GetComponent<Common::Tile>();
        session.Drag(a->x, a->y, b->x, b->y);
        session.RunFrames(5);
        ASSERT_FALSE(session.board().IsAtRest());
        Engine::Input::Press(session.CellOnScreen(0, 0));
        dirtyStore->SetInt("next_level", 9);
    }
    leakedMoves = 0;
    BoardSession session(NoServices(), Seeded(31));
    EXPECT_EQ(PlayThreeMoves(session), clean);
    EXPECT_EQ(leakedMoves, 0) << "the shared events start without the previous run's listeners";
    EXPECT_EQ(session.runtime().clock().Frame(), cleanFrames);
    EXPECT_FALSE(Engine::Settings().HasKey("next_level")) << "the run has a store of its own";
}

TEST(BoardSessionTest, ALevelLoadsWithTheConfigurationGivenElseTheBuiltInOne) {
    RegisterBuiltInResources();
    BoardSession session(NoServices());
    const std::string level = *Engine::Resources::LoadText("Levels/1");
    session.LoadLevel(level, std::string(R"({"defaultTileScore": 7})"));
    EXPECT_EQ(session.board().gameConfig.defaultTileScore, 7);
    session.LoadLevel(level);
    EXPECT_EQ(session.board().gameConfig.defaultTileScore, 20) << "the built-in configuration's score";
}

} // namespace
} // namespace Lumora::Game::Scenes
