/*
 * Gives a thread its JNI environment and carries strings and exceptions from Java to C++ and
 * strings back. A thread attached here is noted in a thread-local object whose destructor detaches
 * it. Strings pass as UTF-16 and not as JNI's modified UTF-8, so embedded zeros and code points
 * above U+FFFF survive both ways. Describing an exception calls back into Java, which may throw
 * again, so each of those steps clears its own failure before going on.
 */
#include "platform/jni/jni_environment.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Lumora::Platform::Jni {

namespace {

// Detaches, when the thread ends, a thread that AttachedEnvironment attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};

// The vm stays null on a thread the VM already knew, such as one of Java's own, so that thread is
// not detached by this code.
thread_local ThreadAttachment attachment;

constexpr char32_t Replacement = 0xFFFD;

// Expects a code point that is no surrogate and at most 0x10FFFF; ToUtf8 replaces lone surrogates
// before it calls this. For example, U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// One code point of UTF-8 from text[at], advancing at; a malformed sequence gives U+FFFD and skips one
// byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the ASCII test below,
    // hence the cast.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t code = 0;
    // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++at;
        return Replacement;
    }
    // A sequence cut off by the end of the text is caught here, so the loop below never reads past
    // it.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return Replacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Surrogates are not valid in UTF-8. ED A0 80 decodes to 0xD800 and is refused, and as only
    // one byte is skipped each time, its three bytes give three U+FFFD.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return Replacement;
    }
    at += static_cast<std::size_t>(length);
    return code;
}

// The throwable's toString(), or none when that throws too (its exception is cleared).
std::optional<std::string> ThrowableText(JNIEnv& env, jthrowable throwable) {
    jclass objectClass = env.FindClass("java/lang/Object");
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return std::nullopt;
    }
    // The method is looked up on Object, but the call is virtual, so the throwable's own override
    // runs.
    jmethodID toString = env.GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return std::nullopt;
    }
    auto text = static_cast<jstring>(env.CallObjectMethod(throwable, toString));
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return std::nullopt;
    }
    // A toString() that returns null also gives none here, and the caller then falls back to the
    // class name.
    return ToUtf8(env, text);
}

// The fallback when toString() gives nothing: Class.getName runs no code of the throwable's own
// class, so a broken override cannot disturb it.
std::optional<std::string> ThrowableClassName(JNIEnv& env, jthrowable throwable) {
    jclass classClass = env.FindClass("java/lang/Class");
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return std::nullopt;
    }
    jmethodID getName = env.GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return std::nullopt;
    }
    auto name = static_cast<jstring>(env.CallObjectMethod(env.GetObjectClass(throwable), getName));
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return std::nullopt;
    }
    return ToUtf8(env, name);
}

} // namespace

JNIEnv& AttachedEnvironment(JavaVM& vm) {
    void* env = nullptr;
    const jint status = vm.GetEnv(&env, JNI_VERSION_1_8);
    if (status == JNI_OK) {
        return *static_cast<JNIEnv*>(env);
    }
    // Only a detached thread can be helped by attaching; another status, such as an unsupported
    // version, is an error.
    if (status != JNI_EDETACHED) {
        throw std::runtime_error("the Java VM gives no environment to this thread (JNI status " +
                                 std::to_string(status) + ")");
    }
    JNIEnv* attached = nullptr;
    const jint attach = vm.AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
    if (attach != JNI_OK || attached == nullptr) {
        throw std::runtime_error("the Java VM refused to attach this thread (JNI status " +
                                 std::to_string(attach) + ")");
    }
    // Noted only after the attach succeeded, so that a refused thread is not detached when it
    // ends.
    attachment.vm = &vm;
    return *attached;
}

std::string TakePendingException(JNIEnv& env) {
    if (!env.ExceptionCheck()) {
        return {};
    }
    // The reference is taken before the clear, which would lose the exception, and the clear comes
    // before the calls that describe it, which JNI forbids while one is pending.
    jthrowable throwable = env.ExceptionOccurred();
    env.ExceptionClear();
    if (throwable == nullptr) {
        return "unknown Java exception";
    }
    // Describing it makes references of its own: kept in a frame so a long run of failed calls
    // never fills the caller's.
    LocalFrame frame(env, 8);
    if (!frame.pushed()) {
        env.ExceptionClear();
        env.DeleteLocalRef(throwable);
        return "Java exception (no memory left to describe it)";
    }
    std::string text;
    if (auto described = ThrowableText(env, throwable)) {
        text = std::move(*described);
    } else if (auto name = ThrowableClassName(env, throwable)) {
        text = std::move(*name);
    } else {
        text = "Java exception that cannot be described";
    }
    // This reference was made before the frame was pushed, so popping the frame does not release
    // it.
    env.DeleteLocalRef(throwable);
    return text;
}

std::optional<std::string> ToUtf8(JNIEnv& env, jstring text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    const jsize length = env.GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env.GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i skips the low half.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

jstring ToJavaString(JNIEnv& env, std::string_view text) {
    std::vector<jchar> units;
    // Each byte of UTF-8 yields at most one UTF-16 unit, invalid bytes included, so this is enough
    // room.
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = NextCodePoint(text, at);
        if (code >= 0x10000) {
            // Splits what ToUtf8 joins: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D
            // and lower ten bits DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    // An empty vector may have a null data pointer, so NewString gets a real address with length
    // 0.
    static const jchar none = 0;
    return env.NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}

LocalFrame::LocalFrame(JNIEnv& env, jint capacity) : env_(env), pushed_(env.PushLocalFrame(capacity) == 0) {}

// Popping without a successful push would drop the caller's frame. No reference is carried out, so
// whatever must outlive the frame has to be copied to C++ first.
LocalFrame::~LocalFrame() {
    if (pushed_) {
        env_.PopLocalFrame(nullptr);
    }
}

} // namespace Lumora::Platform::Jni
