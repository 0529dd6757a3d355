/*
 * Joins the records of several runs into one after proving that they belong together. Each later
 * input is compared with the first for settings, shard, level names and hashes; then, level by
 * level, each record is checked against the run and against its own shard before it is taken. The
 * first conflict throws a MergeError, while games that are merely absent only add a note. Levels
 * are paired by position, so the comparison of names must come before the records are touched.
 */
#include "app/simulation/simulation_merge.h"

#include "engine/json_limits.h"

#include <algorithm>
#include <map>

namespace Lumora::App::Simulation {

namespace {

std::string ShardText(const std::optional<Shard>& shard) {
    return shard ? std::to_string(shard->index) + "/" + std::to_string(shard->count) : "a whole run";
}

std::string Quoted(const std::string& text) {
    return Engine::QuoteForMessage(text);
}

void ExpectSameSettings(const MergeInput& first, const MergeInput& other) {
    const GamePlan& a = first.run.settings.plan;
    const GamePlan& b = other.run.settings.plan;
    // `mine` is the value of the first input and `theirs` that of the other, whose file the
    // message names first.
    const auto refuse = [&](const std::string& what, const std::string& mine, const std::string& theirs) {
        throw MergeError("mismatched shards: " + Quoted(other.file) + " was played with " + what + " " +
                         theirs + ", " + Quoted(first.file) + " with " + mine);
    };
    if (a.player != b.player) {
        refuse("player", Quoted(a.player), Quoted(b.player));
    }
    if (a.seed != b.seed) {
        refuse("seed", std::to_string(a.seed), std::to_string(b.seed));
    }
    // Compared exactly, which works across files because the JSON writer prints doubles so that
    // they read back unchanged.
    if (a.thinkSeconds != b.thinkSeconds) {
        refuse("think", std::to_string(a.thinkSeconds), std::to_string(b.thinkSeconds));
    }
    if (first.run.settings.gamesPerLevel != other.run.settings.gamesPerLevel) {
        refuse("games per level", std::to_string(first.run.settings.gamesPerLevel),
               std::to_string(other.run.settings.gamesPerLevel));
    }
    const auto& shardA = first.run.settings.shard;
    const auto& shardB = other.run.settings.shard;
    // An input without a shard, such as an earlier merge, passes this check and the next; its
    // records are still checked one by one for overlap.
    if (shardA && shardB && shardA->count != shardB->count) {
        throw MergeError("mismatched shards: " + Quoted(first.file) + " is shard " + ShardText(shardA) +
                         ", " + Quoted(other.file) + " is shard " + ShardText(shardB));
    }
    if (shardA && shardB && shardA->index == shardB->index) {
        throw MergeError("overlapping shards: " + Quoted(first.file) + " and " + Quoted(other.file) +
                         " are both shard " + ShardText(shardA));
    }
    const auto names = [](const SimulationRun& run) {
        std::vector<std::string> names;
        for (const LevelResult& level : run.levels) {
            names.push_back(level.level.name);
        }
        for (const UnreadableLevel& level : run.failed) {
            // The suffix makes a level that was played in one file and unreadable in another
            // compare as different.
            names.push_back(level.name + " (unreadable)");
        }
        return names;
    };
    // Order counts as well: levels A, B do not match B, A, because the merge takes the records of
    // both inputs by the same position.
    if (names(first.run) != names(other.run)) {
        throw MergeError("mismatched shards: " + Quoted(first.file) + " and " + Quoted(other.file) +
                         " do not hold the same levels");
    }
    for (std::size_t i = 0; i < first.run.levels.size(); ++i) {
        if (first.run.levels[i].level.textHash != other.run.levels[i].level.textHash) {
            throw MergeError("mismatched shards: level " + Quoted(first.run.levels[i].level.name) +
                             " is a different document in " + Quoted(first.file) + " and " +
                             Quoted(other.file));
        }
    }
}

} // namespace

SimulationRun MergeSimulations(const std::vector<MergeInput>& inputs, std::vector<std::string>& notes) {
    if (inputs.empty()) {
        throw MergeError("nothing to merge");
    }
    const MergeInput& first = inputs.front();
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        ExpectSameSettings(first, inputs[i]);
    }
    SimulationRun merged;
    merged.settings = first.run.settings;
    // The result is no single shard, so it can be written as a run of its own and merged again.
    merged.settings.shard.reset();
    merged.failed = first.run.failed;
    const int games = first.run.settings.gamesPerLevel;
    for (std::size_t level = 0; level < first.run.levels.size(); ++level) {
        LevelResult result;
        result.level = first.run.levels[level].level;
        // Which file holds each game, to name both of an overlap.
        std::map<int, const std::string*> holders;
        for (const MergeInput& input : inputs) {
            const std::string where = Quoted(input.file) + ", level " + Quoted(result.level.name);
            for (const GameRecord& record : input.run.levels[level].records) {
                // Indices start at 0, so a run of 100 games ends with game 99.
                if (record.index >= games) {
                    throw MergeError(where + ": game " + std::to_string(record.index) +
                                     " is beyond the run's " + std::to_string(games) + " games");
                }
                // Shard 2/3 plays games 1, 4, 7 and so on; game 5 leaves remainder 2, not 1, and
                // is refused. An input without a shard may hold any game of the run.
                if (input.run.settings.shard && !input.run.settings.shard->Plays(record.index)) {
                    throw MergeError(where + ": game " + std::to_string(record.index) +
                                     " is not one of shard " + ShardText(input.run.settings.shard));
                }
                // With run seed 7, game 3 must carry seed 10. The unsigned sum wraps just as it
                // does when the game is played.
                if (record.seed != merged.settings.plan.seed + static_cast<std::uint64_t>(record.index)) {
                    throw MergeError(where + ": game " + std::to_string(record.index) + " has seed " +
                                     std::to_string(record.seed) + ", not the run's seed plus its index");
                }
                // emplace leaves an existing entry alone, so `held` then points to the file that
                // brought the game first. This also finds overlaps between two later inputs, which
                // were compared only with the first.
                const auto [held, added] = holders.emplace(record.index, &input.file);
                if (!added) {
                    throw MergeError("overlapping shards: " + Quoted(*held->second) + " and " +
                                     Quoted(input.file) + " both hold game " + std::to_string(record.index) +
                                     " of level " + Quoted(result.level.name));
                }
                result.records.push_back(record);
            }
        }
        // Records arrive file by file: shards 1/2 and 2/2 of four games give 0, 2, 1, 3 before the
        // sort.
        std::sort(result.records.begin(), result.records.end(),
                  [](const GameRecord& a, const GameRecord& b) { return a.index < b.index; });
        // Duplicates and indices past the end were refused above, so a smaller count means missing
        // games. Of 100 games, shards 1/3 and 3/3 bring 34 and 33, and the note says 67 of 100.
        if (static_cast<int>(result.records.size()) < games) {
            notes.push_back("level " + Quoted(result.level.name) + ": " +
                            std::to_string(result.records.size()) + " of " + std::to_string(games) +
                            " games merged; the shards given leave the rest out");
        }
        merged.levels.push_back(std::move(result));
    }
    return merged;
}

} // namespace Lumora::App::Simulation
