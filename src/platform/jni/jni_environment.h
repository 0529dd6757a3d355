#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace Lumora::Platform::Jni {

// The calling thread's JNI environment, attaching the thread to the VM when the VM does not know it
// yet; such a thread stays attached until it ends, when it is detached. Throws std::runtime_error when
// the VM refuses the thread.
JNIEnv& AttachedEnvironment(JavaVM& vm);

// Takes the pending Java exception off the thread and gives its text: the throwable's toString()
// ("java.lang.IllegalStateException: no level"), or its class name when toString() throws too. Empty
// when no exception was pending.
std::string TakePendingException(JNIEnv& env);

// A Java string as UTF-8 (lone surrogates become U+FFFD); none for a null reference.
std::optional<std::string> ToUtf8(JNIEnv& env, jstring text);

// A new local Java string of the UTF-8 text (invalid bytes become U+FFFD); null with an exception
// pending when the VM is out of memory.
jstring ToJavaString(JNIEnv& env, std::string_view text);

// Pushes a local reference frame and pops it when left, so that the references made inside it go.
class LocalFrame {
public:
    LocalFrame(JNIEnv& env, jint capacity);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

    // False when the VM could not give the frame (an OutOfMemoryError is then pending).
    bool pushed() const { return pushed_; }

private:
    JNIEnv& env_;
    bool pushed_;
};

} // namespace Lumora::Platform::Jni
