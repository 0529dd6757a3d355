/*
 * Keeps integer settings in a map in memory and mirrors them to a JSON file. Construction takes a
 * lock, clears old temp files and then loads, in that order; lookups afterwards read only the map.
 * Each change updates the map first and then rewrites the whole file from it, so a failed save
 * costs no value in memory and a later successful save carries it to disk. A stored file that
 * fails a check is renamed out of the way, so that the next save does not replace it.
 */
#include "engine/file_key_value_store.h"

#include "engine/atomic_file.h"
#include "engine/file_read.h"
#include "engine/json_limits.h"
#include "engine/log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Lumora::Engine {

namespace {

// The settings document is one flat object.
constexpr int MaxDepth = 1;
constexpr int MaxCorruptCopies = 1000;

std::string Quoted(const std::filesystem::path& path) {
    return QuoteForMessage(path.native());
}

// Why the document is not a settings object, or nothing when every entry can be taken.
std::optional<std::string> DocumentProblem(const nlohmann::json& document) {
    if (!document.is_object()) {
        return std::string("the document is not a JSON object");
    }
    if (document.size() > KeyValueStore::MaxKeys) {
        return fmt::format("it holds {} keys, more than the {} allowed", document.size(),
                           KeyValueStore::MaxKeys);
    }
    for (const auto& [key, value] : document.items()) {
        if (auto problem = KeyValueStore::KeyProblem(key)) {
            return problem;
        }
        // Read as 64 bits and range-check: get<int32_t>() would wrap 3000000000 silently.
        bool fits = false;
        // The parser gives non-negative integers as unsigned and negative ones as signed, so both
        // are tested: 3000000000 exceeds 2147483647 and fails, -5 passes. Fractions, strings and
        // booleans match neither branch and leave fits false.
        if (value.is_number_unsigned()) {
            fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        } else if (value.is_number_integer()) {
            const auto number = value.get<int64_t>();
            fits = number >= std::numeric_limits<int32_t>::min() &&
                   number <= std::numeric_limits<int32_t>::max();
        }
        if (!fits) {
            return fmt::format("the value of {} is not a 32-bit integer", QuoteForMessage(key));
        }
    }
    return std::nullopt;
}

// Flushes the folder entry, so that a rename inside it survives a power loss. Best effort: a
// folder that cannot be opened or synced is passed over without an error.
void SyncDirectoryOf(const std::filesystem::path& file) {
    const auto parent = file.parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileKeyValueStore::FileKeyValueStore(std::filesystem::path file) : _file(std::move(file)) {
    const auto parent = _file.parent_path();
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            Log::Error("cannot create the settings directory {}: {}", Quoted(parent), error.message());
        }
    }
    // First of all: a store in use elsewhere may have a write in flight whose temp file looks stale.
    Lock();
    RemoveStaleTempFiles(_file);
    Load();
}

FileKeyValueStore::~FileKeyValueStore() {
    // Still -1 when the store went on without a lock.
    if (_lockFd >= 0) {
        ::close(_lockFd); // releases the lock
    }
}

std::filesystem::path FileKeyValueStore::LockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

// Leaves _lockFd set when the lock is held and -1 when none could be taken; throws
// FileStoreInUseError only when another holder has it.
void FileKeyValueStore::Lock() {
    const auto lockFile = LockFileOf(_file);
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warn("cannot lock the stored settings {}: cannot open {} ({}); another process could overwrite "
                  "them",
                  Quoted(_file), Quoted(lockFile), std::strerror(errno));
        return;
    }
    int result = 0;
    // LOCK_NB returns at once instead of waiting for the holder; only an interruption by a signal
    // is tried again.
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        _lockFd = fd;
        return;
    }
    // Saved first because close() may change errno. The descriptor must be closed here, since the
    // destructor does not run when the constructor throws.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        const auto parent = _file.parent_path().empty() ? std::filesystem::path(".") : _file.parent_path();
        throw FileStoreInUseError(fmt::format("the settings directory {} is in use by another process (it "
                                              "holds the lock {})",
                                              Quoted(parent), Quoted(lockFile)),
                                  parent);
    }
    Log::Warn("cannot lock the stored settings {}: {}; another process could overwrite them", Quoted(_file),
              std::strerror(error));
}

void FileKeyValueStore::Load() {
    std::string text;
    try {
        text = ReadFileBounded(_file, MaxFileBytes);
    } catch (const FileReadError& error) {
        // A missing file is the normal first start and leaves nothing to move.
        if (error.kind() != FileReadError::Kind::NotFound) {
            MoveAside(error.what());
        }
        return;
    }
    nlohmann::json document;
    try {
        document = ParseJsonBounded(text, MaxFileBytes, MaxDepth);
    } catch (const JsonInputError& error) {
        MoveAside(error.what());
        return;
    }
    // Every entry is checked before the first is taken, so a bad one leaves the map empty rather
    // than half filled.
    if (auto problem = DocumentProblem(document)) {
        MoveAside(*problem);
        return;
    }
    for (const auto& [key, value] : document.items()) {
        // The narrowing cast loses nothing, since DocumentProblem has already held each value to
        // the 32-bit range.
        _values.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
    }
}

void FileKeyValueStore::MoveAside(const std::string& reason) {
    for (int n = 1; n <= MaxCorruptCopies; ++n) {
        std::filesystem::path target = _file;
        target += fmt::format(".corrupt-{}", n);
        std::error_code error;
        // A name that cannot be checked counts as taken, because rename() would silently replace a
        // file already there. With .corrupt-1 and .corrupt-2 present, the copy becomes .corrupt-3.
        if (std::filesystem::exists(target, error) || error) {
            continue;
        }
        if (std::rename(_file.c_str(), target.c_str()) != 0) {
            Log::Warn("stored settings {} cannot be read ({}) and cannot be moved aside ({}); starting from "
                      "defaults",
                      Quoted(_file), reason, std::strerror(errno));
            return;
        }
        SyncDirectoryOf(_file);
        _setAside = target;
        Log::Warn("stored settings {} cannot be read ({}); kept as {}, starting from defaults", Quoted(_file),
                  reason, Quoted(target));
        return;
    }
    Log::Warn("stored settings {} cannot be read ({}) and {} copies are already kept aside; starting from "
              "defaults",
              Quoted(_file), reason, MaxCorruptCopies);
}

// Saves the whole map, not the single change. A failed replace is kept in _lastWriteError until a
// later save succeeds, and is not thrown to the caller.
void FileKeyValueStore::WriteThrough() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        document[key] = value;
    }
    try {
        ReplaceFileAtomically(_file, document.dump(2) + "\n");
        _lastWriteError.reset();
    } catch (const AtomicFileError& error) {
        _lastWriteError = error.what();
        Log::Error("stored settings not saved: {}", error.what());
    }
}

std::optional<int32_t> FileKeyValueStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void FileKeyValueStore::Store(std::string_view key, int32_t value) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(std::string(key), value);
    } else if (found->second == value && !_lastWriteError) {
        return; // already on disk
    } else {
        // Also reached with an equal value after a failed save, so storing the same number again
        // retries the write.
        found->second = value;
    }
    WriteThrough();
}

void FileKeyValueStore::Erase(std::string_view key) {
    const auto found = _values.find(key);
    // Erasing an unknown key leaves the file untouched.
    if (found != _values.end()) {
        _values.erase(found);
        WriteThrough();
    }
}

std::vector<std::pair<std::string, int32_t>> FileKeyValueStore::Entries() const {
    return {_values.begin(), _values.end()};
}

size_t FileKeyValueStore::Count() const {
    return _values.size();
}

} // namespace Lumora::Engine
