/*
 * Drives the JNI channel against Java hosts running in a real VM. One table of host methods is run
 * twice, against a host that records and answers and against one that throws, so both outcomes are
 * checked for the same signatures. The recording host's log is shared by the whole process, so the
 * fixture installs a fresh host and empties the log before its tests. Further tests cover host
 * replacement, foreign threads, unreachable hosts, and the name and signature rules that need no
 * host call.
 */
#include "platform/jni/jni_host_channel.h"
#include "platform/jni/test_vm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace Lumora::Platform::Jni {
namespace {

using Game::Invokers::HostAnswer;
using Game::Invokers::HostArgument;
using Game::Invokers::HostResultType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::TakeRecordedCalls;
using Testing::TestVm;

// A null String answer, apart from an empty one.
struct NullString {};
using Expected = std::variant<std::monostate, std::int32_t, bool, std::string, NullString>;

// One row of the table: what is passed to the channel, and what must come back from it and appear
// in the host's log.
struct HostCall {
    const char* method;
    std::vector<HostArgument> arguments;
    // The result type is part of the Java signature, so a wrong one makes the method lookup fail
    // rather than convert the value.
    HostResultType result;
    // How the recording host logs the call: its argument types tell whether the boxing was right.
    const char* seen;
    // Void methods leave this as monostate, for which just the success and the empty error are
    // checked.
    Expected answer;
};

// Every host method the game calls, with its argument and result types; the recording host answers
// each with a value of its own, so an answer read from the wrong method or as the wrong type shows.
const std::vector<HostCall> EveryHostMethod = {
    {"getLevel", {}, HostResultType::Int, "getLevel()", 7},
    {"getSoftCurrency", {}, HostResultType::Int, "getSoftCurrency()", 1500},
    {"getHardCurrency", {}, HostResultType::Int, "getHardCurrency()", 45},
    {"getOutOfMovesPrice", {}, HostResultType::Int, "getOutOfMovesPrice()", 900},
    {"getOutOfMovesCurrency", {}, HostResultType::String, "getOutOfMovesCurrency()", std::string("premium")},
    {"getLanguage", {}, HostResultType::String, "getLanguage()", std::string("de")},
    // A letter outside ASCII and one outside the 16-bit plane: Java's UTF-16 comes back as UTF-8.
    {"getLocalizedEventName",
     {},
     HostResultType::String,
     "getLocalizedEventName()",
     std::string("F\xC3\xAAte \xF0\x9F\x8E\x89")},
    {"getShovelPowerUpCount", {}, HostResultType::Int, "getShovelPowerUpCount()", 3},
    {"getRakePowerUpCount", {}, HostResultType::Int, "getRakePowerUpCount()", 2},
    {"getGlovesPowerUpCount", {}, HostResultType::Int, "getGlovesPowerUpCount()", 1},
    {"getLevelFileContents", {}, HostResultType::String, "getLevelFileContents()", NullString{}},
    {"canUseQAMenu", {}, HostResultType::Boolean, "canUseQAMenu()", true},
    {"spendSoftCurrency", {40}, HostResultType::Int, "spendSoftCurrency(int 40)", 1460},
    {"spendHardCurrency", {25}, HostResultType::Int, "spendHardCurrency(int 25)", -1},
    {"consumeLife", {12.5f}, HostResultType::Boolean, "consumeLife(float 12.5)", true},
    {"consumeSelectedBoosters", {}, HostResultType::Boolean, "consumeSelectedBoosters()", false},
    {"isFireworkBoosterSelected", {}, HostResultType::Boolean, "isFireworkBoosterSelected()", true},
    {"isBombBoosterSelected", {}, HostResultType::Boolean, "isBombBoosterSelected()", false},
    {"isCrystalBallBoosterSelected", {}, HostResultType::Boolean, "isCrystalBallBoosterSelected()", true},
    {"consumeShovelPowerUp", {}, HostResultType::Boolean, "consumeShovelPowerUp()", true},
    {"consumeRakePowerUp", {}, HostResultType::Boolean, "consumeRakePowerUp()", false},
    {"consumeGlovesPowerUp", {}, HostResultType::Boolean, "consumeGlovesPowerUp()", true},
    {"getShovelCost", {}, HostResultType::Int, "getShovelCost()", 11},
    {"getRakeCost", {}, HostResultType::Int, "getRakeCost()", 12},
    {"getGlovesCost", {}, HostResultType::Int, "getGlovesCost()", 13},
    {"getShovelSaleQty", {}, HostResultType::Int, "getShovelSaleQty()", 21},
    {"getRakeSaleQty", {}, HostResultType::Int, "getRakeSaleQty()", 22},
    {"getGlovesSaleQty", {}, HostResultType::Int, "getGlovesSaleQty()", 23},
    {"addShovels", {5}, HostResultType::Boolean, "addShovels(int 5)", true},
    {"addRakes", {6}, HostResultType::Boolean, "addRakes(int 6)", false},
    {"addGloves", {7}, HostResultType::Boolean, "addGloves(int 7)", true},
    {"showConfirmations", {}, HostResultType::Boolean, "showConfirmations()", false},
    {"getPowerUpName", {0}, HostResultType::String, "getPowerUpName(int 0)", std::string("Shovel")},
    {"getPowerUpName", {4}, HostResultType::String, "getPowerUpName(int 4)", NullString{}},
    {"getPowerUpDescription",
     {2},
     HostResultType::String,
     "getPowerUpDescription(int 2)",
     std::string("description 2")},
    {"trackSpentHCForPowerUps", {30, 1}, HostResultType::Void, "trackSpentHCForPowerUps(int 30, int 1)", {}},
    {"trackSpentHCForExtraMoves",
     {20, 5},
     HostResultType::Void,
     "trackSpentHCForExtraMoves(int 20, int 5)",
     {}},
    {"win", {14, 3, 2}, HostResultType::Void, "win(int 14, int 3, int 2)", {}},
    {"loss", {4, 1}, HostResultType::Void, "loss(int 4, int 1)", {}},
    {"backToGame", {}, HostResultType::Void, "backToGame()", {}},
};

// Compares the one answer field that the expected alternative stands for; the other fields are not
// looked at. The trace names the method, since many rows share these lines.
void ExpectAnswer(const HostAnswer& answer, const Expected& expected, const std::string& method) {
    SCOPED_TRACE(method);
    // A failed assertion leaves this helper but not the calling test, so the loop goes on to the
    // remaining methods.
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.error, "");
    if (const auto* integer = std::get_if<std::int32_t>(&expected)) {
        EXPECT_EQ(answer.intValue, *integer);
    } else if (const auto* boolean = std::get_if<bool>(&expected)) {
        EXPECT_EQ(answer.boolValue, *boolean);
    } else if (const auto* text = std::get_if<std::string>(&expected)) {
        EXPECT_EQ(answer.stringValue, std::optional<std::string>(*text));
    } else if (std::holds_alternative<NullString>(expected)) {
        // A null from Java must arrive as nullopt; an empty string here would hide the difference
        // between no answer and an empty one.
        EXPECT_EQ(answer.stringValue, std::nullopt);
    }
}

