#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace Lumora::Testing {

// The one Java VM of the JNI tests, made once for the whole program (a process can create only one)
// with the test hosts on its class path.
JavaVM& TestVm();
// The main thread's environment.
JNIEnv& TestEnv();

// The calls the recording host saw since the last take, oldest first.
std::vector<std::string> TakeRecordedCalls();

// Sets the static field "instance" of lumora.test.RecordingHost to a new host answering `level` to
// "getLevel".
void ReplaceRecordingHost(int level);

} // namespace Lumora::Testing
