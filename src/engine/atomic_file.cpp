/*
 * Writes the new contents to a temporary sibling, then renames it over the target, with a sync on
 * each side of the rename. TryReplace makes one attempt and returns the failed step with its
 * errno; ReplaceFileAtomically repeats it and throws once the attempts run out. Calls whose
 * failure counts go through Step, where the test hook can inject an error. TempPrefix is shared by
 * creation and cleanup, so leftovers are recognised by the same naming rule.
 */
#include "engine/atomic_file.h"

#include "engine/json_limits.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Lumora::Engine {

namespace {

// Starts empty, so Step goes straight to the system call until a test installs a hook.
AtomicFaultHook& FaultHook() {
    static AtomicFaultHook hook;
    return hook;
}

// Runs one step: the injected fault when a test asks for one, else the system call's result.
template <typename Call> int Step(AtomicStep step, Call&& call) {
    if (const auto& hook = FaultHook()) {
        if (const int injected = hook(step); injected != 0) {
            errno = injected;
            return -1;
        }
    }
    return call();
}

// A bare name such as "save.json" has an empty parent, which cannot be opened for the directory
// sync, so it becomes ".".
std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    const auto parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string TempPrefix(const std::filesystem::path& file) {
    return "." + file.filename().native() + ".tmp-";
}

// For "save.json" the prefix ".save.json.tmp-" has 15 characters, so a matching name has exactly
// 21.
constexpr size_t TempSuffixLength = 6; // the XXXXXX of mkstemp

struct StepFailure {
    AtomicStep step;
    int error;
};

// One attempt; returns the failed step, or nothing when the new contents are durable.
std::optional<StepFailure> TryReplace(const std::filesystem::path& file, std::string_view contents) {
    const auto directory = DirectoryOf(file);
    std::string tempName = (directory / (TempPrefix(file) + "XXXXXX")).native();
    int fd = -1;
    if (Step(AtomicStep::CreateTemp, [&] { return fd = ::mkostemp(tempName.data(), O_CLOEXEC); }) < 0) {
        return StepFailure{AtomicStep::CreateTemp, errno};
    }
    // errno is saved first because close and unlink may overwrite it. Usable only until the rename
    // succeeds, while tempName still exists.
    const auto abandon = [&](AtomicStep step) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(tempName.c_str());
        return StepFailure{step, error};
    };
    // A write may be partial: if 4 of 10 bytes go out, the next pass starts at offset 4 with 6
    // left. Empty contents skip the loop and produce an empty file.
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t count = 0;
        if (Step(AtomicStep::Write, [&] {
                count = ::write(fd, contents.data() + written, contents.size() - written);
                return count < 0 ? -1 : 0;
            }) < 0) {
            // An interrupted write resumes at the same offset without costing one of the attempts.
            if (errno == EINTR) {
                continue;
            }
            return abandon(AtomicStep::Write);
        }
        // Zero progress without an error would loop forever, so it is reported as a full disk.
        if (count == 0) {
            errno = ENOSPC;
            return abandon(AtomicStep::Write);
        }
        written += static_cast<size_t>(count);
    }
    // Must precede the rename, or a power cut could leave the new name pointing at data that never
    // reached the disk.
    if (Step(AtomicStep::SyncFile, [&] { return ::fsync(fd); }) < 0) {
        return abandon(AtomicStep::SyncFile);
    }
    const int closeResult = Step(AtomicStep::Close, [&] { return ::close(fd); });
    // Keeps abandon from closing the number again, which another thread may already have been
    // given.
    fd = -1; // closed even when close reports an error
    if (closeResult < 0) {
        return abandon(AtomicStep::Close);
    }
    if (Step(AtomicStep::Rename, [&] { return std::rename(tempName.c_str(), file.c_str()); }) < 0) {
        return abandon(AtomicStep::Rename);
    }
    // A failed open is not handled here; the next step turns it into a SyncDirectory failure.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int syncResult = Step(AtomicStep::SyncDirectory, [&] { return dirFd < 0 ? -1 : ::fsync(dirFd); });
    const int syncError = errno;
    if (dirFd >= 0) {
        ::close(dirFd);
    }
    // Nothing to unlink here: the temporary name is gone and the target already holds the new
    // contents. A retry writes them once more.
    if (syncResult < 0) {
        return StepFailure{AtomicStep::SyncDirectory, syncError};
    }
    return std::nullopt;
}

} // namespace

std::string_view AtomicStepName(AtomicStep step) {
    switch (step) {
    case AtomicStep::CreateTemp:
        return "creating the temporary file";
    case AtomicStep::Write:
        return "writing";
    case AtomicStep::SyncFile:
        return "syncing the file";
    case AtomicStep::Close:
        return "closing";
    case AtomicStep::Rename:
        return "renaming into place";
    case AtomicStep::SyncDirectory:
        return "syncing the directory";
    }
    return "writing";
}

void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    std::optional<StepFailure> failure;
    for (int attempt = 0; attempt < AtomicReplaceAttempts; ++attempt) {
        failure = TryReplace(file, contents);
        if (!failure) {
            return;
        }
    }
    // The attempt count is above zero, so failure is set here and describes the last attempt only.
    throw AtomicFileError(fmt::format("cannot write {}: {} failed {} times, last with: {}",
                                      QuoteForMessage(file.native()), AtomicStepName(failure->step),
                                      AtomicReplaceAttempts, std::strerror(failure->error)));
}

bool IsTempFileOf(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    const std::string prefix = TempPrefix(file);
    const std::string name = candidate.filename().native();
    // The six suffix characters are not examined, only their number.
    return name.size() == prefix.size() + TempSuffixLength && name.starts_with(prefix);
}

// Must not overlap a replace of the same file: it would delete the live temporary file and make
// the rename fail. An unreadable directory or a file that cannot be removed is passed over
// silently.
void RemoveStaleTempFiles(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::directory_iterator entries(DirectoryOf(file), error);
    if (error) {
        return;
    }
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) {
            return;
        }
        if (IsTempFileOf(file, entries->path())) {
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

void SetAtomicFaultHookForTests(AtomicFaultHook hook) {
    // Passing an empty function turns injection off again.
    FaultHook() = std::move(hook);
}

} // namespace Lumora::Engine
