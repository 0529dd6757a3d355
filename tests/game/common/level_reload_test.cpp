// A level loaded again, or restarted, at any moment of play: the new board is the board a fresh load
// with the same seed gives, whatever the old one was doing (nothing of its swaps, falls, delayed
// explosions, hints, regenerations or countdown reaches the new one), and its counters, timers and
// last-swap fields start afresh. A load whose document fails leaves the running board as it was.

#include "engine/resources.h"
#include "game/common/board_fixture.h"
#include "game/common/board_invariants.h"
#include "game/common/configuration/game_configuration.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/level/level_copy.h"
#include "game/common/level/level_reader.h"
#include "game/common/level/level_warnings.h"
#include "game/common/pools/tile_factory.h"
#include "game/scenes/board_state_hash.h"

#include <functional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace Lumora::Testing {
namespace {

constexpr std::uint64_t PlaySeed = 7;
constexpr std::uint64_t LoadSeed = 99;

const std::vector<std::string> RandomBoard{"? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?",
                                           "? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?"};

class LevelReloadTest : public BoardFixture {
public:
    // The first possible swap, dragged; the swap is still animating when this returns.
    void DragFirstSwap() {
        ASSERT_FALSE(board->possibleSwaps.empty());
        const Common::Tile* a = board->possibleSwaps.front().tileA->GetComponent<Common::Tile>();
        const Common::Tile* b = board->possibleSwaps.front().tileB->GetComponent<Common::Tile>();
        Drag(a->x, a->y, b->x, b->y);
    }
    void Start() { StartPlay(); }
    Common::GameBoard& Board() const { return *board; }
    void Seconds(double seconds) { RunSeconds(seconds); }

    // Every tile rests at its cell's position: no tween of the old board moves it.
    void ExpectTilesAtTheirCells() const {
        for (std::size_t i = 0; i < board->tiles.size(); ++i) {
            if (const Engine::GameObject* tile = board->tiles[i]) {
                const Engine::Vector3 at = tile->transform().position();
                EXPECT_NEAR(at.x, board->tilePositions[i].x, 1e-4) << "cell " << i;
                EXPECT_NEAR(at.y, board->tilePositions[i].y, 1e-4) << "cell " << i;
            }
        }
    }

    void ExpectFreshState() const {
        EXPECT_TRUE(board->IsAtRest());
        EXPECT_FALSE(board->currentlySwapping);
        EXPECT_FALSE(board->inputLocked);
        EXPECT_EQ(board->StartedSwapCount(), 0);
        EXPECT_EQ(board->consecutiveCascades, 0);
        EXPECT_EQ(board->gameState.score, 0);
        EXPECT_EQ(board->currentLimit, board->level->limit);
        EXPECT_TRUE(board->suggestedMatch.empty());
        EXPECT_FALSE(board->highlightBestMatchRoutine.IsRunning());
        EXPECT_FALSE(board->regenerateLevelRoutine.IsRunning());
        EXPECT_FALSE(board->countdownRoutine.IsRunning());
        EXPECT_EQ(board->selectedTile, nullptr);
        EXPECT_FALSE(board->drag);
        EXPECT_EQ(board->lastSelectedTile, nullptr);
        EXPECT_EQ(board->lastOtherSelectedTile, nullptr);
        EXPECT_EQ(board->lastSelectedTileX, 0);
        EXPECT_EQ(board->lastSelectedTileY, 0);
        EXPECT_EQ(board->lastOtherSelectedTileX, 0);
        EXPECT_EQ(board->lastOtherSelectedTileY, 0);
    }
};

// A moment of play, reached from a started game on the level of `picture`.
struct Moment {
    std::string name;
    std::vector<std::string> picture;
    Json overrides;
    std::function<void(LevelReloadTest&)> reach;
    // What shows that the moment was reached.
    std::function<bool(const Common::GameBoard&)> underWay;
};

enum class Reload { LoadLevel, ResetLevelData };

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}
void PrintTo(Reload reload, std::ostream* out) {
    *out << (reload == Reload::LoadLevel ? "LoadLevel" : "ResetLevelData");
}

