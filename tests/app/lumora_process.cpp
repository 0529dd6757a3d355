/*
 * Starts the binary with fork and exec, with pipes in place of its standard streams. RunLumora
 * feeds the whole input and gathers both outputs in one poll loop until they close, then collects
 * the exit status. LumoraProcess keeps its child running instead: Ask writes a line and reads one
 * back, holding surplus bytes in pending_ for the next call, and KillWith or the destructor ends
 * and reaps the child.
 */
#include "app/lumora_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace Lumora::Testing {

namespace {

// Set with alarm in the child before exec, which keeps a pending alarm. It limits the child's
// whole life, so a LumoraProcess has this long for all its questions together. An end by SIGALRM
// shows as 128 + 14 = 142 on Linux.
constexpr unsigned ChildSeconds = 60;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested because a preprocessor without __has_feature could not parse the call as part of a single
// condition.
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Closes the ends still open and marks them -1, so a second call does nothing. A closed number may
// be given out again, and closing it twice could hit an unrelated file.
void ClosePipe(int (&pipe)[2]) {
    for (int& fd : pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

} // namespace

LumoraRun RunLumora(const std::vector<std::string>& arguments, const LumoraRunOptions& options) {
    // Everything the child needs is built before the fork: after it only async-signal-safe calls.
    std::vector<std::string> words{LUMORA_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // The pointers lead into the strings in words, which must not change or move from here
        // until exec.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // Unset and empty differ: unset leads to execv with this process's environment, while an empty
    // list starts the child with no variables at all.
    std::vector<std::string> variables = options.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    rlimit limit{};
    // Soft and hard limit are set alike, so an unprivileged child cannot raise its own limit.
    if (options.fileSizeLimit) {
        limit.rlim_cur = *options.fileSizeLimit;
        limit.rlim_max = *options.fileSizeLimit;
    }
    rlimit addressSpace{};
    const bool limitAddressSpace = options.addressSpaceLimit.has_value() && !UnderAddressSanitizer;
    if (limitAddressSpace) {
        addressSpace.rlim_cur = *options.addressSpaceLimit;
        addressSpace.rlim_max = *options.addressSpaceLimit;
    }

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // Close-on-exec drops the original descriptors in the new program, while the copies made by
    // dup2 stay open. Otherwise the child would hold the write end of its own input and never see
    // it end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for the child");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limitAddressSpace) {
            ::setrlimit(RLIMIT_AS, &addressSpace);
        }
        ::signal(SIGPIPE, SIG_DFL);
        ::alarm(ChildSeconds);
        // Exec returns only when it fails. The child then leaves with 127, as a shell does for a
        // command not found, through _exit so that exit handlers and buffers copied from the
        // parent are not run twice.
        if (options.environment) {
            ::execve(argv[0], argv.data(), envp.data());
        } else {
            ::execv(argv[0], argv.data());
        }
        ::_exit(127);
    }
    ::close(in[0]);
    // The parent gives up the child's ends: while it held a write end of out or err, reading there
    // would never reach the end.
    in[0] = -1;
    ::close(out[1]);
    out[1] = -1;
    ::close(err[1]);
    err[1] = -1;
    // The child may stop reading early (a refused line): its end closing must not kill this process.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);

    LumoraRun run;
    std::size_t written = 0;
    if (options.input.empty()) {
        ClosePipe(in);
    }
    while (out[0] >= 0 || err[0] >= 0) {
        // Poll skips negative descriptors and reports nothing for them, so closed streams can stay
        // in the array.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Writing takes turns with reading, and the pipe does not block. With a large input, a
        // blocking write could wait for a child that is itself waiting for its full output pipe to
        // be read.
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t count =
                ::write(in[1], options.input.data() + written, options.input.size() - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
            }
            if ((count < 0 && errno != EAGAIN) || written == options.input.size()) {
                ClosePipe(in);
            }
        }
        for (int stream = 0; stream < 2; ++stream) {
            int& fd = stream == 0 ? out[0] : err[0];
            // Any event leads to a read, not just POLLIN: a hang-up without data has to reach the
            // read that returns 0 and closes the stream, or the loop would not end.
            if (fd < 0 || fds[stream].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count > 0) {
                (stream == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                ::close(fd);
                fd = -1;
            }
        }
    }
    ClosePipe(in);
    ::sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by SIGKILL (9) gives 137, as in a shell.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

LumoraProcess::LumoraProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{LUMORA_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for the child");
    }
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        if (devNull >= 0) {
            ::dup2(devNull, STDERR_FILENO);
        }
        ::signal(SIGPIPE, SIG_DFL);
        ::alarm(ChildSeconds);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (devNull >= 0) {
        ::close(devNull);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The object takes over the child and the parent's two pipe ends, which it has to close and
    // reap.
    pid_ = child;
    in_ = in[1];
    out_ = out[0];
}

// SIGKILL cannot be caught or ignored, so the wait after it ends; the wait also keeps the child
// from staying behind as a zombie.
LumoraProcess::~LumoraProcess() {
    if (in_ >= 0) {
        ::close(in_);
    }
    if (out_ >= 0) {
        ::close(out_);
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// SIGPIPE is ignored just for the write, so a child that is gone shows as an error and an
// exception; both ways out restore the former handling.
std::string LumoraProcess::Ask(const std::string& line) {
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(in_, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ::sigaction(SIGPIPE, &previous, nullptr);
            throw std::runtime_error("the child no longer reads its input");
        }
        written += static_cast<std::size_t>(count);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    while (true) {
        // The buffer is searched before any read, as one read may bring several lines: from
        // "a\nb\n" this call returns "a" and the next one "b". The child must therefore print one
        // line per question, or later answers fall out of step.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        pollfd wanted{out_, POLLIN, 0};
        // The wait is 60 * 1000 ms and starts afresh after each partial read.
        const int ready = ::poll(&wanted, 1, static_cast<int>(ChildSeconds) * 1000);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            throw std::runtime_error("the child answered nothing within a minute");
        }
        char buffer[65536];
        const ssize_t count = ::read(out_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw std::runtime_error("the child closed its output before answering");
        }
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

int LumoraProcess::KillWith(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgetting the pid keeps the destructor from signalling a number the system may have reused.
    // Call this once per object.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace Lumora::Testing
