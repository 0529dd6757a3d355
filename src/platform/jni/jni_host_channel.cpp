/*
 * Calls a named method on the Java host object and turns the outcome, Java exceptions included,
 * into a HostAnswer. Call gets the thread's environment and opens a local reference frame,
 * HostInstance then finds the object through its class, and CallOn looks up the method, passes the
 * arguments and reads the result. A pending exception is taken off the thread before the next
 * step, since JNI allows few calls while one is pending. MethodSignature and CallOn have to agree
 * on how each argument and result type maps to Java.
 */
#include "platform/jni/jni_host_channel.h"

#include "platform/jni/jni_environment.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace Lumora::Platform::Jni {

using Game::Invokers::HostAnswer;
using Game::Invokers::HostArgument;
using Game::Invokers::HostResultType;

namespace {

// Enough local references for one call: the class, the field, the instance, its class, a result.
constexpr jint CallFrameCapacity = 16;

// Only ASCII letters count, so a Java name with other letters, though legal in Java, is refused.
bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool IsIdentifierPart(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// FindClass wants slashes: com.example.CityActivity becomes com/example/CityActivity. A nested
// class keeps its dollar sign.
std::string BinaryName(std::string_view className) {
    std::string name(className);
    for (char& c : name) {
        if (c == '.') {
            c = '/';
        }
    }
    return name;
}

HostAnswer Failed(std::string error) {
    HostAnswer answer;
    answer.error = std::move(error);
    return answer;
}

// The host activity object: the value of the class's public static field "instance", whatever type
// the field is declared with, found by reflection (Class.getField also finds an inherited one).
jobject HostInstance(JNIEnv& env, const std::string& hostClass, std::string& error) {
    jclass host = env.FindClass(BinaryName(hostClass).c_str());
    if (env.ExceptionCheck()) {
        error = TakePendingException(env);
        return nullptr;
    }
    // The class of a class object is java.lang.Class, which declares getField.
    jclass classClass = env.GetObjectClass(host);
    jmethodID getField =
        env.GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    if (env.ExceptionCheck()) {
        error = TakePendingException(env);
        return nullptr;
    }
    jstring fieldName = env.NewStringUTF("instance");
    if (env.ExceptionCheck()) {
        error = TakePendingException(env);
        return nullptr;
    }
    // GetStaticFieldID would need the field's declared type, while getField needs just the name.
    // It sees public fields only; for others it throws NoSuchFieldException.
    jobject field = env.CallObjectMethod(host, getField, fieldName);
    if (env.ExceptionCheck()) {
        error = TakePendingException(env);
        return nullptr;
    }
    jfieldID fieldId = env.FromReflectedField(field);
    if (env.ExceptionCheck()) {
        error = TakePendingException(env);
        return nullptr;
    }
    jobject instance = env.GetStaticObjectField(host, fieldId);
    if (env.ExceptionCheck()) {
        error = TakePendingException(env);
        return nullptr;
    }
    // Reading a null field raises no Java exception, so the error is written here in the same
    // form. Each null return of this function thus comes with its error set.
    if (instance == nullptr) {
        error =
            fmt::format("java.lang.NullPointerException: the static field instance of {} is null", hostClass);
    }
    return instance;
}

HostAnswer CallOn(JNIEnv& env, jobject instance, std::string_view method,
                  std::span<const HostArgument> arguments, HostResultType result) {
    jclass instanceClass = env.GetObjectClass(instance);
    const std::string name(method);
    const std::string signature = MethodSignature(arguments, result);
    // The match is on the exact signature: a Java method that takes long where an int is sent, or
    // returns Integer for int, is not found.
    jmethodID id = env.GetMethodID(instanceClass, name.c_str(), signature.c_str());
    if (env.ExceptionCheck()) {
        return Failed(TakePendingException(env));
    }
    std::vector<jvalue> values(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const auto* integer = std::get_if<std::int32_t>(&arguments[i])) {
            values[i].i = *integer;
        } else {
            values[i].f = std::get<float>(arguments[i]);
        }
    }
    const jvalue* args = values.empty() ? nullptr : values.data();
    HostAnswer answer;
    switch (result) {
    case HostResultType::Void:
        env.CallVoidMethodA(instance, id, args);
        break;
    case HostResultType::Int:
        answer.intValue = env.CallIntMethodA(instance, id, args);
        break;
    case HostResultType::Boolean:
        answer.boolValue = env.CallBooleanMethodA(instance, id, args) == JNI_TRUE;
        break;
    case HostResultType::String: {
        auto text = static_cast<jstring>(env.CallObjectMethodA(instance, id, args));
        // ToUtf8 makes JNI calls of its own, so it must not run with an exception pending; the
        // check after the switch reports that exception. A null text leaves no string value but
        // still counts as ok.
        if (!env.ExceptionCheck()) {
            answer.stringValue = ToUtf8(env, text);
        }
        break;
    }
    }
    // After a throw the value read above means nothing, so a new failed answer replaces it.
    if (env.ExceptionCheck()) {
        return Failed(TakePendingException(env));
    }
    answer.ok = true;
    return answer;
}

} // namespace

