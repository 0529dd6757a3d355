// Snapshots of a settled game: taken at rest, restored into a fresh run, the restored game is the same
// game (the same hash and the same snapshot) and, fed the same input, plays the same future. Refused
// at moments that cannot be saved; junk documents are refused naming the field.

#include "engine/memory_key_value_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/level/level.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/tiles/tile.h"
#include "game/invokers/host_bridge.h"
#include "game/invokers/scripted_host.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/manager_setup.h"
#include "game/scenes/snapshot/snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Lumora::Game::Scenes {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;

// Level 1 with beach balls to collect, which refills bring in with the level's chance.
std::string LevelWithCollectablesOwed() {
    // Starts from a level known to read and changes only what the case needs. The result is JSON
    // text and not a path, which StartGame tells apart by its beginning.
    Json level = Json::parse(*Engine::Resources::LoadText("Levels/1"));
    level["id"] = 41;
    level["collectableChance"] = 60;
    // Replaces all goals of level 1 with this one; the table's check for fewer than 6 collected
    // balls relies on the amount given here.
    level["goals"] = Json::array({{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
                                   {"collectableType", "BeachBall"},
                                   {"amount", 6}}});
    return level.dump();
}

struct Game {
    std::unique_ptr<BoardSession> session;
    // Set for a game under a host; it must outlive the session's bridge.
    std::shared_ptr<Testing::ScriptedHost> host;
};

// Scripts the answers a host game needs, including the two consume calls that belong to the
// player's first action.
std::shared_ptr<Testing::ScriptedHost> MakeHost(int level) {
    auto host = std::make_shared<Testing::ScriptedHost>();
    host->answers["getLevel"] = Testing::IntAnswer(level);
    host->answers["getSoftCurrency"] = Testing::IntAnswer(300);
    host->answers["getHardCurrency"] = Testing::IntAnswer(20);
    host->answers["getShovelPowerUpCount"] = Testing::IntAnswer(2);
    host->answers["getLevelFileContents"] = Testing::StringAnswer(std::string());
    host->answers["consumeSelectedBoosters"] = Testing::BoolAnswer(true);
    host->answers["consumeLife"] = Testing::BoolAnswer(true);
    return host;
}

// Used both to start a host game and to restore one. Without a host the channel factory stays
// empty, as a standalone game needs none.
RestoreBridge BridgeTo(const std::shared_ptr<Testing::ScriptedHost>& host) {
    RestoreBridge bridge;
    if (host) {
        // The lambda holds its own share of the host, so the host lives at least as long as the
        // factory does.
        bridge.hostChannel = [host] { return host->Channel(); };
    }
    return bridge;
}

// A game started as `lumora script`'s load and start start it: the manager, the bridge, the scene's
// start, then frames until play has begun.
Game StartGame(const std::string& level, std::uint64_t seed, bool underHost) {
    Game game;
    BoardRunSetup setup;
    setup.seed = seed;
    setup.settings = std::make_shared<Engine::MemoryKeyValueStore>();
    game.session = BoardSession::WithGameScene(std::move(setup));
    StartPuzzleMatchManager(game.session->runtime().sceneManager());
    // rfind from position 0 can match only at the start, so this is a prefix test: "Levels/4" is a
    // built-in path, JSON text is not.
    const bool builtIn = level.rfind("Levels/", 0) == 0;
    if (underHost) {
        // A path carries its level number, so "Levels/2" makes the host answer 2 to getLevel.
        game.host = MakeHost(builtIn ? Common::Level::GetLevelIdFromPath(level) : 1);
        Invokers::UseHostChannel(BridgeTo(game.host).hostChannel);
        (void)Common::GameSceneInvoker::lastInstance();
    } else if (builtIn) {
        Invokers::PlayStandalone(Common::Level::GetLevelIdFromPath(level));
    } else {
        // Here the id is read back from the text itself, 41 for the collectables level, and the
        // text goes along as the level to play.
        Invokers::PlayStandalone(Json::parse(level).at("id").get<int>(), level);
    }
    game.session->StartGameScene();
    EXPECT_TRUE(game.session->StartPlay());
    return game;
}

