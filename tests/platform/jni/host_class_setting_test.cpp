/*
 * Checks how the Java host class name is chosen and refused: a given name comes first, then the
 * environment variable, and a bad name raises an error that tells its source. A guard object sets
 * the variable for one scope and restores it, so the tests do not affect each other.
 */
#include "platform/jni/host_class_setting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace Lumora::Platform::Jni {
namespace {

using ::testing::HasSubstr;

// Sets LUMORA_HOST_CLASS for one test (or clears it) and puts back what was there.
class HostClassVariable {
public:
    explicit HostClassVariable(const char* value) {
        // The Jni:: prefix is needed: inside this class the plain name means the class, not the
        // constant holding the variable's name.
        if (const char* old = std::getenv(Jni::HostClassVariable)) {
            // The text is copied, since the pointer from getenv may not survive the setenv below.
            saved_ = old;
        }
        if (value != nullptr) {
            setenv(Jni::HostClassVariable, value, 1);
        } else {
            unsetenv(Jni::HostClassVariable);
        }
    }
    ~HostClassVariable() {
        if (saved_) {
            setenv(Jni::HostClassVariable, saved_->c_str(), 1);
        } else {
            unsetenv(Jni::HostClassVariable);
        }
    }

private:
    std::optional<std::string> saved_;
};

std::string RefusalOf(std::string_view given) {
    try {
        HostClassSetting(given);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    // This marker makes a wrongly accepted name show up readably in the failed substring check.
    return "(accepted)";
}

TEST(HostClassSettingTest, TheGivenNameWinsOverTheEnvironment) {
    HostClassVariable variable("com.example.FromEnvironment");
    EXPECT_EQ(HostClassSetting("com.example.Given"), "com.example.Given");
    EXPECT_EQ(HostClassSetting(""), "com.example.FromEnvironment");
}

TEST(HostClassSettingTest, AMissingOrMalformedNameIsRefusedSayingWhereItCameFrom) {
    {
        HostClassVariable variable(nullptr);
        EXPECT_THAT(RefusalOf(""), HasSubstr("--host-class NAME or in LUMORA_HOST_CLASS"));
    }
    {
        HostClassVariable variable("");
        EXPECT_THAT(RefusalOf(""), HasSubstr("no host class"));
    }
    {
        HostClassVariable variable("com/example/Host");
        EXPECT_THAT(RefusalOf(""), HasSubstr("\"com/example/Host\" from LUMORA_HOST_CLASS"));
    }
    EXPECT_THAT(RefusalOf("com.example.Host;"), HasSubstr("\"com.example.Host;\" from --host-class"));
}

} // namespace
} // namespace Lumora::Platform::Jni
