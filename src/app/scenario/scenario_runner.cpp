#include "app/scenario/scenario_runner.h"

#include "app/scenario/scenario_session.h"
#include "engine/json_limits.h"

#include <istream>
#include <ostream>

namespace Lumora::App {

namespace {

// A scenario line is a command, not a document: a generous bound still stops a runaway input.
constexpr std::size_t MaxLineBytes = 8 * 1024 * 1024;
constexpr int MaxLineDepth = 64;

} // namespace

ScenarioRunner::ScenarioRunner(std::string dataDirectory)
    : session_(std::make_unique<ScenarioSession>(dataDirectory)) {}

ScenarioRunner::~ScenarioRunner() = default;

nlohmann::json ScenarioRunner::Handle(const nlohmann::json& command) { return session_->Execute(command); }

std::string ScenarioRunner::HandleLine(std::string_view line) {
    nlohmann::json command;
    try {
        command = Engine::ParseJsonBounded(line, MaxLineBytes, MaxLineDepth);
    } catch (const Engine::JsonInputError& error) {
        return session_->Refuse(std::string("not a JSON command: ") + error.what()).dump();
    }
    return Handle(command).dump();
}

int ScenarioRunner::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        out << HandleLine(line) << '\n';
        out.flush();
    }
    return 0;
}

} // namespace Lumora::App