std::vector<Moment> Moments() {
    return {
        {"DuringASwap", RandomBoard, Json::object(), [](LevelReloadTest& t) { t.DragFirstSwap(); },
         [](const Common::GameBoard& b) { return b.currentlySwapping; }},
        {"DuringAFall", RandomBoard, Json::object(),
         [](LevelReloadTest& t) {
             t.DragFirstSwap();
             t.Seconds(0.3);
         },
         [](const Common::GameBoard& b) { return b.IsResolving() && b.inputLocked; }},
        {"DuringADelayedExplosion",
         {"? ? ? ? ?", "? ? Rh ? ?", "? ? ? ? ?", "? ? ? ? ?"},
         Json::object(),
         [](LevelReloadTest& t) {
             t.Board().ExplodeGeneratedTiles({t.Board().GetTile(2, 1)});
             t.Seconds(1.0);
         },
         [](const Common::GameBoard& b) { return b.IsResolving(); }},
        {"DuringAHint", RandomBoard, Json::object(), [](LevelReloadTest& t) { t.Seconds(5.2); },
         [](const Common::GameBoard& b) { return !b.suggestedMatch.empty(); }},
        {"DuringARegeneration",
         // No swap lines up three: a second of rest starts the regeneration, which waits a second.
         {"R G B R", "G B R G", "B R G B", "R G B R"},
         Json::object(),
         [](LevelReloadTest& t) { t.Seconds(1.5); },
         [](const Common::GameBoard& b) { return b.IsResolving(); }},
        {"DuringTheCountdown", RandomBoard, Json{{"limitType", "Time"}, {"limit", 60}},
         [](LevelReloadTest& t) { t.Seconds(2.5); },
         [](const Common::GameBoard& b) { return b.countdownRoutine.IsRunning(); }},
    };
}

class ReloadAtAMomentTest : public LevelReloadTest,
                            public ::testing::WithParamInterface<std::tuple<Moment, Reload>> {};

TEST_P(ReloadAtAMomentTest, GivesTheBoardOfAFreshLoadWithTheSameSeed) {
    const auto& [moment, reload] = GetParam();
    const Json level = LevelFromPicture(moment.picture, moment.overrides);

    Engine::Random::SeedGame(LoadSeed);
    Load(level);
    RunSeconds(3);
    const std::uint64_t fresh = Game::Scenes::BoardStateHash(*board);

    Engine::Random::SeedGame(PlaySeed);
    Load(level);
    Start();
    moment.reach(*this);
    ASSERT_TRUE(moment.underWay(*board)) << moment.name << " was not reached";

    Engine::Random::SeedGame(LoadSeed);
    if (reload == Reload::LoadLevel) {
        Load(level);
    } else {
        board->ResetLevelData();
    }
    ExpectFreshState();
    RunSeconds(3);

    EXPECT_EQ(Game::Scenes::BoardStateHash(*board), fresh);
    ExpectFreshState();
    ExpectTilesAtTheirCells();
    ExpectBoardInvariants(*board, *objects.tilePool, moment.name);
}

INSTANTIATE_TEST_SUITE_P(EachMoment, ReloadAtAMomentTest,
                         ::testing::Combine(::testing::ValuesIn(Moments()),
                                            ::testing::Values(Reload::LoadLevel, Reload::ResetLevelData)),
                         [](const ::testing::TestParamInfo<std::tuple<Moment, Reload>>& info) {
                             return std::get<0>(info.param).name +
                                    (std::get<1>(info.param) == Reload::LoadLevel ? "_LoadLevel"
                                                                                  : "_ResetLevelData");
                         });

// ---- a load that fails ----

class FailedLoadTest : public LevelReloadTest {};

TEST_F(FailedLoadTest, LeavesTheRunningBoardItsConfigurationAndCountersAsTheyWere) {
    // A configuration of its own, so that a replaced one would show.
    board->configurationDocument = R"({"numExtraMoves": 9, "numExtraTime": 33})";
    Engine::Random::SeedGame(PlaySeed);
    const std::string good = LevelFromPicture(RandomBoard).dump();
    board->LoadLevel(good);
    Start();
    DragFirstSwap();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(board->StartedSwapCount(), 1);

    const std::uint64_t before = Game::Scenes::BoardStateHash(*board);
    const Common::TileFactory* factory = board->tileFactory.get();
    const Common::Level* level = board->level.get();
    const std::vector<Engine::GameObject*> tiles = board->tiles;
    const int score = board->gameState.score;

    board->configurationDocument = R"({"numExtraMoves": 2, "numExtraTime": 4})";
    EXPECT_ANY_THROW(board->LoadLevel(R"({"width": "nine"})"));

    EXPECT_EQ(Game::Scenes::BoardStateHash(*board), before);
    EXPECT_EQ(board->gameConfig.numExtraMoves, 9);
    EXPECT_EQ(board->gameConfig.numExtraTime, 33);
    EXPECT_EQ(board->tileFactory.get(), factory);
    EXPECT_EQ(board->level.get(), level);
    EXPECT_EQ(board->tiles, tiles);
    EXPECT_EQ(board->levelContentsToLoad, good) << "a restart plays the level that is running";
    EXPECT_EQ(board->StartedSwapCount(), 1);
    EXPECT_EQ(board->gameState.score, score);
    EXPECT_TRUE(board->highlightBestMatchRoutine.IsRunning()) << "the timers of the running game go on";

    // Play continues on the same board.
    DragFirstSwap();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->StartedSwapCount(), 2);
    ExpectBoardInvariants(*board, *objects.tilePool, "after a move following the failed load");
}

// ---- documents read once ----