// The determinism test's player: mostly a possible swap, now and then any neighbouring pair.
void PlayOneDrag(BoardSession& session, Engine::Random& drags) {
    // Two games are alive at once in the restore test, so the one about to be played must be made
    // the current runtime first.
    session.runtime().MakeCurrent();
    const Common::GameBoard& board = session.board();
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    // The upper bound of Range is exclusive, so 0 to 4 can come up and four draws in five take a
    // possible swap. With no swaps left, no number is drawn; equal boards therefore use up equal
    // numbers.
    if (!board.possibleSwaps.empty() && drags.Range(0, 5) != 0) {
        const auto& swap = board.possibleSwaps[static_cast<std::size_t>(
            drags.Range(0, static_cast<int>(board.possibleSwaps.size())))];
        const auto* a = swap.tileA->GetComponent<Common::Tile>();
        const auto* b = swap.tileB->GetComponent<Common::Tile>();
        fromX = a->x;
        fromY = a->y;
        toX = b->x;
        toY = b->y;
    } else {
        // One column less than the width, so that the right-hand neighbour is on the board: with 9
        // columns fromX is at most 7 and toX at most 8.
        fromX = drags.Range(0, board.Width() - 1);
        fromY = drags.Range(0, board.Height());
        toX = fromX + 1;
        toY = fromY;
    }
    // The result is ignored on purpose, as a random pair of neighbours need not be a legal move.
    session.Drag(fromX, fromY, toX, toY);
    EXPECT_TRUE(session.Settle().settled);
}

bool StillPlaying(const BoardSession& session) {
    // HasBoard comes first and guards the rest. An open popup counts as not playing, because a
    // snapshot would be refused then.
    return session.HasBoard() && !session.gameScene()->gameFinished && !session.gameScene()->ArePopupsOpen();
}

int CountTiles(const Common::GameBoard& board, const std::function<bool(const Common::Tile&)>& test) {
    int count = 0;
    for (int i = 0; i < board.Width() * board.Height(); ++i) {
        // A cell may hold no tile, in which case the test is not called.
        const Common::Tile* tile = board.TileComponentAtIndex(i);
        count += tile != nullptr && test(*tile) ? 1 : 0;
    }
    return count;
}

// One row of the table: how to bring a game to a certain state, and a check that it got there.
struct Situation {
    const char* name;
    // A function and not a string, because the table is built before SetUpTestSuite has registered
    // the resources that the collectables level is read from.
    std::function<std::string()> level;
    std::uint64_t seed;
    bool underHost = false;
    int movesBefore = 4;
    // Seconds of waiting after the last move before the snapshot, so that timers are mid-way.
    double waitBefore = 0.0;
    // What the game must show at the snapshot for the case to test what it names.
    std::function<bool(const BoardSession&)> reached;
};