JniHostChannel::JniHostChannel(JavaVM& vm, std::string hostClass)
    : vm_(vm), hostClass_(std::move(hostClass)) {
    // Tests the member, as the parameter has been moved from. Refusing a bad name here lets Call
    // use hostClass_ without checking it again.
    if (!IsJavaClassName(hostClass_)) {
        throw std::invalid_argument(fmt::format(
            "the host class \"{}\" is not a fully qualified Java class name (like com.example.Host)",
            hostClass_.substr(0, 200)));
    }
}

HostAnswer JniHostChannel::Call(std::string_view method, std::span<const HostArgument> arguments,
                                HostResultType result) {
    // The class name check without dots leaves a single identifier: getLevel passes, while an
    // empty name, a.b and <init> are refused before any JNI call.
    if (!IsJavaClassName(method) || method.find('.') != std::string_view::npos) {
        return Failed(fmt::format("java.lang.NoSuchMethodError: \"{}\" is not a Java method name", method));
    }
    JNIEnv* env = nullptr;
    try {
        env = &AttachedEnvironment(vm_);
    } catch (const std::runtime_error& error) {
        return Failed(error.what());
    }
    // Whatever the caller left pending is not this call's failure, and JNI forbids calling on with it.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    // The frame outlives CallOn and is popped on each return below. The answer holds C++ values,
    // so no local reference leaves with it.
    LocalFrame frame(*env, CallFrameCapacity);
    if (!frame.pushed()) {
        return Failed(TakePendingException(*env));
    }
    std::string error;
    jobject instance = HostInstance(*env, hostClass_, error);
    if (instance == nullptr) {
        return Failed(std::move(error));
    }
    return CallOn(*env, instance, method, arguments, result);
}

// An int and a float with a Boolean result give "(IF)Z"; JNI writes boolean as Z because B is
// byte.
std::string MethodSignature(std::span<const HostArgument> arguments, HostResultType result) {
    std::string signature = "(";
    for (const HostArgument& argument : arguments) {
        signature += std::holds_alternative<std::int32_t>(argument) ? 'I' : 'F';
    }
    signature += ')';
    switch (result) {
    case HostResultType::Void:
        signature += 'V';
        break;
    case HostResultType::Int:
        signature += 'I';
        break;
    case HostResultType::Boolean:
        signature += 'Z';
        break;
    case HostResultType::String:
        signature += "Ljava/lang/String;";
        break;
    }
    return signature;
}

bool IsJavaClassName(std::string_view name) {
    // True at the beginning and after each dot, where an identifier must start. So ".a" and "a..b"
    // fail at a dot, "a.1b" fails at the digit, and "a." fails at the end. A name without dots
    // passes.
    bool atStart = true;
    for (const char c : name) {
        if (c == '.') {
            if (atStart) {
                return false;
            }
            atStart = true;
        } else if (atStart ? IsIdentifierStart(c) : IsIdentifierPart(c)) {
            atStart = false;
        } else {
            return false;
        }
    }
    return !name.empty() && !atStart;
}

} // namespace Lumora::Platform::Jni
