/*
 * Writes a report of a fatal signal into a file that was opened beforehand. The constructor claims
 * the single installed slot, opens the file, publishes the metadata and only then puts
 * OnFatalSignal in place. Later metadata changes go through Publish, which formats them into the
 * spare buffer and switches to it, so the handler just copies finished bytes. ForceAbort stores a
 * reason and aborts, which reaches the same handler through SIGABRT. The destructor puts the
 * earlier handlers back before it closes the file, and deletes the file if nothing was written.
 */
#include "engine/crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace Lumora::Engine {

namespace {

struct FatalSignal {
    int number;
    const char* name;
};

// An entry's position here is also its slot in previousActions, so the loops that install, restore
// and look up handlers share one index.
constexpr std::array<FatalSignal, 5> FatalSignals = {{
    {SIGSEGV, "SIGSEGV"},
    {SIGABRT, "SIGABRT"},
    {SIGBUS, "SIGBUS"},
    {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},
}};

constexpr int MaxFrames = 64;
constexpr std::size_t ReasonCapacity = 512;
constexpr const char CutMark[] = "(metadata cut: longer than the crash report holds)\n";

// What the handler reads, all set up before it can run. Two metadata buffers: a change is formatted into
// the one the handler does not read, then made current with one atomic store.
struct MetadataBuffer {
    std::array<char, CrashMetadataCapacity> text;
    std::size_t length = 0;
};
std::array<MetadataBuffer, 2> metadataBuffers;
std::atomic<int> currentBuffer{0};
std::array<char, ReasonCapacity> forcedReason;
std::atomic<std::size_t> forcedReasonLength{0};
// -1 means no report file is open; the handler then writes nothing and goes straight to the
// earlier action.
std::atomic<int> reportFile{-1};
std::atomic<bool> crashing{false};

std::array<struct sigaction, FatalSignals.size()> previousActions;
// A stack of its own for the handler, so that a stack overflow can still be reported.
alignas(16) std::array<char, 64 * 1024> alternateStack;
bool ownsAlternateStack = false;

std::atomic<CrashReporter*> installed{nullptr};
std::mutex metadataMutex;

// Uses plain write, since buffered output could need a lock or memory that the crashed thread left
// in a bad state. A call may take fewer bytes than asked: if 60 of 100 are written, the loop goes
// on with the last 40. An interrupted call is repeated; another error drops the rest.
void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

// Formats on the stack, with no allocation or locale. A 64-bit long takes at most 20 characters
// with its sign, so 24 are enough. to_chars adds no terminator, hence the explicit length.
void WriteNumber(int fd, long number) {
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), number);
    if (error == std::errc()) {
        WriteAll(fd, digits, static_cast<std::size_t>(end - digits));
    }
}

const char* SignalName(int number) {
    for (const FatalSignal& fatal : FatalSignals) {
        if (fatal.number == number) {
            return fatal.name;
        }
    }
    return "unknown";
}

void OnFatalSignal(int number, siginfo_t*, void*) {
    const int savedErrno = errno;
    // exchange returns the old value, so just the first thread to arrive sees false and writes;
    // this keeps two reports from mixing in one file.
    if (crashing.exchange(true)) {
        // Another thread is writing the report and will end the process.
        for (;;) {
            pause();
        }
    }
    const int fd = reportFile.load();
    if (fd >= 0) {
        WriteText(fd, "Lumora crash report\nsignal: ");
        WriteNumber(fd, number);
        WriteText(fd, " ");
        WriteText(fd, SignalName(number));
        WriteText(fd, "\n");
        if (const std::size_t reasonLength = forcedReasonLength.load(); reasonLength > 0) {
            WriteText(fd, "forced abort: ");
            WriteAll(fd, forcedReason.data(), reasonLength);
            WriteText(fd, "\n");
        }
        WriteText(fd, "pid: ");
        WriteNumber(fd, static_cast<long>(getpid()));
        WriteText(fd, "\nmetadata:\n");
        // The index is loaded once, so text and length are taken from the same buffer.
        const MetadataBuffer& metadata = metadataBuffers[static_cast<std::size_t>(currentBuffer.load())];
        WriteAll(fd, metadata.text.data(), metadata.length);
        WriteText(fd, "backtrace:\n");
        void* frames[MaxFrames];
        const int count = backtrace(frames, MaxFrames);
        // Writes straight to the descriptor, whereas backtrace_symbols would allocate its result
        // with malloc, whose heap may be damaged by now.
        backtrace_symbols_fd(frames, count, fd);
        WriteText(fd, "end of report\n");
        fsync(fd);
    }
    // The handler that was there before ours (the default action, or a sanitizer's report) then ends the
    // process as it would have without us: the signal is blocked while this handler runs, so the raised
    // one arrives as soon as it returns.
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
        if (FatalSignals[i].number == number) {
            // Has to come before raise: with OnFatalSignal still in place, the raised signal would
            // enter it again, find crashing set and wait forever.
            sigaction(number, &previousActions[i], nullptr);
        }
    }
    raise(number);
    errno = savedErrno;
}

