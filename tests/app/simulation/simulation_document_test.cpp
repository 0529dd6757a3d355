// Simulation documents and their merge: records come back as written, the merge of shards equals the
// whole run, and shards that do not belong together or overlap are refused with a message naming them.

#include "app/simulation/simulation_json.h"
#include "app/simulation/simulation_merge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Lumora::App::Simulation {
namespace {

using ::testing::HasSubstr;

// Every field follows from the index and seed alone, so a shard and a whole run build identical
// records for the same game. Game(5, 11) has seed 16, is won because 5 % 3 is 2, and gets 10
// moves, 1 left, score 1185 and 3 stars. Indices divisible by 3 are losses, with left and stars at
// 0.
GameRecord Game(int index, std::uint64_t seed) {
    GameRecord record;
    record.index = index;
    record.seed = seed + static_cast<std::uint64_t>(index);
    record.won = index % 3 != 0;
    record.moves = 5 + index;
    record.left = record.won ? index % 4 : 0;
    record.score = 1000 + 37 * index;
    record.stars = record.won ? 1 + index % 3 : 0;
    record.cascades = index % 5;
    record.specialCandies = index % 2;
    record.regenerated = index == 4;
    record.stuck = index == 6;
    return record;
}

// Apart from name and hash, levels are identical, so the merge tests can make two documents of one
// level differ by the hash alone.
SimulatedLevel Level(const std::string& name, const std::string& hash) {
    SimulatedLevel level;
    level.name = name;
    level.id = 7;
    level.limitType = "Moves";
    level.limit = 20;
    level.textHash = hash;
    return level;
}

// Games of two levels, all of them or those of one shard.
SimulationRun Played(int games, std::optional<Shard> shard) {
    // The settings keep the full number of games per level even for a shard. That lets a merge
    // tell how many games are absent, and lets it refuse shards cut from runs of different sizes.
    SimulationRun run;
    run.settings.plan.player = "greedy";
    run.settings.plan.seed = 11;
    run.settings.plan.thinkSeconds = 1.5;
    run.settings.gamesPerLevel = games;
    run.settings.shard = shard;
    for (const char* name : {"a.json", "Levels/2"}) {
        LevelResult level{Level(name, std::string("hash-") + name), {}};
        for (int i = 0; i < games; ++i) {
            // Without a shard every index is kept. With one, the records keep their index from the
            // whole run instead of being numbered anew.
            if (!shard || shard->Plays(i)) {
                level.records.push_back(Game(i, run.settings.plan.seed));
            }
        }
        run.levels.push_back(level);
    }
    // Each shard reports the same unreadable level. The merged text can equal that of a whole run
    // only if the merge lists this entry once, not once per shard.
    run.failed.push_back({"broken.json", {"line 1: not JSON"}});
    return run;
}

// The file name is just the label that refusal messages quote; the text passes straight from
// writer to reader.
MergeInput Shipped(const std::string& file, const SimulationRun& run) {
    // Through the written text, as a merge reads shards.
    return {file, ReadSimulationJson(WriteSimulationJson(run))};
}

// A sharded run is used so that the optional shard in the settings has to survive the round trip
// too.
TEST(SimulationDocumentTest, RecordsAndSettingsComeBackAsWritten) {
    const SimulationRun run = Played(9, Shard{2, 3});
    const SimulationRun read = ReadSimulationJson(WriteSimulationJson(run));
    EXPECT_TRUE(read.settings == run.settings);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_EQ(read.levels[1].level.name, "Levels/2");
    EXPECT_EQ(read.levels[1].level.textHash, "hash-Levels/2");
    EXPECT_EQ(read.levels[0].records, run.levels[0].records);
    ASSERT_EQ(read.failed.size(), 1u);
    EXPECT_EQ(read.failed[0].messages, (std::vector<std::string>{"line 1: not JSON"}));
}

TEST(SimulationDocumentTest, HoldsTheFiguresBesideTheRecords) {
    const auto document = nlohmann::json::parse(WriteSimulationJson(Played(8, std::nullopt)));
    const auto& level = document["levels"][0];
    for (const char* key :
         {"games", "wins", "pass_rate", "pass_ci", "left", "score", "stars", "cascades_per_move",
          "special_candies_per_move", "regenerated", "stuck", "best", "game_records"}) {
        EXPECT_TRUE(level.contains(key)) << key;
    }
    // Games 0 to 7 are played and 0, 3 and 6 are lost, which leaves 5 wins. Game 3 has seed 11 + 3
    // = 14, and the "25" entry of best covers 2 of the 8 games.
    EXPECT_EQ(level["games"], 8);
    EXPECT_EQ(level["wins"], 5);
    EXPECT_EQ(level["game_records"].size(), 8u);
    EXPECT_EQ(level["best"]["25"]["games"], 2);
    EXPECT_EQ(level["game_records"][3]["seed"], 14);
}

TEST(SimulationDocumentTest, RefusesWhatNoSimulationWroteSayingWhere) {
    const std::string good = WriteSimulationJson(Played(3, std::nullopt));
    struct Case {
        std::string text;
        std::string says;
    };
    // The good text is parsed afresh on each call, so each case carries its own edit and none from
    // the cases before it.
    auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
        auto document = nlohmann::json::parse(good);
        edit(document);
        return document.dump();
    };
    // Each case spoils one thing, and its fragment must appear in the message. The score
    // 3000000000 is valid JSON but exceeds a signed 32-bit integer, whose largest value is
    // 2147483647. The last case expects the message to name the level that holds the bad record.
    const std::vector<Case> cases = {
        {"[1, 2]", "not a simulation"},
        {"{\"levels\": []}", "not a simulation"},
        {"{", "syntax"},
        {edited([](auto& d) { d["lumora_simulation"] = 2; }), "format 2"},
        {edited([](auto& d) { d["seed"] = -1; }), "\"seed\""},
        {edited([](auto& d) {
             d["shard"] = {{"index", 3}, {"count", 2}};
         }),
         "beyond its count"},
        {edited([](auto& d) { d["levels"][0]["game_records"][1].erase("won"); }), "missing \"won\""},
        {edited([](auto& d) { d["levels"][0]["game_records"][1]["score"] = 3000000000u; }), "out of range"},
        {edited([](auto& d) { d["levels"][1]["game_records"][0]["stars"] = 4; }), "level \"Levels/2\""},
    };
    for (const Case& c : cases) {
        try {
            (void)ReadSimulationJson(c.text);
            // Reached only when the reader accepts the text. The failure is not fatal, so the
            // remaining cases still run, and the text is cut to 80 characters to keep the report
            // readable.
            ADD_FAILURE() << "read " << c.text.substr(0, 80);
        } catch (const SimulationReadError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.says)) << c.text.substr(0, 80);
        }
    }
}