class JniHostChannelTest : public ::testing::Test {
protected:
    // Level 7 is what the table expects from getLevel. The taken calls are thrown away so that the
    // log starts empty even after an earlier test left entries in it.
    void SetUp() override {
        Testing::ReplaceRecordingHost(7);
        TakeRecordedCalls();
    }
};

TEST_F(JniHostChannelTest, EveryHostMethodIsCalledWithItsArgumentTypesAndAnswersItsValue) {
    JniHostChannel channel(TestVm(), "lumora.test.RecordingHost");
    std::vector<std::string> expectedSeen;
    for (const HostCall& call : EveryHostMethod) {
        ExpectAnswer(channel.Call(call.method, call.arguments, call.result), call.answer, call.method);
        // The log entries are collected in calling order and compared as a whole at the end, so a
        // missing, doubled or reordered call also fails.
        expectedSeen.push_back(call.seen);
    }
    EXPECT_EQ(TakeRecordedCalls(), expectedSeen);
}

TEST_F(JniHostChannelTest, EveryMethodOfAThrowingHostFailsWithTheExceptionText) {
    JniHostChannel channel(TestVm(), "lumora.test.ThrowingHost");
    // The same rows serve here, with their arguments and result types, so the exception path is
    // tried for int, boolean, String and void calls.
    for (const HostCall& call : EveryHostMethod) {
        SCOPED_TRACE(call.method);
        const HostAnswer answer = channel.Call(call.method, call.arguments, call.result);
        EXPECT_FALSE(answer.ok);
        // The text has the form of Java's toString: the exception's class, a colon and its
        // message, which ends with the method's name.
        EXPECT_EQ(answer.error, std::string("java.lang.IllegalStateException: host refuses ") + call.method);
        // A failed call must leave the value fields at their defaults, so a caller that reads one
        // gets 0, false or no string, not a leftover.
        EXPECT_EQ(answer.intValue, 0);
        EXPECT_FALSE(answer.boolValue);
        EXPECT_EQ(answer.stringValue, std::nullopt);
    }
    // The exceptions were all cleared: the VM still serves the next call.
    JniHostChannel working(TestVm(), "lumora.test.RecordingHost");
    EXPECT_TRUE(working.Call("backToGame", {}, HostResultType::Void).ok);
}

