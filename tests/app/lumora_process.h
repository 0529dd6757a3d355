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

} // namespace Lumora::Testing
