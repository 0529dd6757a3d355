// The Java VM of these tests under the sanitizers: it takes SIGSEGV for its own use (safepoints, null
// checks), so AddressSanitizer must leave that signal to it, and what it allocates for its life is
// not a leak of ours. The runtimes ask the program for these; a build without them never calls them.

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    // The VM's own memory, and the zip readers of its class path that Java objects hold to the end.
    return "leak:libjvm.so\n"
           "leak:libzip.so\n"
           "leak:libz.so.1\n";
}
}
