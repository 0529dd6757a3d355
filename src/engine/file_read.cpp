/*
 * Reads a file into a string under a size limit, reporting each refusal as an error with a kind
 * the caller can branch on. The file is opened first and then examined through its descriptor, so
 * the type and size checks concern the very file that is read. The measured size is only a
 * starting point: reading goes on until end of file, and the buffer is fitted to what arrived.
 */
#include "engine/file_read.h"

#include "engine/json_limits.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Lumora::Engine {

namespace {

std::string Quoted(const std::filesystem::path& file) {
    return QuoteForMessage(file.native());
}

// Closes the descriptor on every way out, the throws included; a negative value means there is
// nothing to close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

} // namespace

std::string ReadFileBounded(const std::filesystem::path& file, size_t maxBytes) {
    using Kind = FileReadError::Kind;
    // Non-blocking, so that a FIFO put where a file should be cannot hang the reader.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        throw FileReadError(error == ENOENT ? Kind::NotFound : Kind::Unreadable,
                            fmt::format("cannot open {}: {}", Quoted(file), std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw FileReadError(Kind::Unreadable,
                            fmt::format("cannot examine {}: {}", Quoted(file), std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileReadError(Kind::NotARegularFile, fmt::format("{} is not a regular file", Quoted(file)));
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        throw FileReadError(Kind::TooLarge,
                            fmt::format("{} is {} bytes, more than the {} allowed", Quoted(file),
                                        static_cast<long long>(info.st_size), maxBytes));
    }
    std::string contents;
    contents.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    char probe = 0;
    while (true) {
        // Once the buffer is full, one more byte is asked for into probe: zero bytes back means
        // end of file, and a byte means there is more.
        char* target = filled < contents.size() ? contents.data() + filled : &probe;
        const size_t room = filled < contents.size() ? contents.size() - filled : 1;
        const ssize_t got = ::read(fd.get(), target, room);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileReadError(Kind::Unreadable,
                                fmt::format("cannot read {}: {}", Quoted(file), std::strerror(errno)));
        }
        if (got == 0) {
            break;
        }
        if (target == &probe) {
            // The file grew since it was measured: take what is there, within the bound.
            if (contents.size() >= maxBytes) {
                throw FileReadError(Kind::TooLarge, fmt::format("{} is more than the {} bytes allowed",
                                                                Quoted(file), maxBytes));
            }
            contents.push_back(probe);
            // Grows to more than double to keep reads few, but never past maxBytes: a file
            // measured at 10 bytes that yields an eleventh gets a 4118-byte buffer if the bound
            // allows, with filled at 11.
            contents.resize(std::min(maxBytes, contents.size() * 2 + 4096));
            filled += 1;
            continue;
        }
        filled += static_cast<size_t>(got);
    }
    // Cuts off the unused tail left by growth or by a file that shrank meanwhile.
    contents.resize(filled);
    return contents;
}

} // namespace Lumora::Engine
