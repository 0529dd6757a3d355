#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Engine {
class Runtime;
}

namespace Lumora::App {

class ScenarioSession;

// The headless scenario protocol: one JSON object per line in, one answer per line out, in order.
// A failed command answers "ok": false with "error" and the runner goes on; once a level has loaded,
// every answer also carries the state, whose events are those since the previous answer.
class ScenarioRunner {
public:
    // A scenario line is a command, not a document, but inline levels and snapshots travel on one
    // line: a generous bound that still stops a runaway input.
    static constexpr std::size_t MaxLineBytes = 8 * 1024 * 1024;

    // With a data directory the stored settings live in a file there; otherwise one in-memory store
    // serves the whole run.
    explicit ScenarioRunner(std::string dataDirectory = {});
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // One line in, one answer out (no trailing newline).
    std::string HandleLine(std::string_view line);
    nlohmann::json Handle(const nlohmann::json& command);

    // Reads lines until the end of `in`, writing one answer line each; returns the process status.
    // A line over MaxLineBytes gets one error answer and ends the reading, with status 1.
    int Run(std::istream& in, std::ostream& out);

    // Told of every line HandleLine answers: the line, its command (null when the line is not JSON) and
    // the answer, before it is written. The recorder of replays listens here.
    using AnswerObserver = std::function<void(std::string_view line, const nlohmann::json* command,
                                              const nlohmann::json& answer)>;
    void SetAnswerObserver(AnswerObserver observer) { observer_ = std::move(observer); }

    // The board's hash while a game scene holds a board; none before a level loads or after the
    // hand-back.
    std::optional<std::uint64_t> BoardHash() const;
    // Every stored integer as it stands, without seeding the defaults a first start would.
    std::vector<std::pair<std::string, std::int32_t>> StoredSettings() const;
    // The run of the level loaded last, for a front end that draws it between commands; null before a
    // level has loaded.
    Engine::Runtime* GameRun() const;

    // Off unless a tool asks: the games loaded from then on jump over the frames in which nothing is
    // due (Game::Scenes::BoardRunSetup::fastForward); the answers stay the same.
    void SetFastForward(bool on);

private:
    std::unique_ptr<ScenarioSession> session_;
    AnswerObserver observer_;
};

} // namespace Lumora::App
