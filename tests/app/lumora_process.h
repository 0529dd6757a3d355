#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

namespace Lumora::Testing {

struct LumoraRun {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

struct LumoraRunOptions {
    std::string input; // written to standard input through a pipe, then closed
    // RLIMIT_FSIZE of the child, with SIGXFSZ ignored so that a write past it fails with EFBIG.
    std::optional<rlim_t> fileSizeLimit;
    // RLIMIT_AS of the child: an input that makes it grow without bound fails fast instead of
    // filling the machine. Not applied under AddressSanitizer, whose shadow memory needs more.
    std::optional<rlim_t> addressSpaceLimit;
    // The child's whole environment ("NAME=value" each); none inherits this process's.
    std::optional<std::vector<std::string>> environment = std::nullopt;
};

// Runs the real `lumora` binary with the arguments and gathers what it prints. A child still
// running after a minute is killed, so a hang shows as a failed test and not a stuck run.
LumoraRun RunLumora(const std::vector<std::string>& arguments, const LumoraRunOptions& options = {});

// The real `lumora` binary kept running, spoken to a line at a time: each line written to its standard
// input, each answer line read back from its standard output (standard error is dropped). Killed with
// SIGKILL when it is still running as the object goes.
class LumoraProcess {
public:
    explicit LumoraProcess(const std::vector<std::string>& arguments);
    ~LumoraProcess();
    LumoraProcess(const LumoraProcess&) = delete;
    LumoraProcess& operator=(const LumoraProcess&) = delete;

    // Writes the line (a newline is added) and answers the next line the child prints; throws
    // std::runtime_error when the child has gone or says nothing within a minute.
    std::string Ask(const std::string& line);
    // Sends the signal and answers the status as RunLumora has it (128 + the signal that ended it).
    int KillWith(int signal);

private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string pending_;
};

} // namespace Lumora::Testing
