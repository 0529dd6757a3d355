/*
 * Turns a simulation into a JSON document and back. Writing recomputes the figures from the
 * records and puts them beside the records; reading takes only the settings, levels, records and
 * failures, and ignores the figures. The small readers each check presence, type and, for bounded
 * integers, range, and report through Fail, so malformed content surfaces as a SimulationReadError
 * that names its place. A key changed on one side has to be changed on the other. Writing uses the
 * ordered JSON type to fix the key order, which reading does not depend on.
 */
#include "app/simulation/simulation_json.h"

#include "app/simulation/best_games.h"
#include "app/simulation/level_figures.h"
#include "engine/json_limits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Lumora::App::Simulation {

namespace {

using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;

// A million levels of a thousand games still fit; the nesting is four deep.
constexpr std::size_t MaxSimulationBytes = std::size_t{1} << 31;
constexpr int MaxSimulationDepth = 8;

Ordered SpreadJson(const std::optional<Spread>& spread) {
    if (!spread) {
        // The key is written with null rather than left out, so each set of figures has the same
        // keys whether or not a game was won.
        return nullptr;
    }
    Ordered out;
    out["mean"] = spread->mean;
    out["q1"] = spread->quartiles.q1;
    out["median"] = spread->quartiles.median;
    out["q3"] = spread->quartiles.q3;
    return out;
}

// Into `out`, after what it holds already.
void AddFigures(const Figures& figures, Ordered& out) {
    // Serves both a whole level, whose name and id are already in `out`, and a best share, whose
    // entry starts as null and becomes an object with this first key.
    out["games"] = figures.games;
    out["wins"] = figures.wins;
    out["pass_rate"] = figures.passRate;
    out["pass_ci"] = Ordered::array({figures.passInterval.low, figures.passInterval.high});
    out["left"] = SpreadJson(figures.left);
    out["score"] = SpreadJson(figures.score);
    // A braced list of pairs that each begin with a string becomes an object, so the star counts
    // are keyed by "0" to "3".
    out["stars"] = {{"mean", figures.meanStars},
                    {"0", figures.stars[0]},
                    {"1", figures.stars[1]},
                    {"2", figures.stars[2]},
                    {"3", figures.stars[3]}};
    out["moves"] = figures.meanMoves;
    out["cascades_per_move"] = figures.cascadesPerMove;
    out["special_candies_per_move"] = figures.specialCandiesPerMove;
    out["regenerated"] = figures.regenerated;
    out["stuck"] = figures.stuck;
}

// ReadRecord requires each of these keys, so a field renamed or dropped here makes new documents
// unreadable until it follows.
Ordered RecordJson(const GameRecord& record) {
    Ordered out;
    out["index"] = record.index;
    out["seed"] = record.seed;
    out["won"] = record.won;
    out["moves"] = record.moves;
    out["left"] = record.left;
    out["score"] = record.score;
    out["stars"] = record.stars;
    out["cascades"] = record.cascades;
    out["special_candies"] = record.specialCandies;
    out["regenerated"] = record.regenerated;
    out["stuck"] = record.stuck;
    return out;
}

// ---- reading ----

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // The place comes first, as in: the document: missing "seed".
    throw SimulationReadError(where + ": " + what);
}

// Returns a reference into `object`, which must outlive its use. Fail does not return, so the end
// iterator is not dereferenced.
const Json& Field(const Json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(where, std::string("missing \"") + key + "\"");
    }
    return *found;
}

// Accepts low to high inclusive. `high` must not be negative, because it is compared as unsigned.
// A value such as 3.0 is refused, since the parser stores it as floating point.
std::int64_t ReadInteger(const Json& object, const char* key, const std::string& where, std::int64_t low,
                         std::int64_t high) {
    const Json& value = Field(object, key, where);
    if (!value.is_number_integer()) {
        Fail(where, std::string("\"") + key + "\" must be a whole number");
    }
    // Read wide and checked, since a narrowing read would turn a large number negative.
    const bool isUnsigned = value.is_number_unsigned();
    const auto number = isUnsigned ? value.get<std::uint64_t>() : 0;
    // The parser stores non-negative integers as unsigned, so one above the signed 64-bit maximum
    // has to be caught here, before the cast below.
    if (isUnsigned && number > static_cast<std::uint64_t>(high)) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    const std::int64_t signedNumber =
        isUnsigned ? static_cast<std::int64_t>(number) : value.get<std::int64_t>();
    if (signedNumber < low || signedNumber > high) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    return signedNumber;
}