// Appends text to the buffer with control characters and backslashes escaped; false when it did not fit.
bool AppendEscaped(MetadataBuffer& buffer, std::string_view text, std::size_t limit) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : text) {
        char escaped[4];
        std::size_t length = 0;
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped[0] = '\\';
            escaped[1] = '\\';
            length = 2;
        } else if (c == '\n') {
            // Publish ends each pair with a line break, so a raw one inside a value would look
            // like the start of another pair.
            escaped[0] = '\\';
            escaped[1] = 'n';
            length = 2;
        } else if (byte < 0x20 || byte == 0x7F) {
            // The byte 0x1B becomes the four characters \x1b, its halves 1 and 11 picking the
            // digits from Hex. Bytes from 0x80 up are copied unchanged, which leaves UTF-8 text
            // readable.
            escaped[0] = '\\';
            escaped[1] = 'x';
            escaped[2] = Hex[byte >> 4];
            escaped[3] = Hex[byte & 0xF];
            length = 4;
        } else {
            escaped[0] = c;
            length = 1;
        }
        // An escape is stored whole or not at all, but the characters before it stay in the
        // buffer; a caller that wants all or nothing must reset length itself.
        if (buffer.length + length > limit) {
            return false;
        }
        std::memcpy(buffer.text.data() + buffer.length, escaped, length);
        buffer.length += length;
    }
    return true;
}

std::filesystem::path OpenReportFile(const std::filesystem::path& directory, int& fd) {
    const std::string pid = std::to_string(getpid());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name =
            "crash-" + pid + (attempt == 0 ? std::string() : "-" + std::to_string(attempt)) + ".txt";
        const std::filesystem::path path = directory / name;
        // O_EXCL makes open fail on an existing file, so an earlier report is not overwritten. For
        // process 412 the names tried are crash-412.txt, then crash-412-1.txt, up to
        // crash-412-999.txt.
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return path;
        }
        if (errno != EEXIST) {
            throw std::runtime_error("the crash report file " + path.string() +
                                     " cannot be made: " + std::strerror(errno));
        }
    }
    throw std::runtime_error("no free crash report name in " + directory.string());
}

// Removes the empty report files of processes that ended without a crash and without cleaning up (a
// kill). A file with a report in it is never removed here.
void RemoveStaleEmptyReports(const std::filesystem::path& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        // The shortest name that can pass is like crash-7.txt: 6 characters of prefix, one digit
        // and 4 of suffix make 11.
        if (name.rfind("crash-", 0) != 0 || name.size() < 11 || name.substr(name.size() - 4) != ".txt") {
            continue;
        }
        long pid = 0;
        const char* digits = name.c_str() + 6;
        // Parsing stops at the first character that is not a digit, so crash-412.txt and
        // crash-412-3.txt both give 412.
        const auto [end, parsed] = std::from_chars(digits, name.c_str() + name.size(), pid);
        if (parsed != std::errc() || end == digits || pid <= 0) {
            continue;
        }
        std::error_code sizeError;
        if (std::filesystem::file_size(entry.path(), sizeError) != 0 || sizeError) {
            continue;
        }
        // Signal 0 delivers nothing and only tests whether the process exists. Failure for lack of
        // permission means it does, so only ESRCH lets the file go.
        if (kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), sizeError);
        }
    }
}

} // namespace

std::filesystem::path CrashReporter::ReportsDirectory(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "crash_reports";
}

CrashReporter::CrashReporter(const std::filesystem::path& dataDirectory) {
    CrashReporter* expected = nullptr;
    if (!installed.compare_exchange_strong(expected, this)) {
        throw std::logic_error("a crash reporter is installed already");
    }
    try {
        // Made absolute so that the destructor still finds the file if the working directory
        // changes meanwhile.
        const std::filesystem::path directory = ReportsDirectory(std::filesystem::absolute(dataDirectory));
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (!std::filesystem::is_directory(directory)) {
            throw std::runtime_error("the crash reports folder " + directory.string() + " cannot be made" +
                                     (error ? ": " + error.message() : std::string()));
        }
        RemoveStaleEmptyReports(directory);
        int fd = -1;
        reportPath_ = OpenReportFile(directory, fd);
        reportFile = fd;
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the slot is given back
        // here; otherwise no later reporter could be installed.
        installed = nullptr;
        throw;
    }
    // These variables outlive a reporter, so what an earlier one left is cleared. Publish does the
    // same for the metadata text, as metadata_ is still empty.
    forcedReasonLength = 0;
    crashing = false;
    Publish();

    // The first backtrace loads the unwinder, which must not happen inside a handler.
    void* frames[MaxFrames];
    (void)backtrace(frames, MaxFrames);

    stack_t current{};
    // An alternate stack belongs to the calling thread, and one already set up, by a sanitizer for
    // example, is left alone. ownsAlternateStack tells the destructor whether there is one of ours
    // to switch off.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t ours{};
        ours.ss_sp = alternateStack.data();
        ours.ss_size = alternateStack.size();
        ownsAlternateStack = sigaltstack(&ours, nullptr) == 0;
    }
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // Without SA_ONSTACK the handler would run on the normal stack, which has no room left after
    // an overflow.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
        sigaction(FatalSignals[i].number, &action, &previousActions[i]);
    }
}

