/*
 * Implements a file stream directly on POSIX descriptors. The shorter constructors delegate to the
 * longest one, which checks the arguments, turns mode and access into open flags and opens the
 * file. After that each operation first checks for disposal, then, where it matters, for the
 * needed access, and turns a failing system call into an exception that carries the path. The read
 * and write position lives in the descriptor, so Read, Write and Seek all share it. An _fd of -1
 * means that nothing is open.
 */
#include "platform/core/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Exception.h"

namespace Sys {

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& path, int error) {
    throw IOException(what + " '" + path + "': " + std::strerror(error));
}

// ENOENT covers both a missing file and a missing directory, so the parent is looked up to tell
// them apart. For "a/b.txt" without a directory "a" the result is DirectoryNotFoundException; a
// bare "b.txt" has an empty parent and gives FileNotFoundException. The error comes in as a value
// because the lookup may change errno.
[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
    if (error == ENOENT) {
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
            throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
        throw FileNotFoundException("Could not find file '" + path + "'.");
    }
    if (error == ENOTDIR) throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
    if (error == EEXIST) throw IOException("The file '" + path + "' already exists.");
    ThrowIo("Could not open", path, error);
}

int OpenFlags(FileMode mode, FileAccess access) {
    // O_CLOEXEC keeps the descriptor from leaking into programs started with exec.
    int flags = O_CLOEXEC;
    switch (access) {
        case FileAccess::Read: flags |= O_RDONLY; break;
        case FileAccess::Write: flags |= O_WRONLY; break;
        case FileAccess::ReadWrite: flags |= O_RDWR; break;
        default: throw ArgumentOutOfRangeException("Unknown file access.");
    }
    bool writes = access != FileAccess::Read;
    switch (mode) {
        case FileMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
        case FileMode::Create: flags |= O_CREAT | O_TRUNC; break;
        case FileMode::Open: break;
        case FileMode::OpenOrCreate: flags |= O_CREAT; break;
        // Without O_CREAT a missing file fails with ENOENT instead of being created.
        case FileMode::Truncate: flags |= O_TRUNC; break;
        case FileMode::Append:
            if (access != FileAccess::Write)
                throw ArgumentException("Append mode can be requested only with write access.");
            flags |= O_CREAT;
            break;
        default: throw ArgumentOutOfRangeException("Unknown file mode.");
    }
    // With read access only Open and OpenOrCreate get through; O_TRUNC on a read-only open is
    // unspecified in POSIX.
    if (!writes && mode != FileMode::Open && mode != FileMode::OpenOrCreate)
        throw ArgumentException("The file mode needs write access.");
    return flags;
}

}  // namespace

FileStream::FileStream(const std::string& path, FileMode mode)
    : FileStream(path, mode, mode == FileMode::Open ? FileAccess::Read : FileAccess::ReadWrite) {}

FileStream::FileStream(const std::string& path, FileMode mode, FileAccess access)
    : FileStream(path, mode, access, FileShare::Read) {}