TEST(SimulationMergeTest, FourShardsMergedWriteWhatOneRunWrites) {
    std::vector<MergeInput> shards;
    // The shards are handed over last first, so the merge has to put the games back in index order
    // and cannot simply append them.
    for (int i = 4; i >= 1; --i) {
        shards.push_back(Shipped("part" + std::to_string(i) + ".json", Played(10, Shard{i, 4})));
    }
    std::vector<std::string> notes;
    const SimulationRun merged = MergeSimulations(shards, notes);
    EXPECT_TRUE(notes.empty());
    // Comparing the written texts covers settings, levels, records, figures and failed files
    // together. It also requires the merged run to carry no shard, as the whole run does.
    EXPECT_EQ(WriteSimulationJson(merged), WriteSimulationJson(Played(10, std::nullopt)));
}

TEST(SimulationMergeTest, ShardsThatLeaveGamesOutAreMergedWithANote) {
    std::vector<std::string> notes;
    const SimulationRun merged = MergeSimulations(
        {Shipped("1.json", Played(10, Shard{1, 4})), Shipped("3.json", Played(10, Shard{3, 4}))}, notes);
    // Shards 1/4 and 3/4 hold five of each level's ten games between them. Absent games are not an
    // error: the merge succeeds and leaves one note for each of the two levels.
    EXPECT_EQ(merged.levels[0].records.size(), 5u);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_THAT(notes[0], HasSubstr("level \"a.json\": 5 of 10 games merged"));
}

TEST(SimulationMergeTest, RefusesShardsThatOverlapOrDoNotBelongTogether) {
    // Each call builds a new run, so changing one variant below leaves the others as they were.
    const auto shard = [](int index, int count) { return Played(12, Shard{index, count}); };
    SimulationRun otherSeed = shard(2, 4);
    // The records were already made with seed 11, so only the settings disagree with the other
    // shard.
    otherSeed.settings.plan.seed = 12;
    SimulationRun otherPlayer = shard(2, 4);
    otherPlayer.settings.plan.player = "random";
    SimulationRun otherLevel = shard(2, 4);
    otherLevel.levels[1].level.textHash = "changed";
    SimulationRun fewerLevels = shard(2, 4);
    fewerLevels.levels.pop_back();
    SimulationRun strayGame = shard(2, 4);
    // Game 0 is added to a shard that does not play it. Shard 1/4 does hold game 0, yet the
    // expected message blames the stray record and not an overlap.
    strayGame.levels[0].records.push_back(Game(0, 11));
    struct Case {
        std::vector<MergeInput> inputs;
        std::string says;
    };
    // The table is built outside the try block, so each altered run has to be written and read
    // back without an error; the refusal must come from the merge. Messages name the files in the
    // order given. Game 1 is the first game that the whole run and shard 2/4 have in common.
    const std::vector<Case> cases = {
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", shard(1, 4))},
         "overlapping shards: \"x.json\" and \"y.json\" are both shard 1/4"},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", shard(2, 3))},
         "mismatched shards: \"x.json\" is shard 1/4, \"y.json\" is shard 2/3"},
        {{Shipped("whole.json", Played(12, std::nullopt)), Shipped("y.json", shard(2, 4))},
         "overlapping shards: \"whole.json\" and \"y.json\" both hold game 1 of level \"a.json\""},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", otherSeed)}, "played with seed 12"},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", otherPlayer)}, "played with player \"random\""},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", otherLevel)},
         "level \"Levels/2\" is a different document in \"x.json\" and \"y.json\""},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", fewerLevels)}, "do not hold the same levels"},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", strayGame)}, "game 0 is not one of shard 2/4"},
        {{Shipped("x.json", shard(1, 4)), Shipped("y.json", Played(10, Shard{2, 4}))},
         "played with games per level 10"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notes;
        try {
            (void)MergeSimulations(c.inputs, notes);
            ADD_FAILURE() << "merged, expected: " << c.says;
        } catch (const MergeError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.says));
        }
    }
}

} // namespace
} // namespace Lumora::App::Simulation