CrashReporter::~CrashReporter() {
    // Comes first, while the report file is still open, so that a signal arriving later goes to
    // the earlier handler and not to one without a file.
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
        sigaction(FatalSignals[i].number, &previousActions[i], nullptr);
    }
    if (ownsAlternateStack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        ownsAlternateStack = false;
    }
    const int fd = reportFile.exchange(-1);
    struct stat status {};
    const bool empty = fstat(fd, &status) == 0 && status.st_size == 0;
    close(fd);
    if (empty) {
        std::error_code error;
        std::filesystem::remove(reportPath_, error);
    }
    // Released last, because a new reporter may claim the slot at once and would use the same file
    // and stack variables.
    installed = nullptr;
}

CrashReporter* CrashReporter::Installed() {
    return installed.load();
}

void CrashReporter::SetMetadata(std::string key, std::string value) {
    std::lock_guard lock(metadataMutex);
    auto found =
        std::find_if(metadata_.begin(), metadata_.end(), [&](const auto& pair) { return pair.first == key; });
    if (found != metadata_.end()) {
        found->second = std::move(value);
    } else {
        metadata_.emplace_back(std::move(key), std::move(value));
    }
    Publish();
}

void CrashReporter::RemoveMetadata(std::string_view key) {
    std::lock_guard lock(metadataMutex);
    std::erase_if(metadata_, [&](const auto& pair) { return pair.first == key; });
    Publish();
}

void CrashReporter::RemoveMetadata(std::string_view key, std::string_view value) {
    std::lock_guard lock(metadataMutex);
    // Both parts must match, and the text is formatted again only if a pair really went.
    if (std::erase_if(metadata_,
                      [&](const auto& pair) { return pair.first == key && pair.second == value; }) > 0) {
        Publish();
    }
}

// SetMetadata and RemoveMetadata hold metadataMutex around this call, so two writers cannot fill
// the spare buffer together. If buffer 0 is current, buffer 1 is filled and then becomes current.
void CrashReporter::Publish() {
    const int next = 1 - currentBuffer.load();
    MetadataBuffer& buffer = metadataBuffers[static_cast<std::size_t>(next)];
    buffer.length = 0;
    // Keeps room for the 51 characters of CutMark, so the mark fits however full the buffer is.
    const std::size_t limit = CrashMetadataCapacity - (sizeof(CutMark) - 1);
    bool cut = false;
    for (const auto& [key, value] : metadata_) {
        const std::size_t before = buffer.length;
        // The value gets one byte less than the limit, which leaves space for the line break added
        // below.
        if (!AppendEscaped(buffer, key, limit) || !AppendEscaped(buffer, ": ", limit) ||
            !AppendEscaped(buffer, value, limit - 1)) {
            // Takes back the half-written pair. The loop then ends, so later pairs are left out
            // too, even short ones that would fit.
            buffer.length = before;
            cut = true;
            break;
        }
        buffer.text[buffer.length++] = '\n';
    }
    if (cut) {
        std::memcpy(buffer.text.data() + buffer.length, CutMark, sizeof(CutMark) - 1);
        buffer.length += sizeof(CutMark) - 1;
    }
    currentBuffer = next;
}

void CrashReporter::ForceAbort(std::string_view reason) {
    MetadataBuffer scratch;
    // Takes at most 512 / 4 = 128 characters. An escape is at most 4 bytes long, so even 128
    // control characters come to 512 and fit.
    AppendEscaped(scratch, reason.substr(0, ReasonCapacity / 4), ReasonCapacity);
    std::memcpy(forcedReason.data(), scratch.text.data(), scratch.length);
    // Set after the bytes are in place, since the handler reads forcedReason only when this is
    // above zero.
    forcedReasonLength = scratch.length;
    std::abort();
}

} // namespace Lumora::Engine
