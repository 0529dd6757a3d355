#pragma once

#include "game/invokers/host_channel.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Lumora::App {

// The host application of a scenario's "load" with "host": it answers each host method from the
// object the line gives. A key holds the answer, an array of successive answers (the last one
// repeats once they run out), or {"throw": "text"}; a missing key or an answer of the wrong type
// fails as a Java exception would. "getLevelFileContents" answers the loaded level's text when the
// object lacks that key. Every call is reported with its arguments and its result or error.
class InProcessHost {
public:
    using Report = std::function<void(nlohmann::json)>;

    // Throws CommandError naming the key whose answer is none of the forms above.
    InProcessHost(const nlohmann::json& answers, std::string levelText, Report report);

    Game::Invokers::HostAnswer Call(std::string_view method,
                                    std::span<const Game::Invokers::HostArgument> arguments,
                                    Game::Invokers::HostResultType result);

    // A channel to this host for one bridge; the host must outlive it. Successive answers go on
    // across channels, as one host application goes on across games.
    std::unique_ptr<Game::Invokers::HostChannel> OpenChannel();

    // What a snapshot keeps of this host: the answers and how far each method's successive answers have
    // gone, {"answers": {...}, "calls": {"method": n, ...}}.
    nlohmann::json Record() const;
    // A host from a snapshot's record, answering on from where that host was. Throws CommandError naming
    // what is wrong with the record.
    static std::unique_ptr<InProcessHost> FromRecord(const nlohmann::json& record, std::string levelText,
                                                     Report report);
    // Puts the successive answers back where the record has them, after a restored bridge's
    // construction has asked its questions again.
    void RewindTo(const nlohmann::json& record);

private:
    // The answer of this call, or the text of the exception the host throws.
    Game::Invokers::HostAnswer Answer(const std::string& method, Game::Invokers::HostResultType result);

    nlohmann::json answers_;
    std::string levelText_;
    Report report_;
    std::unordered_map<std::string, std::size_t> callsSoFar_;
};

} // namespace Lumora::App
