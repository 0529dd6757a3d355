// The native side of lumora.LumoraGame, the class a Java host loads the game through
// (System.loadLibrary("lumora")). Only this file and the Java class know the JNI names of the entry.

#include "engine/resources.h"
#include "game/scenes/snapshot/snapshot_error.h"
#include "platform/jni/embedded_play.h"
#include "platform/jni/host_class_setting.h"
#include "platform/jni/jni_environment.h"
#include "platform/jni/jni_host_channel.h"

#include <jni.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The one VM of the process, kept from JNI_OnLoad for the host calls.
std::atomic<JavaVM*> keptVm{nullptr};

// An exception that is already pending is kept, since JNI forbids FindClass and ThrowNew while one
// is pending. When FindClass itself fails it leaves its own exception pending, so the Java caller
// still sees a failure. The exception is raised in Java only once the native method returns, so
// callers have to return right after this.
void ThrowJava(JNIEnv* env, const char* className, const std::string& message) {
    if (env->ExceptionCheck()) {
        return;
    }
    jclass type = env->FindClass(className);
    if (type != nullptr) {
        env->ThrowNew(type, message.c_str());
    }
}

// A null array counts as no moves, like an empty one. Eight numbers give two moves, from indices 0
// to 3 and 4 to 7, while six numbers throw and reach Java as an IllegalArgumentException.
std::vector<Lumora::Platform::Jni::ScriptedMove> ReadMoves(JNIEnv* env, jintArray moves) {
    std::vector<Lumora::Platform::Jni::ScriptedMove> read;
    if (moves == nullptr) {
        return read;
    }
    const jsize length = env->GetArrayLength(moves);
    if (length % 4 != 0) {
        throw std::invalid_argument("moves come in fours (fromX, fromY, toX, toY); got " +
                                    std::to_string(length) + " numbers");
    }
    std::vector<jint> numbers(static_cast<std::size_t>(length));
    // The region call copies the numbers out, so no array elements are held that would have to be
    // released on each way out.
    env->GetIntArrayRegion(moves, 0, length, numbers.data());
    for (std::size_t i = 0; i < numbers.size(); i += 4) {
        read.push_back({numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]});
    }
    return read;
}

// Runs one entry's work, turning its failures into the Java exceptions the entry documents.
template <class Work> jstring Answer(JNIEnv* env, jstring hostClass, jintArray moves, Work work) {
    using namespace Lumora::Platform::Jni;
    // No C++ exception may unwind into the VM's frames, so reading the arguments and making the
    // result string happen inside the try as well. Handlers are tried from the top, so the
    // specific types have to stay above std::exception.
    try {
        static std::once_flag resources;
        std::call_once(resources, [] { Lumora::RegisterBuiltInResources(); });
        JavaVM* vm = keptVm.load();
        if (vm == nullptr) {
            throw std::logic_error("liblumora was not loaded through System.loadLibrary");
        }
        // A null class name becomes an empty one here, so both fall back to the environment
        // variable.
        const std::string name = HostClassSetting(ToUtf8(*env, hostClass).value_or(std::string()));
        const std::vector<ScriptedMove> scripted = ReadMoves(env, moves);
        // The factory keeps the VM and a copy of the name but not env, because a JNIEnv is valid
        // only on its own thread; each channel gets the environment of the thread that calls it.
        const Lumora::Game::Invokers::HostChannelFactory channels = [vm, name] {
            return std::make_unique<JniHostChannel>(*vm, name);
        };
        return ToJavaString(*env, work(channels, scripted));
    } catch (const Lumora::Game::Scenes::InvalidSnapshot& error) {
        ThrowJava(env, "java/lang/IllegalArgumentException", error.what());
    } catch (const Lumora::Game::Scenes::SnapshotRefused& error) {
        ThrowJava(env, "java/lang/IllegalStateException", error.what());
    } catch (const std::invalid_argument& error) {
        ThrowJava(env, "java/lang/IllegalArgumentException", error.what());
    } catch (const std::out_of_range& error) {
        ThrowJava(env, "java/lang/IllegalArgumentException", error.what());
    } catch (const std::exception& error) {
        ThrowJava(env, "java/lang/IllegalStateException", error.what());
    } catch (...) {
        ThrowJava(env, "java/lang/IllegalStateException", "the game failed for an unknown reason");
    }
    // Reached only with a Java exception pending, so Java sees the exception and not this null.
    return nullptr;
}

} // namespace

// The VM calls this while loading the library, before the entries below can run. The version
// returned is the one AttachedEnvironment asks for, so change both together.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    keptVm = vm;
    return JNI_VERSION_1_8;
}

// The VM finds this function by its symbol name, built from the package, class and method, so
// renaming either side breaks the link. The jclass parameter means that the Java method is static.
extern "C" JNIEXPORT jstring JNICALL Java_lumora_LumoraGame_playLevel(JNIEnv* env, jclass, jstring hostClass,
                                                                      jlong seed, jintArray moves) {
    return Answer(env, hostClass, moves, [seed](const auto& channels, const auto& scripted) {
        // Java has no unsigned long, so the cast keeps the bits: a seed of -1 plays as
        // 18446744073709551615.
        return Lumora::Platform::Jni::PlayLevelHeadless(channels, static_cast<std::uint64_t>(seed), scripted);
    });
}

extern "C" JNIEXPORT jstring JNICALL Java_lumora_LumoraGame_snapshot(JNIEnv* env, jclass, jstring hostClass,
                                                                     jlong seed, jintArray moves) {
    return Answer(env, hostClass, moves, [seed](const auto& channels, const auto& scripted) {
        return Lumora::Platform::Jni::SnapshotHeadless(channels, static_cast<std::uint64_t>(seed), scripted);
    });
}

extern "C" JNIEXPORT jstring JNICALL Java_lumora_LumoraGame_resume(JNIEnv* env, jclass, jstring hostClass,
                                                                   jstring snapshot, jintArray moves) {
    // Checked before the conversion, because value_or below would turn a null into an empty text
    // and hide the difference.
    if (snapshot == nullptr) {
        ThrowJava(env, "java/lang/IllegalArgumentException", "resume needs the snapshot text, not null");
        return nullptr;
    }
    const std::optional<std::string> text = Lumora::Platform::Jni::ToUtf8(*env, snapshot);
    // Capturing text by reference holds because Answer runs the work before it returns.
    return Answer(env, hostClass, moves, [&text](const auto& channels, const auto& scripted) {
        return Lumora::Platform::Jni::ResumeHeadless(channels, text.value_or(std::string()), scripted);
    });
}
