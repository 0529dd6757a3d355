/*
 * Starts one Java VM for the test program and gives the tests access to it and to the recording
 * host. A global test environment creates the VM before the first test runs; the accessors depend
 * on that and throw if it has not happened. The host helpers go through the creating thread's
 * environment, so they belong on that thread.
 */
#include "platform/jni/test_vm.h"

#include "platform/jni/jni_environment.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Lumora::Testing {

namespace {

JavaVM* vm = nullptr;
// A JNIEnv is valid only on its own thread, here the one that created the VM.
JNIEnv* mainEnv = nullptr;

// Most JNI calls must not be made while an exception is pending, so the helpers below call this
// after each step that can throw.
void ThrowIfPending(JNIEnv& env, const char* what) {
    if (env.ExceptionCheck()) {
        throw std::runtime_error(std::string(what) + ": " + Platform::Jni::TakePendingException(env));
    }
}

class VmEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // The options point into this string, so it must live until the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + LUMORA_TEST_HOSTS_JAR;
        // -Xcheck:jni turns a missed exception check or a wrong argument into a report of the VM.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = static_cast<jint>(std::size(options));
        arguments.options = options;
        // An option the VM does not know then fails the creation instead of being skipped
        // silently.
        arguments.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        const jint status = JNI_CreateJavaVM(&vm, &env, &arguments);
        ASSERT_EQ(status, JNI_OK) << "the Java VM could not be created";
        mainEnv = static_cast<JNIEnv*>(env);
    }
    // The VM is left to the process's end: DestroyJavaVM waits for every non-daemon thread and a
    // second VM could never be created anyway.
};

// Registration happens during static initialization, before main; GoogleTest takes ownership of
// the environment.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

} // namespace

JavaVM& TestVm() {
    if (vm == nullptr) {
        throw std::logic_error("the test VM was not created");
    }
    return *vm;
}

JNIEnv& TestEnv() {
    // Called for its check: it throws before a null environment could be dereferenced.
    TestVm();
    return *mainEnv;
}

std::vector<std::string> TakeRecordedCalls() {
    JNIEnv& env = TestEnv();
    Platform::Jni::LocalFrame frame(env, 16);
    jclass host = env.FindClass("lumora/test/RecordingHost");
    ThrowIfPending(env, "lumora.test.RecordingHost");
    jmethodID take = env.GetStaticMethodID(host, "takeCalls", "()[Ljava/lang/String;");
    ThrowIfPending(env, "RecordingHost.takeCalls");
    auto calls = static_cast<jobjectArray>(env.CallStaticObjectMethod(host, take));
    ThrowIfPending(env, "RecordingHost.takeCalls()");
    std::vector<std::string> taken;
    const jsize count = env.GetArrayLength(calls);
    for (jsize i = 0; i < count; ++i) {
        auto call = static_cast<jstring>(env.GetObjectArrayElement(calls, i));
        ThrowIfPending(env, "a recorded call");
        taken.push_back(Platform::Jni::ToUtf8(env, call).value_or("<null>"));
        // Each reference is dropped at once, so a long log does not outgrow the 16 places asked
        // for in the frame.
        env.DeleteLocalRef(call);
    }
    return taken;
}

void ReplaceRecordingHost(int level) {
    JNIEnv& env = TestEnv();
    Platform::Jni::LocalFrame frame(env, 16);
    jclass host = env.FindClass("lumora/test/RecordingHost");
    ThrowIfPending(env, "lumora.test.RecordingHost");
    // JNI looks up a constructor under the name <init> with a void result.
    jmethodID construct = env.GetMethodID(host, "<init>", "(I)V");
    ThrowIfPending(env, "RecordingHost(int)");
    jobject replacement = env.NewObject(host, construct, static_cast<jint>(level));
    ThrowIfPending(env, "new RecordingHost");
    // The lookup needs the field's declared type, which is Object here and not the host's class.
    jfieldID instance = env.GetStaticFieldID(host, "instance", "Ljava/lang/Object;");
    ThrowIfPending(env, "RecordingHost.instance");
    env.SetStaticObjectField(host, instance, replacement);
}

} // namespace Lumora::Testing
