/*
 * Plays the games of several levels on a pool of threads and gathers the results per level. Games
 * are numbered as jobs, and workers draw the next number from an atomic counter until none is
 * left. Meanwhile the calling thread waits on a condition variable and passes the count of
 * finished games to the progress callback. Results are sorted into levels only after all workers
 * are joined.
 */
#include "app/simulation/game_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace Lumora::App::Simulation {

namespace {

struct Job {
    std::size_t level = 0;
    int index = 0;
};

// A game that threw has no record, and `error` says why.
struct Outcome {
    std::optional<GameRecord> record;
    std::string error;
};

} // namespace

unsigned MachineThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<LevelGames> PlayLevelGames(const std::vector<SimulatedLevel>& levels, const GamePlan& plan,
                                       int gamesPerLevel, const Shard& shard, unsigned threads,
                                       const ProgressReport& progress) {
    // The shard's games of a level are I - 1, I - 1 + N, ...; job j is game j mod that count of level
    // j / that count, so no list of jobs is built.
    const auto first = static_cast<std::size_t>(shard.index - 1);
    const auto step = static_cast<std::size_t>(shard.count);
    const auto games = static_cast<std::size_t>(std::max(0, gamesPerLevel));
    // Rounded up, and 0 when the shard starts past the last game, where the unsigned subtraction
    // would wrap. For 10 games and shard 2/4, first is 1 and step 4: (9 + 3) / 4 = 3 games, namely
    // 1, 5 and 9.
    const std::size_t perLevel = games > first ? (games - first + step - 1) / step : 0;
    const std::size_t total = perLevel * levels.size();
    const auto jobAt = [&](std::size_t job) {
        // With 3 games per level, job 4 is level 1, game 1 + 1 * 4 = 5. The division needs
        // perLevel above 0, which holds for any job below `total`.
        return Job{job / perLevel, static_cast<int>(first + job % perLevel * step)};
    };
    // Each job writes its own slot, so the order of the results is the order of the jobs whatever the
    // threads did.
    std::vector<Outcome> outcomes(total);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;

    const auto work = [&] {
        for (std::size_t job = next++; job < total; job = next++) {
            const Job game = jobAt(job);
            Outcome outcome;
            try {
                // An exception leaving a thread would end the process, so it is kept as this
                // game's outcome and the worker goes on.
                outcome.record = PlaySimulatedGame(levels[game.level], plan, game.index);
            } catch (const std::exception& error) {
                outcome.error = error.what();
            }
            outcomes[job] = std::move(outcome);
            {
                const std::lock_guard lock(mutex);
                ++done;
            }
            finished.notify_one();
        }
    };
    // No more threads than jobs and at most 4096, but at least one; without jobs that one returns
    // at once.
    const unsigned count =
        std::clamp<unsigned>(threads, 1u, static_cast<unsigned>(std::clamp<std::size_t>(total, 1, 4096)));
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        workers.emplace_back(work);
    }
    // A value `done` does not take, so that even a count of 0 is reported once.
    std::size_t reported = static_cast<std::size_t>(-1);
    {
        std::unique_lock lock(mutex);
        while (done < total) {
            finished.wait_for(lock, std::chrono::milliseconds(250));
            if (progress && done != reported) {
                reported = done;
                const std::size_t now = done;
                // Released during the callback, so that slow output does not hold up workers that
                // want to count a game.
                lock.unlock();
                progress(now, total);
                lock.lock();
            }
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Skipped when the loop already reported the full count; without jobs the loop never ran and
    // this is the one report.
    if (progress && reported != total) {
        progress(total, total);
    }

    std::vector<LevelGames> results(levels.size());
    for (std::size_t job = 0; job < total; ++job) {
        const Job game = jobAt(job);
        LevelGames& level = results[game.level];
        if (outcomes[job].record) {
            level.records.push_back(*outcomes[job].record);
        } else {
            level.errors.push_back("game " + std::to_string(game.index) + " (seed " +
                                   std::to_string(plan.seed + static_cast<std::uint64_t>(game.index)) +
                                   "): " + outcomes[job].error);
        }
    }
    return results;
}

} // namespace Lumora::App::Simulation