const Situation Situations[] = {
    {"a plain board", [] { return std::string("Levels/1"); }, 101, false, 3, 0.0,
     [](const BoardSession& s) { return s.board().StartedSwapCount() > 0; }},
    {"special candies on the board", [] { return std::string("Levels/6"); }, 606, false, 10, 0.0,
     [](const BoardSession& s) {
         return CountTiles(s.board(), [](const Common::Tile& t) { return t.IsSpecialCandy(); }) > 0;
     }},
    {"layered blocks hit once", [] { return std::string("Levels/9"); }, 909, false, 6, 0.0,
     [](const BoardSession& s) {
         // A score above zero shows that something has been hit, and a block with two or more
         // layers shows that there is still depth to save.
         return s.board().gameState.score > 0 && CountTiles(s.board(), [](const Common::Tile& t) {
                                                     return t.IsSpecialBlock() && t.Layer() >= 2;
                                                 }) > 0;
     }},
    {"layered elements", [] { return std::string("Levels/8"); }, 808, false, 4, 0.0,
     [](const BoardSession& s) {
         return s.board().gameState.collectedElements.Get(Common::ElementType::Honey) > 0;
     }},
    {"sand about to grow", [] { return std::string("Levels/10"); }, 1010, false, 4, 0.0,
     [](const BoardSession& s) {
         return CountTiles(s.board(),
                           [](const Common::Tile& t) { return t.Kind() == Common::TileKind::Sand; }) > 0;
     }},
    {"water spread over the board", [] { return std::string("Levels/12"); }, 1213, false, 5, 0.0,
     // The level starts with 6 cells of water.
     [](const BoardSession& s) {
         // Counts water cells one by one; only more than the 6 the level begins with prove that it
         // has spread.
         int water = 0;
         for (int i = 0; i < s.board().Width() * s.board().Height(); ++i) {
             water += s.board().GetElementAt(Common::ElementType::Water, i) != nullptr ? 1 : 0;
         }
         return water > 6;
     }},
    {"a timed level mid-countdown", [] { return std::string("Levels/4"); }, 404, false, 3, 2.45,
     [](const BoardSession& s) {
         // Asks for a countdown that is both running and already reduced, so the snapshot has to
         // carry the time used as well as the timer.
         return s.board().countdownRoutine.IsRunning() && s.board().currentLimit < 90;
     }},
    {"a host game after the first action", [] { return std::string("Levels/2"); }, 202, true, 2, 0.0,
     [](const BoardSession& s) { return s.board().consumedLife && s.board().consumedBoosters; }},
    {"a level with collectables owed", LevelWithCollectablesOwed, 4141, false, 4, 0.0,
     [](const BoardSession& s) {
         // Owed means both that the factory still has collectables to bring in and that the goal
         // of 6 is not yet met.
         return !s.board().tileFactory->eligibleCollectables.empty() &&
                s.board().gameState.collectedCollectables.Get(Common::CollectableType::BeachBall) < 6;
     }},
};

class SnapshotTest : public ::testing::TestWithParam<Situation> {
protected:
    // Runs once before the first case, so that the level functions in the table can read their
    // files.
    static void SetUpTestSuite() { RegisterBuiltInResources(); }
};

