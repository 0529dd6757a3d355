/*
 * Settles the host class name, taking the caller's argument first and the environment second, and
 * checks its form before it is returned. The source is carried along so that a rejected name is
 * reported with the place it came from.
 */
#include "platform/jni/host_class_setting.h"

#include "platform/jni/jni_host_channel.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace Lumora::Platform::Jni {

std::string HostClassSetting(std::string_view given) {
    std::string name(given);
    const char* source = "--host-class";
    if (name.empty()) {
        const char* fromEnvironment = std::getenv(HostClassVariable);
        // A variable set to an empty text counts as not set.
        if (fromEnvironment == nullptr || *fromEnvironment == '\0') {
            throw std::invalid_argument(fmt::format(
                "no host class: give its fully qualified Java name with --host-class NAME or in {}",
                HostClassVariable));
        }
        name = fromEnvironment;
        source = HostClassVariable;
    }
    if (!IsJavaClassName(name)) {
        // The quoted name is cut to 200 bytes, which bounds the message.
        throw std::invalid_argument(
            fmt::format("the host class \"{}\" from {} is not a fully qualified Java class "
                        "name (like com.example.CityActivity)",
                        name.substr(0, 200), source));
    }
    return name;
}

} // namespace Lumora::Platform::Jni
