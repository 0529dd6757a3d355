#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Lumora::Engine {

class FileReadError : public std::runtime_error {
public:
    enum class Kind { NotFound, NotARegularFile, TooLarge, Unreadable };

    FileReadError(Kind kind, const std::string& message) : std::runtime_error(message), _kind(kind) {}
    Kind kind() const { return _kind; }

private:
    Kind _kind;
};

// Reads a whole regular file of at most maxBytes; never blocks on a pipe or device and never
// allocates more than the bound for a file that grows while it is read.
std::string ReadFileBounded(const std::filesystem::path& file, size_t maxBytes);

} // namespace Lumora::Engine
