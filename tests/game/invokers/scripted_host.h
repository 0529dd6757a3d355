/*
 * Lets tests play the host without a real one. A test fills the answers table, hands out channels,
 * and later reads the recorded calls. Each channel refers back to the one ScriptedHost, so all
 * channels share its table, call list and open count, and the host must outlive them.
 */
#pragma once

// A stand-in for the host application behind the host channel: answers by method name from a table,
// fails for a method it lacks (as a Java host throws), and keeps every call it saw.

#include "game/invokers/host_channel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Testing {

using Game::Invokers::HostAnswer;
using Game::Invokers::HostArgument;
using Game::Invokers::HostResultType;

// Owns copies of the name and arguments, since the channel receives only views that need not
// outlast the call.
struct HostCall {
    std::string method;
    std::vector<HostArgument> arguments;
    HostResultType result;
};

inline HostAnswer IntAnswer(int value) {
    HostAnswer answer;
    answer.ok = true;
    answer.intValue = value;
    return answer;
}
inline HostAnswer BoolAnswer(bool value) {
    HostAnswer answer;
    answer.ok = true;
    answer.boolValue = value;
    return answer;
}
// An empty optional gives a successful answer without a string, which differs from a failed call.
inline HostAnswer StringAnswer(std::optional<std::string> value) {
    HostAnswer answer;
    answer.ok = true;
    answer.stringValue = std::move(value);
    return answer;
}
inline HostAnswer VoidAnswer() {
    HostAnswer answer;
    answer.ok = true;
    return answer;
}

class ScriptedHost {
public:
    // Looked up anew at each call, so a test can change an answer between two calls.
    std::map<std::string, HostAnswer> answers;
    std::vector<HostCall> calls;
    // Goes up when a channel is constructed and down when it is destroyed, so zero means that none
    // is left.
    int channelsOpen = 0;

    std::unique_ptr<Game::Invokers::HostChannel> Channel() {
        return std::make_unique<ScriptedChannel>(*this);
    }

    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const HostCall& call : calls) {
            names.push_back(call.method);
        }
        return names;
    }

private:
    class ScriptedChannel final : public Game::Invokers::HostChannel {
    public:
        explicit ScriptedChannel(ScriptedHost& host) : host_(host) { ++host_.channelsOpen; }
        ~ScriptedChannel() override { --host_.channelsOpen; }
        HostAnswer Call(std::string_view method, std::span<const HostArgument> arguments,
                        HostResultType result) override {
            // Recorded before the lookup, so a call that fails is in the list too. The requested
            // result type is kept but not checked against the answer.
            host_.calls.push_back({std::string(method), {arguments.begin(), arguments.end()}, result});
            const auto it = host_.answers.find(std::string(method));
            if (it == host_.answers.end()) {
                // Only the error is set; ok keeps its default, unlike in the helpers above, which
                // set it to true.
                HostAnswer failed;
                failed.error = "java.lang.NoSuchMethodException: " + std::string(method);
                return failed;
            }
            return it->second;
        }

    private:
        ScriptedHost& host_;
    };
};

} // namespace Lumora::Testing
