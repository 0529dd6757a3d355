#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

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

private:
    std::unique_ptr<ScenarioSession> session_;
};

} // namespace Lumora::App