// The game, snapshotted mid-play and restored into a fresh run, goes on as the uninterrupted game:
// the same snapshot at once, then the same hash and snapshot after every later settle, with waits
// long enough for the hint, the no-move check and the countdown to fire in both.
TEST_P(SnapshotTest, ARestoredGameGoesOnAsTheUninterruptedOne) {
    const Situation& situation = GetParam();
    Game original = StartGame(situation.level(), situation.seed, situation.underHost);
    // Derived from the case's seed but different from it: 101 gives 101 * 7919 + 17 = 799836. The
    // drags are repeatable, yet do not start from the same seed as the game.
    Engine::Random drags(situation.seed * 7919 + 17);
    for (int move = 0; move < situation.movesBefore && StillPlaying(*original.session); ++move) {
        PlayOneDrag(*original.session, drags);
    }
    if (situation.waitBefore > 0.0) {
        original.session->RunFrames(Engine::Clock::FramesFor(situation.waitBefore));
    }
    // The loop above may stop early when a game ends, so both conditions are asserted before any
    // snapshot is taken.
    ASSERT_TRUE(StillPlaying(*original.session)) << situation.name << ": the game ended before the snapshot";
    ASSERT_TRUE(situation.reached(*original.session)) << situation.name << ": the situation was not reached";

    const Json snapshot = TakeSnapshot(*original.session);
    BoardRunSetup setup;
    // An empty store, so each setting found in it after the restore can only have come from the
    // snapshot or the restored run.
    setup.settings = std::make_shared<Engine::MemoryKeyValueStore>();
    // The setup is passed without a move, because its store is read again below. A host game gets
    // a channel to the same scripted host as the original.
    std::unique_ptr<BoardSession> restored = RestoreSnapshot(snapshot, setup, BridgeTo(original.host));
    EXPECT_EQ(restored->StateHash(), original.session->StateHash()) << situation.name;
    // Taking a second snapshot also shows fields that were saved but not restored, or restored in
    // another form, even if the hash does not cover them.
    EXPECT_EQ(TakeSnapshot(*restored), snapshot)
        << situation.name << ": the restored game snapshots the same";
    EXPECT_EQ(setup.settings->All(), original.session->runtime().settings().All());

    // Copied after the opening moves, so both players continue from the same point and draw the
    // same numbers as long as the boards agree.
    Engine::Random restoredDrags = drags;
    for (int step = 0; step < 6; ++step) {
        // Asking the original is enough: the hash comparison of the previous step has already
        // shown the two to be equal.
        if (!StillPlaying(*original.session)) {
            break;
        }
        PlayOneDrag(*original.session, drags);
        PlayOneDrag(*restored, restoredDrags);
        // Odd waits, so that timers fire between moves and the countdown ticks mid-way.
        const std::uint64_t wait = Engine::Clock::FramesFor(step % 2 == 0 ? 6.3 : 1.05);
        original.session->RunFrames(wait);
        restored->RunFrames(wait);
        // Each game is made current before its hash is taken, as the other one ran last.
        original.session->runtime().MakeCurrent();
        const std::uint64_t expected = original.session->StateHash();
        restored->runtime().MakeCurrent();
        // Fatal, unlike the checks around it: after one divergence the two games get different
        // drags and later comparisons say nothing.
        ASSERT_EQ(restored->StateHash(), expected) << situation.name << ": after move " << step + 1;
        // After the wait the game may have ended or be moving again, and a snapshot would be
        // refused; the hash alone is compared then.
        if (StillPlaying(*original.session) && original.session->IsStill()) {
            EXPECT_EQ(TakeSnapshot(*restored), TakeSnapshot(*original.session))
                << situation.name << ": after move " << step + 1;
        }
        EXPECT_EQ(restored->runtime().settings().All(), original.session->runtime().settings().All());
    }
    if (original.host) {
        // Both games talk to this one host, so a life taken again by the restored game would
        // appear here as a second call.
        const auto calls = original.host->Methods();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "consumeLife"), 1)
            << "the original game's first action took the life; the restored game takes no other";
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, SnapshotTest, ::testing::ValuesIn(Situations),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 // GoogleTest allows only letters, digits and underscores in these
                                 // names: "a plain board" becomes "a_plain_board". The cast is
                                 // needed because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// ---- refusals ----

class SnapshotRefusalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterBuiltInResources(); }

    // Turns the exception into its reason and checks the common start of the message along the
    // way, so each caller compares just one value.
    static SnapshotRefusal RefusalOf(const BoardSession& session) {
        try {
            (void)TakeSnapshot(session);
        } catch (const SnapshotRefused& refused) {
            EXPECT_THAT(refused.what(), HasSubstr("no snapshot now: "));
            return refused.reason();
        }
        ADD_FAILURE() << "the snapshot was taken";
        // Only there because a value must be returned; the failure has already been recorded.
        return SnapshotRefusal::NotAtRest;
    }
};

