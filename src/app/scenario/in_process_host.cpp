/*
 * Plays the host application for a scenario from a table of prepared answers. The constructor
 * checks the table, channels forward their calls to one shared host, and Call picks the answer,
 * reports the event and returns it. A count of calls per method decides which of several
 * successive answers is next; it is what Record saves and RewindTo puts back. A bad table throws
 * CommandError, while a failing host method is an ordinary HostAnswer that carries an error text.
 */
#include "app/scenario/in_process_host.h"

#include "app/scenario/command_error.h"
#include "app/scenario/command_numbers.h"
#include "engine/json_limits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <variant>

namespace Lumora::App {

using Json = nlohmann::json;
using Game::Invokers::HostAnswer;
using Game::Invokers::HostArgument;
using Game::Invokers::HostResultType;

namespace {

const char* TypeName(HostResultType type) {
    switch (type) {
    case HostResultType::Void:
        return "void";
    case HostResultType::Int:
        return "int";
    case HostResultType::Boolean:
        return "boolean";
    case HostResultType::String:
        return "String";
    }
    return "?";
}

bool IsThrow(const Json& answer) {
    return answer.is_object() && answer.size() == 1 && answer.contains("throw") &&
           answer["throw"].is_string();
}

// null counts as primitive and so is a valid answer; a nested array, or an object other than a
// throw, is not.
bool IsPlainAnswer(const Json& answer) {
    return answer.is_primitive() || IsThrow(answer);
}

HostAnswer Failure(std::string error) {
    HostAnswer answer;
    answer.error = std::move(error);
    return answer;
}

// Holds only a reference, so channels opened one after another continue the same counts.
class InProcessChannel final : public Game::Invokers::HostChannel {
public:
    explicit InProcessChannel(InProcessHost& host) : host_(host) {}
    HostAnswer Call(std::string_view method, std::span<const HostArgument> arguments,
                    HostResultType result) override {
        return host_.Call(method, arguments, result);
    }

private:
    InProcessHost& host_;
};

} // namespace

// The parentheses matter for answers_: with braces nlohmann::json could wrap the table in a
// one-element array.
InProcessHost::InProcessHost(const Json& answers, std::string levelText, Report report)
    : answers_(answers), levelText_(std::move(levelText)), report_(std::move(report)) {
    if (!answers_.is_object()) {
        throw CommandError("\"host\" must be an object of host methods and their answers");
    }
    for (const auto& [method, answer] : answers_.items()) {
        // all_of is true for an empty array, hence the separate test; Answer relies on it when it
        // takes size() - 1.
        const bool fits = answer.is_array()
                              ? !answer.empty() && std::all_of(answer.begin(), answer.end(), IsPlainAnswer)
                              : IsPlainAnswer(answer);
        if (!fits) {
            throw CommandError("the host's answer to " + Engine::QuoteForMessage(method) +
                               " must be a value, a non-empty array of values or {\"throw\": \"text\"}");
        }
    }
}

Json InProcessHost::Record() const {
    Json calls = Json::object();
    // Only methods found in answers_ are ever counted, so RewindTo accepts the keys written here.
    for (const auto& [method, count] : callsSoFar_) {
        calls[method] = count;
    }
    return {{"answers", answers_}, {"calls", std::move(calls)}};
}

std::unique_ptr<InProcessHost> InProcessHost::FromRecord(const Json& record, std::string levelText,
                                                         Report report) {
    if (!record.is_object() || !record.contains("answers") || !record.contains("calls") ||
        record.size() != 2) {
        throw CommandError("the snapshot's \"host\" must be {\"answers\": {...}, \"calls\": {...}}");
    }
    auto host = std::make_unique<InProcessHost>(record["answers"], std::move(levelText), std::move(report));
    // The constructor has checked the answers by now, so the counts can be matched against them.
    host->RewindTo(record);
    return host;
}

void InProcessHost::RewindTo(const Json& record) {
    const Json& calls = record.at("calls");
    if (!calls.is_object()) {
        throw CommandError("the snapshot's \"host.calls\" must be an object of call counts by method");
    }
    // Counts are gathered aside and moved in at the end, so a refused record leaves the old ones
    // in place. A method the record does not mention starts again at its first answer.
    std::unordered_map<std::string, std::size_t> counts;
    for (const auto& [method, count] : calls.items()) {
        if (!answers_.contains(method)) {
            throw CommandError("the snapshot's \"host.calls\" counts " + Engine::QuoteForMessage(method) +
                               ", which the host does not answer");
        }
        counts[method] = static_cast<std::size_t>(ReadUnsigned(count, "\"host.calls\" count", 0, UINT32_MAX));
    }
    callsSoFar_ = std::move(counts);
}

std::unique_ptr<Game::Invokers::HostChannel> InProcessHost::OpenChannel() {
    return std::make_unique<InProcessChannel>(*this);
}

HostAnswer InProcessHost::Answer(const std::string& method, HostResultType result) {
    const auto entry = answers_.find(method);
    if (entry == answers_.end()) {
        // This fallback is not counted. A key in the table takes precedence over it, even if its
        // answer then has the wrong type.
        if (method == "getLevelFileContents" && result == HostResultType::String) {
            HostAnswer answer;
            answer.ok = true;
            answer.stringValue = levelText_;
            return answer;
        }
        return Failure("java.lang.NoSuchMethodException: " + method);
    }
    // The call is counted before the answer is examined, so a throw or a wrong type uses up its
    // turn. For ["a", "b"] the index runs min(0, 1), min(1, 1), min(2, 1), giving a, b, b; a
    // single value ignores the count.
    const std::size_t call = callsSoFar_[method]++;
    const Json& given = entry->is_array() ? (*entry)[std::min(call, entry->size() - 1)] : *entry;
    if (IsThrow(given)) {
        return Failure(given["throw"].get<std::string>());
    }
    HostAnswer answer;
    answer.ok = true;
    const auto wrongType = [&] {
        return Failure("java.lang.ClassCastException: " + method + " answered " +
                       std::string(given.type_name()) + ", not " + TypeName(result));
    };
    switch (result) {
    // The given value is ignored: an entry that does not throw is enough for success.
    case HostResultType::Void:
        break;
    case HostResultType::Int:
        if (!given.is_number_integer()) {
            return wrongType();
        }
        // Each stored kind is compared with the bound it can cross: 2147483648 is unsigned and
        // over the maximum, -2147483649 is signed and under the minimum.
        if (given.is_number_unsigned()
                ? given.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                : given.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()) {
            return wrongType();
        }
        answer.intValue = static_cast<std::int32_t>(given.get<std::int64_t>());
        break;
    case HostResultType::Boolean:
        if (!given.is_boolean()) {
            return wrongType();
        }
        answer.boolValue = given.get<bool>();
        break;
    case HostResultType::String:
        // null is a successful answer without a string, which Call reports as a null result.
        if (given.is_string()) {
            answer.stringValue = given.get<std::string>();
        } else if (!given.is_null()) {
            return wrongType();
        }
        break;
    }
    return answer;
}

HostAnswer InProcessHost::Call(std::string_view method, std::span<const HostArgument> arguments,
                               HostResultType result) {
    const std::string name(method);
    // Answering comes before the test for a report callback, so the counts advance whether or not
    // anyone listens.
    HostAnswer answer = Answer(name, result);
    if (report_) {
        Json args = Json::array();
        for (const HostArgument& argument : arguments) {
            std::visit([&args](auto value) { args.push_back(value); }, argument);
        }
        Json event = {{"kind", "host"}, {"method", name}, {"args", std::move(args)}};
        // The event carries either an error or a result; void calls and null strings show up as a
        // null result.
        if (!answer.ok) {
            event["error"] = answer.error;
        } else if (result == HostResultType::Int) {
            event["result"] = answer.intValue;
        } else if (result == HostResultType::Boolean) {
            event["result"] = answer.boolValue;
        } else if (result == HostResultType::String && answer.stringValue) {
            event["result"] = *answer.stringValue;
        } else {
            event["result"] = nullptr;
        }
        report_(std::move(event));
    }
    return answer;
}

} // namespace Lumora::App
