/*
 * Plays levels many times with a bot, or merges the results of earlier runs, and reports the
 * figures as a table and optional JSON and CSV files. AddSimulateCommand binds the options and
 * refuses bad usage while parsing, so RunSimulate can take them as checked. Both ways of working
 * fill one SimulationRun, which is printed first and then handed to WriteOutputs. Problems go to
 * the error stream and turn the exit code to 1, but when playing they do not stop the remaining
 * levels.
 */
#include "app/simulate_command.h"

#include "app/simulation/game_runner.h"
#include "app/simulation/progress_display.h"
#include "app/simulation/simulation_csv.h"
#include "app/simulation/simulation_json.h"
#include "app/simulation/simulation_merge.h"
#include "app/simulation/simulation_table.h"
#include "engine/atomic_file.h"
#include "engine/file_read.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <ostream>
#include <stdexcept>
#include <variant>

namespace Lumora::App {

namespace Sim = Simulation;

namespace {

// Simulation files of a large cluster run stay well below this.
constexpr std::size_t MaxSimulationFileBytes = std::size_t{1} << 31;

// A steady clock does not jump when the system time is set. Its zero point is arbitrary, so just
// differences between two readings mean anything.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The two files are independent: when the JSON cannot be replaced, the CSV is still tried, and the
// result is false if either failed.
bool WriteOutputs(const Sim::SimulationRun& run, const SimulateOptions& options, std::ostream& err) {
    bool written = true;
    const auto write = [&](const std::string& file, const std::string& contents) {
        try {
            Engine::ReplaceFileAtomically(file, contents);
        } catch (const std::exception& error) {
            err << "lumora simulate: cannot write " << file << ": " << error.what() << '\n';
            written = false;
        }
    };
    if (!options.jsonFile.empty()) {
        write(options.jsonFile, Sim::WriteSimulationJson(run));
    }
    if (!options.csvFile.empty()) {
        write(options.csvFile, Sim::WriteSimulationCsv(run));
    }
    return written;
}

// Stops at the first input that cannot be read or parsed, so no table is printed and no file
// written from a part of the files named.
int RunMerge(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<Sim::MergeInput> inputs;
    for (const std::string& file : options.inputs) {
        try {
            const std::string text = Engine::ReadFileBounded(file, MaxSimulationFileBytes);
            // The file name travels with its contents into the merge.
            inputs.push_back({file, Sim::ReadSimulationJson(text)});
        } catch (const std::exception& error) {
            err << file << ": " << error.what() << '\n';
            return 1;
        }
    }
    std::vector<std::string> notes;
    Sim::SimulationRun merged;
    try {
        merged = Sim::MergeSimulations(inputs, notes);
    } catch (const Sim::MergeError& error) {
        err << "lumora simulate: " << error.what() << '\n';
        return 1;
    }
    // Notes do not make the merge fail; they go to the error stream to keep the table on `out`
    // free of them.
    for (const std::string& note : notes) {
        err << "lumora simulate: note: " << note << '\n';
    }
    Sim::PrintSimulationTable(merged, out);
    return WriteOutputs(merged, options, err) ? 0 : 1;
}

} // namespace

CLI::App& AddSimulateCommand(CLI::App& app, SimulateOptions& options) {
    CLI::App& command = *app.add_subcommand(
        "simulate", "Play many games of each level with a bot on the real rules and print its statistics");
    command.add_option("inputs", options.inputs,
                       "Level files or \"Levels/N\" (with --merge: simulation files written by --json)");
    CLI::Option* merge = command.add_flag("--merge", options.merge,
                                          "Merge the simulation files of shards, recomputing every figure");
    // Marks an option that only makes sense when games are played: giving it together with --merge
    // is a usage error. The inputs, --json and --csv stay outside because both ways of working use
    // them.
    const auto playing = [&](CLI::Option* option) {
        option->excludes(merge);
        return option;
    };
    playing(command.add_option("--games", options.games, "Games of each level (default 100)")
                ->check(CLI::Range(1, 10000000)));
    playing(command.add_option("--seed", options.seed, "Game i of a level plays seed S + i (default 1)")
                ->check(CLI::Validator(
                    [](std::string& text) {
                        // The unsigned reader would take "-1" for the largest seed and cap one too large.
                        std::uint64_t seed = 0;
                        const auto [end, error] =
                            std::from_chars(text.data(), text.data() + text.size(), seed);
                        // An empty string returned means the text is accepted. Requiring `end` to
                        // be the end of the text refuses "12x", where reading stops at the x, and
                        // the error code refuses 18446744073709551616, which is one too large for
                        // 64 bits.
                        return !text.empty() && text.front() != '-' && error == std::errc() &&
                                       end == text.data() + text.size()
                                   ? std::string()
                                   : "the seed must be a whole number from 0 to 18446744073709551615";
                    },
                    "UINT")));
    playing(command.add_option("--player", options.player, "random, greedy (default) or lookahead")
                ->check(CLI::IsMember({"random", "greedy", "lookahead"})));
    playing(command
                .add_option("--think", options.think,
                            "Simulated seconds the player waits before each move (default 1.5)")
                ->check(CLI::Range(0.0, 3600.0)));
    playing(
        command
            .add_option("--threads", options.threads, "Threads to play on; 0 (default) the machine's cores")
            ->check(CLI::Range(0u, 4096u)));
    playing(command.add_option("--shard", options.shard,
                               "Play part I of N (1-based): the games i with i mod N = I - 1"));
    command.add_option("--json", options.jsonFile, "Write the figures and every game's record as JSON");
    command.add_option("--csv", options.csvFile, "Write one line of figures per level as CSV");
    // Runs once the command's options are parsed, when `merge` is known and can choose the
    // message. It captures `options` alone, since the locals of this function are gone by then.
    command.callback([&options]() {
        if (options.inputs.empty()) {
            throw CLI::ValidationError("simulate", options.merge ? "name the simulation files to merge"
                                                                 : "name at least one level");
        }
        if (!options.shard.empty()) {
            try {
                (void)Sim::ParseShard(options.shard);
            } catch (const std::invalid_argument& error) {
                throw CLI::ValidationError("--shard", error.what());
            }
        }
    });
    return command;
}

// Reads every level before playing any, so that the games of all readable levels share one pool of
// threads and one progress count.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    if (options.merge) {
        return RunMerge(options, out, err);
    }
    Sim::SimulationRun run;
    // The settings are kept in the run as well as used for playing, so the written files can be
    // made from the run alone.
    run.settings.plan.player = options.player;
    run.settings.plan.seed = options.seed;
    run.settings.plan.thinkSeconds = options.think;
    run.settings.gamesPerLevel = options.games;
    if (!options.shard.empty()) {
        run.settings.shard = Sim::ParseShard(options.shard);
    }
    bool allPlayed = true;
    std::vector<Sim::SimulatedLevel> levels;
    for (const std::string& name : options.inputs) {
        auto read = Sim::ReadSimulatedLevel(name);
        if (auto* level = std::get_if<Sim::SimulatedLevel>(&read)) {
            levels.push_back(std::move(*level));
            continue;
        }
        auto& unreadable = std::get<Sim::UnreadableLevel>(read);
        for (const std::string& message : unreadable.messages) {
            err << name << ": " << message << '\n';
        }
        // Moved only after its messages were printed. The level stays in the run as failed, so the
        // table and files are given it too.
        run.failed.push_back(std::move(unreadable));
        allPlayed = false;
    }

    const unsigned threads = options.threads == 0 ? Sim::MachineThreads() : options.threads;
    Sim::ProgressDisplay display(err, errIsTerminal, WallSeconds);
    // One entry comes back per level in the order of `levels`, so games[i] belongs to levels[i]
    // below. Unreadable levels were left out of both.
    const auto games = Sim::PlayLevelGames(
        levels, run.settings.plan, options.games, run.settings.shard.value_or(Sim::Shard{}), threads,
        [&display](std::size_t done, std::size_t total) { display.Update(done, total); });
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // One failed game keeps the whole level out of the figures, even if its other games were
        // played: figures over fewer games than asked for would pass for complete ones.
        if (!games[i].errors.empty()) {
            for (const std::string& error : games[i].errors) {
                err << levels[i].name << ": " << error << '\n';
            }
            run.failed.push_back({levels[i].name, games[i].errors});
            allPlayed = false;
            continue;
        }
        // The level's text is dropped only now that its games are over, so the run does not carry
        // it into the output.
        levels[i].text.clear();
        run.levels.push_back({std::move(levels[i]), games[i].records});
    }
    Sim::PrintSimulationTable(run, out);
    // The write stands first in the condition so that the files are written even when a level
    // failed; the other way round, && would skip it.
    return WriteOutputs(run, options, err) && allPlayed ? 0 : 1;
}

} // namespace Lumora::App