// A restart and a load of the same text take a copy of the level as it was read; the board plays on
// its own copy, so what play changes in it never reaches the next start.
class ReadOnceTest : public LevelReloadTest {};

TEST_F(ReadOnceTest, ARestartStartsFromTheLevelAsReadNotAsPlayed) {
    board->LoadLevel(LevelFromPicture({"R G B O", "G B O R", "B O R:i2 G", "O R G B"}).dump());
    Common::Level& played = *board->level;
    auto& cell = *played.tiles[static_cast<std::size_t>(2 + 2 * 4)];
    ASSERT_EQ(cell.Layer, 2);
    cell.Layer = 1;
    played.limit = 1;
    played.goals.clear();

    for (int restart = 0; restart < 2; ++restart) {
        board->ResetLevelData();
        ASSERT_NE(board->level.get(), nullptr);
        EXPECT_EQ(board->level->tiles[static_cast<std::size_t>(2 + 2 * 4)]->Layer, 2) << restart;
        EXPECT_EQ(board->level->limit, LevelFromPicture({"R"})["limit"].get<int>()) << restart;
        EXPECT_FALSE(board->level->goals.empty()) << restart;
        board->level->tiles[static_cast<std::size_t>(2 + 2 * 4)]->Layer = 0;
    }
}

TEST_F(ReadOnceTest, ANewTextOrConfigurationIsReadAndAFailedOneForgetsNothing) {
    const std::string small = LevelFromPicture({"R G B", "G B R", "B R G"}).dump();
    const std::string wide = LevelFromPicture({"R G B O", "G B O R", "B O R G"}).dump();
    board->configurationDocument = R"({"numExtraMoves": 9})";
    board->LoadLevel(small);
    EXPECT_EQ(board->Width(), 3);
    EXPECT_EQ(board->gameConfig.numExtraMoves, 9);

    board->configurationDocument = R"({"numExtraMoves": 2})";
    board->LoadLevel(wide);
    EXPECT_EQ(board->Width(), 4);
    EXPECT_EQ(board->gameConfig.numExtraMoves, 2);

    board->configurationDocument.reset();
    board->LoadLevel(small);
    EXPECT_EQ(board->Width(), 3);
    EXPECT_EQ(board->gameConfig.numExtraMoves, Common::LoadGameConfiguration().numExtraMoves);

    EXPECT_ANY_THROW(board->LoadLevel(R"({"width": "nine"})"));
    board->ResetLevelData();
    EXPECT_EQ(board->Width(), 3);
}

// The copy a load or restart takes is the level the document gives: every cell keeps its class and
// fields, the goals read the same, and a restart from the same seed starts the board the first load
// started. (The recorded games of the determinism test are played on such copies too.)
TEST_F(ReadOnceTest, EveryShippedLevelCopiedReadsAsTheDocumentAndRestartsAsItFirstLoaded) {
    for (int number = 1; number <= 30; ++number) {
        const auto text = Engine::Resources::LoadText("Levels/" + std::to_string(number));
        ASSERT_TRUE(text);
        const Common::Level read = Common::ReadLevel(*text);
        const Common::Level copy = Common::CopyLevel(read);
        EXPECT_EQ(Common::FindLevelWarnings(copy), Common::FindLevelWarnings(read)) << number;
        Engine::Random::SeedGame(static_cast<std::uint64_t>(number));
        board->LoadLevel(*text);
        const std::uint64_t fresh = Game::Scenes::BoardStateHash(*board);
        Engine::Random::SeedGame(static_cast<std::uint64_t>(number));
        board->ResetLevelData();
        EXPECT_EQ(Game::Scenes::BoardStateHash(*board), fresh) << number;
        EXPECT_EQ(board->level->goals.size(), read.goals.size()) << number;
        for (std::size_t g = 0; g < read.goals.size(); ++g) {
            EXPECT_EQ(board->level->goals[g]->ToString(), read.goals[g]->ToString()) << number;
        }
        EXPECT_EQ(copy.tiles.size(), read.tiles.size()) << number;
        for (std::size_t i = 0; i < read.tiles.size(); ++i) {
            const Common::LevelTile& a = *copy.tiles[i];
            const Common::LevelTile& b = *read.tiles[i];
            EXPECT_NE(&a, &b);
            EXPECT_EQ(typeid(a), typeid(b)) << number << " cell " << i;
            EXPECT_EQ(a.elementType, b.elementType) << number << " cell " << i;
            EXPECT_EQ(a.Layer, b.Layer) << number << " cell " << i;
            EXPECT_EQ(a.IsLayered, b.IsLayered) << number << " cell " << i;
        }
        EXPECT_EQ(copy.availableColors, read.availableColors) << number;
        EXPECT_EQ(copy.awardSpecialCandies, read.awardSpecialCandies) << number;
        EXPECT_EQ(copy.collectableChance, read.collectableChance) << number;
    }
}

} // namespace
} // namespace Lumora::Testing
