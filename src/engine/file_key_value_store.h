#pragma once

#include "engine/key_value_store.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace Lumora::Engine {

// Another store, in this process or another, has the file open: two writers would each replace
// the file with their own values and silently lose the other's.
class FileStoreInUseError : public std::runtime_error {
public:
    FileStoreInUseError(const std::string& message, std::filesystem::path directory)
        : std::runtime_error(message), _directory(std::move(directory)) {}
    const std::filesystem::path& directory() const { return _directory; }

private:
    std::filesystem::path _directory;
};

// Settings kept in a JSON object file ({"num_coins": 500, ...}). The file is read once, at
// construction; every change is written through at once with an atomic replace, so a kill at any
// moment leaves the previous or the new values on disk.
//
// While open, the store holds an advisory lock (flock) on "<name>.lock" beside the file; a second
// store on the same file, in this process or another, throws FileStoreInUseError from its
// construction before it reads, cleans up or writes anything. The lock ends with the store or its
// process, a killed one included. Where no lock can be taken (a read-only directory, a file system
// without locks) the store warns and goes on unlocked.
//
// A file that cannot be read or is not an object of valid keys and 32-bit integers is moved aside
// to "<name>.corrupt-<n>" with a warning, and the store starts empty. A failed write is logged and
// told by LastWriteError; the value stays in memory and the file keeps its previous contents.
class FileKeyValueStore : public KeyValueStore {
public:
    static constexpr size_t MaxFileBytes = 4 * 1024 * 1024;

    explicit FileKeyValueStore(std::filesystem::path file);
    ~FileKeyValueStore() override;
    FileKeyValueStore(const FileKeyValueStore&) = delete;
    FileKeyValueStore& operator=(const FileKeyValueStore&) = delete;

    // The lock file of a settings file.
    static std::filesystem::path LockFileOf(const std::filesystem::path& file);

    const std::filesystem::path& File() const { return _file; }
    // Where an unreadable file found at construction was moved, if one was.
    const std::optional<std::filesystem::path>& SetAside() const { return _setAside; }
    // Whether the last change reached the file.
    bool LastWriteSucceeded() const { return !_lastWriteError; }
    std::optional<std::string> LastWriteError() const override { return _lastWriteError; }

protected:
    std::optional<int32_t> Find(std::string_view key) const override;
    void Store(std::string_view key, int32_t value) override;
    void Erase(std::string_view key) override;
    std::vector<std::pair<std::string, int32_t>> Entries() const override;
    size_t Count() const override;

private:
    void Lock();
    void Load();
    void MoveAside(const std::string& reason);
    void WriteThrough();

    std::filesystem::path _file;
    std::map<std::string, int32_t, std::less<>> _values;
    std::optional<std::filesystem::path> _setAside;
    std::optional<std::string> _lastWriteError;
    int _lockFd = -1;
};

} // namespace Lumora::Engine