int ReadInt(const Json& object, const char* key, const std::string& where, int low = 0) {
    // The upper bound is that of int and `low` is itself an int, so the cast cannot change the
    // value.
    return static_cast<int>(ReadInteger(object, key, where, low, std::numeric_limits<int>::max()));
}

// Seeds use all 64 bits, which ReadInteger's signed result could not hold: 18446744073709551615 is
// accepted here. A negative number is stored as signed and so is refused.
std::uint64_t ReadSeed(const Json& object, const char* key, const std::string& where) {
    const Json& value = Field(object, key, where);
    if (!value.is_number_unsigned()) {
        Fail(where, std::string("\"") + key + "\" must be a whole number of at least 0");
    }
    return value.get<std::uint64_t>();
}

bool ReadBool(const Json& object, const char* key, const std::string& where) {
    const Json& value = Field(object, key, where);
    if (!value.is_boolean()) {
        Fail(where, std::string("\"") + key + "\" must be true or false");
    }
    return value.get<bool>();
}

std::string ReadString(const Json& object, const char* key, const std::string& where) {
    const Json& value = Field(object, key, where);
    if (!value.is_string()) {
        Fail(where, std::string("\"") + key + "\" must be a string");
    }
    return value.get<std::string>();
}

const Json& ReadArray(const Json& object, const char* key, const std::string& where) {
    const Json& value = Field(object, key, where);
    if (!value.is_array()) {
        Fail(where, std::string("\"") + key + "\" must be a list");
    }
    return value;
}

// Fields are checked in this order and the first bad one ends the read. Counts must be at least 0,
// but how fields relate, such as the seed to the index, is left to the merge.
GameRecord ReadRecord(const Json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where, "a game record must be an object");
    }
    GameRecord record;
    record.index = ReadInt(value, "index", where);
    record.seed = ReadSeed(value, "seed", where);
    record.won = ReadBool(value, "won", where);
    record.moves = ReadInt(value, "moves", where);
    record.left = ReadInt(value, "left", where);
    record.score = ReadInt(value, "score", where);
    // Bounded to 0 to 3, the star counts for which the figures have a place.
    record.stars = static_cast<int>(ReadInteger(value, "stars", where, 0, 3));
    record.cascades = ReadInt(value, "cascades", where);
    record.specialCandies = ReadInt(value, "special_candies", where);
    record.regenerated = ReadBool(value, "regenerated", where);
    record.stuck = ReadBool(value, "stuck", where);
    return record;
}

} // namespace

std::string WriteSimulationJson(const SimulationRun& run) {
    Ordered document;
    document["lumora_simulation"] = SimulationFormatVersion;
    document["player"] = run.settings.plan.player;
    document["seed"] = run.settings.plan.seed;
    document["think"] = run.settings.plan.thinkSeconds;
    document["games_per_level"] = run.settings.gamesPerLevel;
    // The key is present for a whole run too, as null, because the reader requires it.
    if (run.settings.shard) {
        document["shard"] = {{"index", run.settings.shard->index}, {"count", run.settings.shard->count}};
    } else {
        document["shard"] = nullptr;
    }
    Ordered levels = Ordered::array();
    for (const LevelResult& result : run.levels) {
        const LevelFigures figures = ComputeLevelFigures(result.records);
        Ordered level;
        level["level"] = result.level.name;
        level["id"] = result.level.id;
        level["limit_type"] = result.level.limitType;
        level["limit"] = result.level.limit;
        // The level's text is not written; this hash is what lets a merge tell two documents of
        // one name apart.
        level["level_hash"] = result.level.textHash;
        AddFigures(figures.all, level);
        Ordered best;
        for (std::size_t i = 0; i < BestShares.size(); ++i) {
            // Indexing `best` by the share creates the entry that AddFigures fills. Shares and
            // figures are paired by position, so both must keep the same order.
            AddFigures(figures.best[i], best[std::to_string(BestShares[i])]);
        }
        level["best"] = std::move(best);
        Ordered records = Ordered::array();
        for (const GameRecord& record : result.records) {
            records.push_back(RecordJson(record));
        }
        level["game_records"] = std::move(records);
        levels.push_back(std::move(level));
    }
    document["levels"] = std::move(levels);
    Ordered failed = Ordered::array();
    for (const UnreadableLevel& level : run.failed) {
        failed.push_back({{"level", level.name}, {"messages", level.messages}});
    }
    document["failed"] = std::move(failed);
    return document.dump(1) + "\n";
}

