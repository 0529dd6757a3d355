#pragma once

#include <string>
#include <string_view>

namespace Lumora::Platform::Jni {

// The environment variable that names the host class when no name is given.
inline constexpr const char* HostClassVariable = "LUMORA_HOST_CLASS";

// The fully qualified Java class of the host activity: `given` (the --host-class option, or the name a
// host passes) when not empty, else $LUMORA_HOST_CLASS. Throws std::invalid_argument when neither
// names one or the name is not a Java class name.
std::string HostClassSetting(std::string_view given);

} // namespace Lumora::Platform::Jni