FileStream::FileStream(const std::string& path, FileMode mode, FileAccess access, FileShare, int bufferSize, bool)
    : _path(path), _access(access) {
    if (path.empty()) throw ArgumentException("Empty path name is not legal.");
    // The system call would stop at a NUL and open another file than the one named.
    if (path.find('\0') != std::string::npos) throw ArgumentException("Null character in path.");
    // All argument checks come before open(), so a rejected call neither creates nor truncates a
    // file.
    if (bufferSize <= 0) throw ArgumentOutOfRangeException("Positive number required.");
    int flags = OpenFlags(mode, access);
    do {
        // 0644 applies only to a file created here and is further reduced by the process umask.
        _fd = ::open(path.c_str(), flags, 0644);
    } while (_fd < 0 && errno == EINTR);
    if (_fd < 0) ThrowOpenError(path, errno);
    struct stat st {};
    // POSIX lets a directory be opened for reading, so it is ruled out afterwards. The destructor
    // does not run when a constructor throws, hence the explicit close.
    if (::fstat(_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(_fd);
        _fd = -1;
        throw IOException("The path '" + path + "' is a directory.");
    }
    // No O_APPEND is set, so this seek is what places the first write behind the existing content.
    if (mode == FileMode::Append && ::lseek(_fd, 0, SEEK_END) < 0) {
        // Saved first, since close() may overwrite errno.
        int error = errno;
        ::close(_fd);
        _fd = -1;
        ThrowIo("Could not seek", path, error);
    }
}

FileStream::~FileStream() { DisposeFromDestructor(); }

bool FileStream::CanRead() const { return !IsDisposed() && _access != FileAccess::Write; }
bool FileStream::CanSeek() const { return !IsDisposed(); }
bool FileStream::CanWrite() const { return !IsDisposed() && _access != FileAccess::Read; }

std::int64_t FileStream::Length() const {
    ThrowIfDisposed();
    struct stat st {};
    if (::fstat(_fd, &st) != 0) ThrowIo("Could not read the size of", _path, errno);
    return st.st_size;
}

std::int64_t FileStream::Position() const {
    ThrowIfDisposed();
    off_t pos = ::lseek(_fd, 0, SEEK_CUR);
    if (pos < 0) ThrowIo("Could not read the position in", _path, errno);
    return pos;
}

void FileStream::SetPosition(std::int64_t position) {
    // Checked before Seek so that a negative position is reported as a bad argument rather than as
    // an IOException.
    if (position < 0) throw ArgumentOutOfRangeException("Non-negative number required.");
    Seek(position, SeekOrigin::Begin);
}

void FileStream::Flush() { ThrowIfDisposed(); }

void FileStream::Flush(bool flushToDisk) {
    ThrowIfDisposed();
    if (flushToDisk && ::fsync(_fd) != 0) ThrowIo("Could not flush", _path, errno);
}

// Returns the new absolute position: offset -4 from the end of a 10-byte file gives 6. A position
// past the end is accepted and the file grows only when something is written there. An origin
// other than Begin or Current counts as End.
std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    ThrowIfDisposed();
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        if (errno == EINVAL) throw IOException("An attempt was made to move the position before the beginning.");
        ThrowIo("Could not seek in", _path, errno);
    }
    return pos;
}

// Growing fills with zero bytes. The position stays put: after cutting to 10 with the position at
// 50, the next write leaves zeros in bytes 10 to 49.
void FileStream::SetLength(std::int64_t length) {
    ThrowIfDisposed();
    if (length < 0) throw ArgumentOutOfRangeException("Non-negative number required.");
    if (!CanWrite()) throw NotSupportedException("Stream does not support writing.");
    if (::ftruncate(_fd, static_cast<off_t>(length)) != 0) ThrowIo("Could not set the length of", _path, errno);
}

// Keeps reading until the buffer is full or the file ends, so a count below the buffer size means
// the end was reached. If 10 bytes are wanted and the system delivers 4, the next call asks for
// the other 6.
std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfDisposed();
    if (!CanRead()) throw NotSupportedException("Stream does not support reading.");
    std::size_t total = 0;
    while (total < buffer.size()) {
        ssize_t n = ::read(_fd, buffer.data() + total, buffer.size() - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowIo("Could not read", _path, errno);
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

void FileStream::Write(std::span<const std::uint8_t> data) {
    ThrowIfDisposed();
    if (!CanWrite()) throw NotSupportedException("Stream does not support writing.");
    std::size_t total = 0;
    while (total < data.size()) {
        // The system may take fewer bytes than offered, so the loop goes on from the first
        // unwritten one.
        ssize_t n = ::write(_fd, data.data() + total, data.size() - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowIo("Could not write", _path, errno);
        }
        total += static_cast<std::size_t>(n);
    }
}

void FileStream::Dispose(bool) {
    if (_fd < 0) return;
    int fd = _fd;
    // Cleared before close() so that a throw below cannot lead to a second close, which might hit
    // an unrelated file that has since got the same number.
    _fd = -1;
    // An interrupted close counts as done: Linux has already released the descriptor by then, so a
    // retry would be wrong.
    if (::close(fd) != 0 && errno != EINTR) ThrowIo("Could not close", _path, errno);
}

}  // namespace Sys
