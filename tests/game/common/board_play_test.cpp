// Whole games driven through the pointer: what must hold after every move, and that a seeded game
// is the same game every time.

#include "game/common/board_fixture.h"

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/resources.h"
#include "game/common/tiles/special_block.h"
#include "game/common/pools/tile_pool.h"

#include <map>
#include <set>
#include <string>
#include <unordered_set>

namespace Lumora::Testing {
namespace {

class BoardPlayTest : public BoardFixture {
protected:
    void LoadBuiltIn(int number) {
        const auto text = Engine::Resources::LoadText("Levels/" + std::to_string(number));
        ASSERT_TRUE(text.has_value());
        board->LoadLevel(*text);
    }

    // A drag between two orthogonal neighbours, chosen by the seeded source: mostly possible swaps,
    // sometimes any pair (refused swaps, specials, ice and blocks included).
    void RandomDrag(Engine::Random& random) {
        const int width = board->Width();
        const int height = board->Height();
        if (!board->possibleSwaps.empty() && random.Range(0, 4) != 0) {
            const auto& swap = board->possibleSwaps[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(board->possibleSwaps.size())))];
            const auto* a = swap.tileA->GetComponent<Common::Tile>();
            const auto* b = swap.tileB->GetComponent<Common::Tile>();
            Drag(a->x, a->y, b->x, b->y);
            return;
        }
        const int x = random.Range(0, width);
        const int y = random.Range(0, height);
        const bool horizontal = random.Range(0, 2) == 0;
        const int toX = horizontal ? std::min(width - 1, x + 1) : x;
        const int toY = horizontal ? y : std::min(height - 1, y + 1);
        Drag(x, y, toX, toY);
    }

    void ExpectBoardInvariants(const std::string& where) {
        SCOPED_TRACE(where);
        const int width = board->Width();
        const int height = board->Height();
        std::unordered_set<const Engine::GameObject*> seen;
        for (int x = 0; x < width; ++x) {
            bool blockAbove = false;
            for (int y = 0; y < height; ++y) {
                const int index = x + y * width;
                const Common::LevelTile* cell = board->level->tiles[static_cast<std::size_t>(index)].get();
                Engine::GameObject* object = board->tiles[static_cast<std::size_t>(index)];
                if (cell != nullptr && cell->IsHole()) {
                    EXPECT_EQ(object, nullptr) << "a hole holds a tile at " << x << "," << y;
                    continue;
                }
                if (object == nullptr) {
                    EXPECT_TRUE(blockAbove) << "empty cell at " << x << "," << y;
                    continue;
                }
                EXPECT_TRUE(seen.insert(object).second) << "one tile in two cells, at " << x << "," << y;
                EXPECT_TRUE(object->activeInHierarchy()) << "a pooled-away tile still in cell " << x << "," << y;
                const auto* tile = object->GetComponent<Common::Tile>();
                ASSERT_NE(tile, nullptr);
                EXPECT_EQ(tile->x, x);
                EXPECT_EQ(tile->y, y);
                EXPECT_EQ(board->TileComponentAt(x, y), tile) << "mirror out of step at " << x << "," << y;
                const auto color = board->CandyColorAt(x, y);
                EXPECT_EQ(color.has_value(), tile->AsCandy() != nullptr) << "colour byte out of step at " << x << "," << y;
                if (color && tile->AsCandy() != nullptr) {
                    EXPECT_EQ(*color, tile->AsCandy()->color) << "colour byte out of step at " << x << "," << y;
                }
                if (tile->IsSpecialBlock()) {
                    blockAbove = true;
                }
            }
        }
        // Every active tile under the pools stands in a cell.
        std::vector<Common::Tile*> pooledTiles;
        objects.tilePool->gameObject().GetComponentsInChildren<Common::Tile>(pooledTiles, false);
        for (const Common::Tile* tile : pooledTiles) {
            EXPECT_TRUE(seen.count(&tile->gameObject())) << "an active tile in no cell: " << tile->gameObject().name;
        }
    }