TEST_F(SnapshotRefusalTest, EachMomentThatCannotBeSavedIsRefusedWithItsReason) {
    Game game = StartGame("Levels/1", 7, false);
    BoardSession& session = *game.session;

    // Before play: a fresh scene shows the goals first.
    {
        // A second game in its own block, started but not played on, so that it is gone before the
        // first one continues.
        Game notStarted;
        notStarted.session = BoardSession::WithGameScene();
        StartPuzzleMatchManager(notStarted.session->runtime().sceneManager());
        Invokers::PlayStandalone(1);
        notStarted.session->StartGameScene();
        EXPECT_EQ(RefusalOf(*notStarted.session), SnapshotRefusal::NotStarted);
        // Building the other game made its runtime current; the first has to be current again
        // before it is dragged and settled below.
        session.runtime().MakeCurrent();
    }

    // Mid-swap: the drag has been accepted and the tiles are on their way.
    const auto& swap = session.board().possibleSwaps.at(0);
    const auto* a = swap.tileA->GetComponent<Common::Tile>();
    const auto* b = swap.tileB->GetComponent<Common::Tile>();
    ASSERT_TRUE(session.Drag(a->x, a->y, b->x, b->y));
    // No frame runs between the drag and this call, so the swap is still under way.
    EXPECT_EQ(RefusalOf(session), SnapshotRefusal::NotAtRest);
    ASSERT_TRUE(session.Settle().settled);
    // The refusal was for the moment only: once settled, the same game can be saved.
    EXPECT_NO_THROW((void)TakeSnapshot(session));

    // The settings popup over the board.
    session.gameScene()->OnPauseButtonPressed();
    // The result is not asserted here, unlike the other settles; what counts is the open popup
    // checked next.
    session.Settle();
    ASSERT_TRUE(session.gameScene()->ArePopupsOpen());
    EXPECT_EQ(RefusalOf(session), SnapshotRefusal::PopupOpen);
    // The same button closes the popup again, which the successful snapshot below depends on.
    session.gameScene()->OnPauseButtonPressed();
    ASSERT_TRUE(session.Settle().settled);
    EXPECT_NO_THROW((void)TakeSnapshot(session));

    // Won: the game is over, whatever popup comes next.
    session.gameScene()->QAWinLevel();
    // Asked without running a frame, so the refusal must follow from the win itself and not from a
    // popup.
    EXPECT_EQ(RefusalOf(session), SnapshotRefusal::GameOver);
}

// ---- junk ----

class JunkSnapshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterBuiltInResources(); }
    void SetUp() override {
        Game game = StartGame("Levels/3", 33, false);
        PlayOneDrag(*game.session, drags_);
        // The snapshot is a document of its own, so the game that made it may end with this
        // function.
        valid_ = TakeSnapshot(*game.session);
    }

    Json valid_;
    // A fixed seed, so every run of the test spoils the same snapshot.
    Engine::Random drags_{5};
};

// One way to spoil a good snapshot, with a piece of the message that the refusal must contain.
struct Junk {
    const char* why;
    std::function<void(Json&)> spoil;
    const char* message;
};

