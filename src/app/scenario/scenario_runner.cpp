/*
 * Feeds text lines to one ScenarioSession and turns its answers back into text. Run reads a line
 * under the size limit and passes it to HandleLine, which parses it, has the session execute it
 * and shows the observer the outcome before returning the dumped answer. A line that does not
 * parse still goes to the session, through Refuse, so that its answer can carry the state of a
 * loaded game.
 */
#include "app/scenario/scenario_runner.h"

#include "app/bounded_line.h"
#include "app/scenario/scenario_session.h"
#include "engine/json_limits.h"

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

namespace Lumora::App {

namespace {

// Bounds the nesting of a command, which the byte limit alone does not: a few thousand opening
// brackets fit easily in MaxLineBytes.
constexpr int MaxLineDepth = 64;

} // namespace

ScenarioRunner::ScenarioRunner(std::string dataDirectory)
    : session_(std::make_unique<ScenarioSession>(dataDirectory)) {}

void ScenarioRunner::SetFastForward(bool on) {
    session_->SetFastForward(on);
}

ScenarioRunner::~ScenarioRunner() = default;

nlohmann::json ScenarioRunner::Handle(const nlohmann::json& command) {
    return session_->Execute(command);
}

std::string ScenarioRunner::HandleLine(std::string_view line) {
    nlohmann::json command;
    try {
        command = Engine::ParseJsonBounded(line, MaxLineBytes, MaxLineDepth);
    } catch (const Engine::JsonInputError& error) {
        const nlohmann::json answer = session_->Refuse(std::string("not a JSON command: ") + error.what());
        if (observer_) {
            observer_(line, nullptr, answer);
        }
        return answer.dump();
    }
    const nlohmann::json answer = Handle(command);
    if (observer_) {
        // The pointer is to a local, so an observer that wants the command after the call must
        // copy it.
        observer_(line, &command, answer);
    }
    return answer.dump();
}

std::optional<std::uint64_t> ScenarioRunner::BoardHash() const {
    return session_->BoardHash();
}

std::vector<std::pair<std::string, std::int32_t>> ScenarioRunner::StoredSettings() const {
    return session_->StoredSettings();
}

Engine::Runtime* ScenarioRunner::GameRun() const {
    return session_->GameRun();
}

int ScenarioRunner::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (true) {
        const LineRead read = ReadBoundedLine(in, line, MaxLineBytes);
        if (read == LineRead::End) {
            return 0;
        }
        if (read == LineRead::TooLong) {
            // The rest of the line cannot be told from the lines after it: nothing further is trusted.
            out << session_
                       ->Refuse("a line is longer than the " + std::to_string(MaxLineBytes) +
                                " bytes allowed; no further line is read")
                       .dump()
                << '\n';
            out.flush();
            return 1;
        }
        // Blank lines, also those holding just a carriage return, get no answer, so answers can be
        // fewer than lines read.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        out << HandleLine(line) << '\n';
        // Flushed per answer: a front end on a pipe may wait for it before sending the next
        // command.
        out.flush();
    }
}

} // namespace Lumora::App