    // One number for the whole visible board: classes, colours, layers, elements and the score.
    std::uint64_t BoardHash() const {
        std::uint64_t hash = 1469598103934665603ull;
        const auto mix = [&hash](std::uint64_t value) {
            hash ^= value;
            hash *= 1099511628211ull;
        };
        for (int i = 0; i < board->Width() * board->Height(); ++i) {
            const Common::Tile* tile = board->TileComponentAtIndex(i);
            mix(tile == nullptr ? 99u : static_cast<std::uint64_t>(tile->Kind()));
            if (tile != nullptr) {
                mix(tile->AsCandy() != nullptr ? static_cast<std::uint64_t>(tile->AsCandy()->color) : 7u);
                mix(static_cast<std::uint64_t>(tile->Layer()));
            }
            const Common::LevelTile* cell = board->level->tiles[static_cast<std::size_t>(i)].get();
            mix(static_cast<std::uint64_t>(cell->elementType));
            mix(static_cast<std::uint64_t>(cell->Layer));
        }
        mix(static_cast<std::uint64_t>(board->gameState.score));
        return hash;
    }

    std::vector<std::uint64_t> PlaySeeded(int level, std::uint64_t seed, int moves) {
        Engine::Random::SeedGame(seed);
        LoadBuiltIn(level);
        StartPlay();
        Engine::Random drags(seed * 7919 + 17);
        std::vector<std::uint64_t> hashes;
        for (int move = 0; move < moves; ++move) {
            RandomDrag(drags);
            EXPECT_TRUE(Settle());
            hashes.push_back(BoardHash());
        }
        return hashes;
    }
};

TEST_F(BoardPlayTest, RandomDragsNeverBreakTheBoard) {
    for (int level : {1, 2, 3, 4, 5}) {
        Engine::Random::SeedGame(static_cast<std::uint64_t>(level) * 31);
        LoadBuiltIn(level);
        StartPlay();
        Engine::Random drags(static_cast<std::uint64_t>(level));
        ExpectBoardInvariants("level " + std::to_string(level) + " at start");
        for (int move = 0; move < 40; ++move) {
            RandomDrag(drags);
            ASSERT_TRUE(Settle()) << "level " << level << " move " << move;
            ExpectBoardInvariants("level " + std::to_string(level) + " after move " + std::to_string(move));
            if (HasFatalFailure() || ::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(BoardPlayTest, NoObjectIsCreatedDuringPlayOfANineByNineLevel) {
    LoadBuiltIn(5);
    StartPlay();
    std::vector<Core::ObjectPool*> pools;
    objects.tilePool->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
    std::vector<int> before;
    for (const Core::ObjectPool* pool : pools) {
        before.push_back(pool->CreatedCopies());
    }
    Engine::Random drags(3);
    for (int move = 0; move < 25; ++move) {
        RandomDrag(drags);
        ASSERT_TRUE(Settle());
    }
    for (std::size_t i = 0; i < pools.size(); ++i) {
        EXPECT_EQ(pools[i]->CreatedCopies(), before[i]) << pools[i]->gameObject().name;
    }
}

// Recorded from this build: a change that alters what a seeded game does shows up here first.
TEST_F(BoardPlayTest, ASeededGameIsTheSameGameEveryTime) {
    const std::map<int, std::vector<std::uint64_t>> recorded{
        {2, {15477537178569105297u, 15477537178569105297u, 15641663996935061056u, 15641663996935061056u,
             6189325186531368369u, 6189325186531368369u, 9746318186507146829u, 9746318186507146829u,
             12135666319780345862u, 12135666319780345862u, 12367545476341118313u, 10903733542053657605u}},
        {3, {5274329679770964095u, 5274329679770964095u, 15815022332228530879u, 15815022332228530879u,
             15935686047176508262u, 15935686047176508262u, 13302383412064490459u, 13302383412064490459u,
             8387396481640048194u, 8387396481640048194u, 14756617602558377052u, 14879523904074651875u}},
        {4, {9798206091857031096u, 9798206091857031096u, 27126706922247870u, 27126706922247870u,
             2383337263171362808u, 2383337263171362808u, 13297135115393705385u, 13297135115393705385u,
             4663122665213768728u, 4663122665213768728u, 13106850286482390422u, 12236345244628094180u}},
    };
    for (const auto& [level, hashes] : recorded) {
        EXPECT_EQ(PlaySeeded(level, 11, 12), hashes) << "level " << level;
        EXPECT_EQ(PlaySeeded(level, 11, 12), hashes) << "level " << level << ", played again after a restart";
    }
}

} // namespace
} // namespace Lumora::Testing