TEST_F(JniHostChannelTest, TheHostObjectIsLookedUpAgainForEveryCall) {
    JniHostChannel channel(TestVm(), "lumora.test.RecordingHost");
    EXPECT_EQ(channel.Call("getLevel", {}, HostResultType::Int).intValue, 7);
    // The channel already exists when the host is swapped. Answering 12 rather than 7 shows that
    // it keeps no reference to the earlier host object.
    Testing::ReplaceRecordingHost(12);
    EXPECT_EQ(channel.Call("getLevel", {}, HostResultType::Int).intValue, 12);
}

TEST_F(JniHostChannelTest, AThreadTheVmDoesNotKnowIsAttachedForItsCalls) {
    JniHostChannel channel(TestVm(), "lumora.test.RecordingHost");
    HostAnswer answer;
    bool attachedAfter = false;
    // The lambda writes to the test's locals by reference, so they may be read only after the
    // join.
    std::thread caller([&] {
        answer = channel.Call("getHardCurrency", {}, HostResultType::Int);
        void* env = nullptr;
        // GetEnv reports on the calling thread, so the question must be asked inside the lambda.
        // JNI_OK means that the thread is still attached after the call has returned; a detached
        // one would give JNI_EDETACHED.
        attachedAfter = TestVm().GetEnv(&env, JNI_VERSION_1_8) == JNI_OK;
    });
    caller.join();
    EXPECT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.intValue, 45);
    EXPECT_TRUE(attachedAfter);
    // The log is read from the main thread, which shows that the call reached the same host and
    // was made once.
    EXPECT_THAT(TakeRecordedCalls(), ElementsAre("getHardCurrency()"));
}

// One way of failing to reach a host method, with the part of the error that tells it from the
// others.
struct UnreachableHost {
    const char* hostClass;
    const char* method;
    HostResultType result;
    const char* errorPart; // part of the exception's text: its class and what it names
    const char* why;
};

