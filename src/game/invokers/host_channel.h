#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Lumora::Game::Invokers {

// One argument of a host call; the host sees it boxed as a Java int or float.
using HostArgument = std::variant<std::int32_t, float>;

// What a host method gives back.
enum class HostResultType { Void, Int, Boolean, String };

// The answer of one host call. A failure (the host threw, or could not be reached) is kept apart from
// the value, so that the bridge decides what a failure means: most calls fall back to the type's
// default, a refused purchase must not.
struct HostAnswer {
    bool ok = false;
    std::int32_t intValue = 0;
    bool boolValue = false;
    // Absent when the host answered a null string.
    std::optional<std::string> stringValue;
    // When the call failed: the exception's text, for the bridge's log line.
    std::string error;
};

// The way to the host application: one synchronous call of a named method on the host's activity
// object. Implemented over JNI for an Android host and in-process for the scenario runner.
class HostChannel {
public:
    virtual ~HostChannel() = default;
    virtual HostAnswer Call(std::string_view method, std::span<const HostArgument> arguments,
                            HostResultType result) = 0;
};

} // namespace Lumora::Game::Invokers