// Stops at the first problem. The levels it returns have no text and no built-in path, so they
// serve for figures and merging but not for playing.
SimulationRun ReadSimulationJson(std::string_view text) {
    Json document;
    try {
        document = Engine::ParseJsonBounded(text, MaxSimulationBytes, MaxSimulationDepth);
    } catch (const Engine::JsonInputError& error) {
        // Callers then have one exception type to catch for bad syntax, exceeded limits and bad
        // content alike.
        throw SimulationReadError(error.what());
    }
    const std::string top = "the document";
    if (!document.is_object() || !document.contains("lumora_simulation")) {
        Fail(top, "not a simulation written by lumora simulate --json");
    }
    // Checked before the other keys, so a document of another format is refused for its version
    // and not for a key it happens to lack.
    if (ReadInteger(document, "lumora_simulation", top, 0, 1000) != SimulationFormatVersion) {
        Fail(top, "written in format " + document["lumora_simulation"].dump() +
                      ", this lumora reads format " + std::to_string(SimulationFormatVersion));
    }
    SimulationRun run;
    run.settings.plan.player = ReadString(document, "player", top);
    run.settings.plan.seed = ReadSeed(document, "seed", top);
    const Json& think = Field(document, "think", top);
    // The type is tested first, because get<double> on a string would throw the library's own
    // exception instead of a SimulationReadError.
    if (!think.is_number() || !std::isfinite(think.get<double>()) || think.get<double>() < 0) {
        Fail(top, "\"think\" must be a number of seconds of at least 0");
    }
    run.settings.plan.thinkSeconds = think.get<double>();
    run.settings.gamesPerLevel = ReadInt(document, "games_per_level", top, 1);
    const Json& shard = Field(document, "shard", top);
    if (!shard.is_null()) {
        if (!shard.is_object()) {
            Fail(top, "\"shard\" must be null or {\"index\": I, \"count\": N}");
        }
        // Both must be at least 1, so the remainder taken in Shard::Plays cannot divide by zero.
        Shard read{ReadInt(shard, "index", "\"shard\"", 1), ReadInt(shard, "count", "\"shard\"", 1)};
        // Shard 4 of 3 would match no game, since a remainder by 3 is at most 2.
        if (read.index > read.count) {
            Fail(top, "\"shard\" index " + std::to_string(read.index) + " is beyond its count " +
                          std::to_string(read.count));
        }
        run.settings.shard = read;
    }
    for (const Json& level : ReadArray(document, "levels", top)) {
        if (!level.is_object()) {
            Fail(top, "every entry of \"levels\" must be an object");
        }
        LevelResult result;
        result.level.name = ReadString(level, "level", "a level");
        // Built once the name is known, so later messages can say which level they concern.
        const std::string where = "level " + Engine::QuoteForMessage(result.level.name);
        // The id and the limit may be any int, negative ones included; what they mean is not
        // judged here.
        result.level.id = ReadInt(level, "id", where, std::numeric_limits<int>::min());
        result.level.limitType = ReadString(level, "limit_type", where);
        result.level.limit = ReadInt(level, "limit", where, std::numeric_limits<int>::min());
        result.level.textHash = ReadString(level, "level_hash", where);
        for (const Json& record : ReadArray(level, "game_records", where)) {
            result.records.push_back(ReadRecord(record, where + ", a game record"));
        }
        run.levels.push_back(std::move(result));
    }
    for (const Json& level : ReadArray(document, "failed", top)) {
        if (!level.is_object()) {
            Fail(top, "every entry of \"failed\" must be an object");
        }
        UnreadableLevel failed;
        failed.name = ReadString(level, "level", "a failed level");
        for (const Json& message : ReadArray(level, "messages", "a failed level")) {
            if (!message.is_string()) {
                Fail("a failed level", "\"messages\" must be strings");
            }
            failed.messages.push_back(message.get<std::string>());
        }
        run.failed.push_back(std::move(failed));
    }
    return run;
}

} // namespace Lumora::App::Simulation
