#pragma once

#include "game/invokers/host_channel.h"

#include <jni.h>

#include <string>

namespace Lumora::Platform::Jni {

// The host reached over JNI, as an Android host is: every call looks up the host class by its fully
// qualified name ("com.example.CityActivity"), reads its public static field "instance" (the running
// activity object) and calls the named method on it, with the arguments as Java int and float and the
// result as int, boolean, String or nothing. Nothing is cached between calls, so a host that replaces
// its activity object is followed at once.
//
// Any Java exception on the way (no such class, field or method, a null instance, an exception the
// host method throws) is cleared and comes back as a failed answer whose error is the exception's
// text ("java.lang.IllegalStateException: no level"). A null String result is an answer with no
// string value. A calling thread that the VM does not know is attached for the rest of its life.
class JniHostChannel final : public Game::Invokers::HostChannel {
public:
    JniHostChannel(JavaVM& vm, std::string hostClass);

    Game::Invokers::HostAnswer Call(std::string_view method,
                                    std::span<const Game::Invokers::HostArgument> arguments,
                                    Game::Invokers::HostResultType result) override;

    const std::string& hostClass() const { return hostClass_; }

private:
    JavaVM& vm_;
    std::string hostClass_;
};

// The JNI signature of a method with these arguments and this result, "(IF)Ljava/lang/String;".
std::string MethodSignature(std::span<const Game::Invokers::HostArgument> arguments,
                            Game::Invokers::HostResultType result);

// Whether the text is a fully qualified Java class name: identifiers joined by dots.
bool IsJavaClassName(std::string_view name);

} // namespace Lumora::Platform::Jni