TEST_F(JunkSnapshotTest, JunkIsRefusedNamingTheFieldAndTheStoreKeepsItsSettings) {
    // Each entry breaks one thing and leaves the rest valid, so the message can only be about
    // that. The numbers fit level 3, a board of 9 x 9: one cell removed leaves 80 of 81.
    const Junk cases[] = {
        {"not an object",
         [](Json& s) {
             // Replaces the whole document, so not even the format field can be looked up.
             s = Json::array({1, 2});
         },
         "must be an object, not array"},
        {"another format", [](Json& s) { s["format"] = "lumora-replay"; },
         "snapshot field format: must be \"lumora-snapshot\""},
        {"a later version", [](Json& s) { s["version"] = 2; },
         "snapshot field version: 2 is not read by this build"},
        {"a field missing", [](Json& s) { s["board"].erase("cells"); },
         "snapshot field board.cells: is missing"},
        {"a field it does not know", [](Json& s) { s["board"]["extra"] = 1; },
         "board.\"extra\": is not a field of a snapshot"},
        {"a board too wide", [](Json& s) { s["board"]["width"] = 100000; },
         "board.width: must be from 1 to 64, not 100000"},
        {"too few cells", [](Json& s) { s["board"]["cells"].erase(0); },
         "board.cells: holds 80 cells; a board of 9 x 9 has 81"},
        {"a tile class that is none", [](Json& s) { s["board"]["cells"][4]["tile"]["class"] = "Dragon"; },
         "board.cells[4].tile.class: \"Dragon\" is no tile class"},
        {"a colour that is none",
         [](Json& s) {
             // Writes a complete tile, so the colour is the only wrong value whatever stood in
             // that cell before.
             s["board"]["cells"][4]["tile"] = {
                 {"class", "Candy"}, {"color", "Pink"}, {"layer", 0}, {"layered", false}};
         },
         "board.cells[4].tile.color: \"Pink\" is no"},
        {"a layer that narrows", [](Json& s) { s["board"]["cells"][4]["tile"]["layer"] = 3000000000u; },
         "board.cells[4].tile.layer: must be from 0 to 64"},
        {"a random state that is text", [](Json& s) { s["random"]["game"] = "abc"; },
         "snapshot field random.game: a random source's state is three whole numbers"},
        {"a random state of another engine", [](Json& s) { s["random"]["shuffle"] = "1 2 3"; },
         "snapshot field random.shuffle:"},
        {"a setting that is no number", [](Json& s) { s["settings"]["num_coins"] = "many"; },
         "snapshot field settings.num_coins: must be a whole number, not string"},
        {"a timer due before the snapshot",
         [](Json& s) {
             // Starting and settling the game took many frames, so a timer due at frame 1 lies in
             // the past.
             s["timers"]["hint"] = {{"dueFrame", 1}, {"rank", 0}};
         },
         "timers.hint.dueFrame: must come after the snapshot's frame"},
        {"a hint cell off the board",
         [](Json& s) {
             // Columns run from 0 to 8, so 9 is the first value outside the board.
             s["board"]["hint"] = Json::array({Json::array({9, 0})});
         },
         "board.hint[0] x: must be from 0 to 8, not 9"},
        {"an element layer without an element",
         [](Json& s) {
             // Both fields are set, as each is valid alone; it is the layer of 1 on a cell with no
             // element that contradicts.
             s["board"]["cells"][0]["level"]["elementType"] = "None";
             s["board"]["cells"][0]["elementLayer"] = 1;
         },
         "board.cells[0].elementLayer: is given for a cell without an element"},
        {"a board that does not fit its level", [](Json& s) { s["run"]["builtInLevel"] = 1; },
         "a board of 9 x 9 does not fit its level of 7 x 7"},
        {"a level that does not read", [](Json& s) { s["run"]["level"] = "{\"id\": 1"; }, ""},
        {"a host game without the way to the host", [](Json& s) { s["bridge"]["kind"] = "host"; },
         "snapshot field bridge.kind: the game was played under a host"},
    };
    for (const Junk& junk : cases) {
        // A fresh copy for each case, so the damage of one does not carry over into the next.
        Json spoiled = valid_;
        junk.spoil(spoiled);
        auto store = std::make_shared<Engine::MemoryKeyValueStore>();
        // A setting the snapshot knows nothing about, there to show whether a refused restore has
        // touched the store.
        store->SetInt("kept", 7);
        BoardRunSetup setup;
        setup.settings = store;
        try {
            (void)RestoreSnapshot(spoiled, setup);
            ADD_FAILURE() << junk.why << ": restored";
        } catch (const std::exception& error) {
            // Caught as std::exception because the refusals need not share one type; the message
            // is what identifies them.
            EXPECT_THAT(error.what(), HasSubstr(junk.message)) << junk.why;
        }
        // The whole content is compared, so a restore must finish checking the document before it
        // writes: a single setting copied from the snapshot, or the loss of this one, fails the
        // case.
        EXPECT_EQ(store->All(), (std::vector<std::pair<std::string, std::int32_t>>{{"kept", 7}}))
            << junk.why << ": a refused snapshot changes no stored setting";
    }
}

} // namespace
} // namespace Lumora::Game::Scenes
