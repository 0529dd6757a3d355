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
    std::vector<Job> jobs;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (int index = 0; index < gamesPerLevel; ++index) {
            if (shard.Plays(index)) {
                jobs.push_back({level, index});
            }
        }
    }
    // Each job writes its own slot, so the order of the results is the order of the jobs whatever the
    // threads did.
    std::vector<Outcome> outcomes(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;

    const auto work = [&] {
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            Outcome outcome;
            try {
                outcome.record = PlaySimulatedGame(levels[jobs[job].level], plan, jobs[job].index);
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
    const unsigned count =
        std::clamp<unsigned>(threads, 1u, static_cast<unsigned>(std::max<std::size_t>(1, jobs.size())));
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        workers.emplace_back(work);
    }
    std::size_t reported = static_cast<std::size_t>(-1);
    {
        std::unique_lock lock(mutex);
        while (done < jobs.size()) {
            finished.wait_for(lock, std::chrono::milliseconds(250));
            if (progress && done != reported) {
                reported = done;
                const std::size_t now = done;
                lock.unlock();
                progress(now, jobs.size());
                lock.lock();
            }
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (progress && reported != jobs.size()) {
        progress(jobs.size(), jobs.size());
    }

    std::vector<LevelGames> results(levels.size());
    for (std::size_t job = 0; job < jobs.size(); ++job) {
        LevelGames& level = results[jobs[job].level];
        if (outcomes[job].record) {
            level.records.push_back(*outcomes[job].record);
        } else {
            level.errors.push_back("game " + std::to_string(jobs[job].index) + " (seed " +
                                   std::to_string(plan.seed + static_cast<std::uint64_t>(jobs[job].index)) +
                                   "): " + outcomes[job].error);
        }
    }
    return results;
}

} // namespace Lumora::App::Simulation