TEST_F(JniHostChannelTest, AHostThatCannotBeReachedFailsTheCallWithTheReason) {
    // The rows fail at different steps: finding the class, reading its instance field, finding the
    // method by name and signature, and running it. A return type counts in the signature, so a
    // getLevel that returns a String is not found as getLevel()I.
    const UnreachableHost cases[] = {
        {"lumora.test.NoSuchHost", "getLevel", HostResultType::Int,
         "java.lang.NoClassDefFoundError: lumora/test/NoSuchHost", "the class is not on the class path"},
        {"lumora.test.BrokenHosts$NullInstance", "getLevel", HostResultType::Int,
         "java.lang.NullPointerException: the static field instance of lumora.test.BrokenHosts$NullInstance "
         "is null",
         "the activity is not there yet"},
        {"lumora.test.BrokenHosts$NoInstance", "getLevel", HostResultType::Int,
         "java.lang.NoSuchFieldException: instance", "the field is not public"},
        {"lumora.test.BrokenHosts$WrongAnswers", "getLevel", HostResultType::Int,
         "java.lang.NoSuchMethodError: Llumora/test/BrokenHosts$WrongAnswers;.getLevel()I",
         "the method answers a String where an int is wanted"},
        {"lumora.test.BrokenHosts$WrongAnswers", "getLevelFileContents", HostResultType::Int,
         "lumora.test.BrokenHosts$UndescribableException",
         "an exception whose toString throws is named by its class"},
        {"lumora.test.RecordingHost", "noSuchMethod", HostResultType::Void,
         "java.lang.NoSuchMethodError: noSuchMethod", "the host lacks the method"},
        {"lumora.test.RecordingHost", "get(Level", HostResultType::Int,
         "java.lang.NoSuchMethodError: \"get(Level\"", "a name that would break the signature is never sent"},
    };
    for (const UnreachableHost& host : cases) {
        SCOPED_TRACE(host.why);
        // Building the channel must succeed even for a class that does not exist; the failure
        // belongs to the call, as an answer and not as a C++ exception.
        JniHostChannel channel(TestVm(), host.hostClass);
        const HostAnswer answer = channel.Call(host.method, {}, host.result);
        EXPECT_FALSE(answer.ok);
        EXPECT_THAT(answer.error, ::testing::HasSubstr(host.errorPart));
    }
    // Two rows use the recording host, and the empty log proves that neither of them ran a method
    // on it.
    EXPECT_THAT(TakeRecordedCalls(), IsEmpty());
}

// The bad names cover the empty name, the slash form used inside the VM, empty parts at the start,
// middle and end, a leading digit, and characters that no Java name has.
TEST(JniHostChannelNames, AHostClassMustBeAFullyQualifiedJavaName) {
    for (const char* bad : {"", "lumora/test/RecordingHost", ".lumora.Host", "lumora..Host", "lumora.Host.",
                            "9lumora.Host", "lumora.Host;", "lumora Host"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsJavaClassName(bad));
        // The constructor applies the same rule, so a malformed name is stopped there and not at
        // the first call.
        EXPECT_THROW(JniHostChannel(TestVm(), bad), std::invalid_argument);
    }
    // A name without a package passes, as do underscores, the dollar sign of nested classes, and
    // digits after the first character of a part.
    for (const char* good :
         {"Host", "lumora.test.RecordingHost", "com.example.City_Activity$Inner", "a1.b2"}) {
        EXPECT_TRUE(IsJavaClassName(good)) << good;
    }
}

TEST(JniHostChannelNames, TheSignatureFollowsTheArgumentsAndTheResult) {
    const std::vector<HostArgument> mixed = {1, 2.5f, 3};
    // Each argument adds one letter in order: 1 gives I, 2.5f gives F and 3 gives I, and the
    // result follows the bracket as V.
    EXPECT_EQ(MethodSignature(mixed, HostResultType::Void), "(IFI)V");
    EXPECT_EQ(MethodSignature({}, HostResultType::Int), "()I");
    // JNI writes boolean as Z, because B already means byte.
    EXPECT_EQ(MethodSignature({}, HostResultType::Boolean), "()Z");
    EXPECT_EQ(MethodSignature({}, HostResultType::String), "()Ljava/lang/String;");
}

} // namespace
} // namespace Lumora::Platform::Jni
