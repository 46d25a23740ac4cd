// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velquist::platform {

namespace {

bool reads(OpenMode mode) {
    return mode == OpenMode::Read || mode == OpenMode::ReadCreating;
}

bool creates(OpenMode mode) {
    return mode == OpenMode::ReadCreating || mode == OpenMode::WriteCreating ||
           mode == OpenMode::WriteNew;
}

bool exclusive(OpenMode mode) {
    return mode == OpenMode::WriteNew;
}

// One system call moves at most this much, a size every system accepts.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;

} // namespace

#ifdef _WIN32

static HANDLE handle_of(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Windows has no open that waits for a writer; a directory or device is told by its attributes
// before the open, and a pipe or console by the handle's type after it.
std::optional<RegularFile> RegularFile::open_native(const std::filesystem::path& resolved,
                                                    OpenMode mode) {
    const DWORD attributes = GetFileAttributesW(resolved.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES
            ? !creates(mode)
            : (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::nullopt;
    }
    const int flags = _O_BINARY | _O_NOINHERIT | (reads(mode) ? _O_RDONLY : _O_WRONLY) |
                      (creates(mode) ? _O_CREAT : 0) | (exclusive(mode) ? _O_EXCL : 0);
    const int fd = _wopen(resolved.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return std::nullopt;
    }
    if (GetFileType(handle_of(fd)) != FILE_TYPE_DISK) {
        _close(fd);
        return std::nullopt;
    }
    return RegularFile(fd);
}

std::optional<std::uint64_t> RegularFile::size() const {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle_of(m_fd), &length) || length.QuadPart < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(length.QuadPart);
}

std::optional<std::size_t> RegularFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (_lseeki64(m_fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const auto want = static_cast<unsigned>(std::min(out.size() - done, largest_transfer));
        const int got = _read(m_fd, out.data() + done, want);
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool RegularFile::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (_lseeki64(m_fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto want = static_cast<unsigned>(std::min(bytes.size() - done, largest_transfer));
        const int put = _write(m_fd, bytes.data() + done, want);
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool RegularFile::truncate(std::uint64_t length) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(handle_of(m_fd), end, nullptr, FILE_BEGIN) &&
           SetEndOfFile(handle_of(m_fd));
}

bool RegularFile::flush_to_disk() {
    return FlushFileBuffers(handle_of(m_fd)) != 0;
}

bool RegularFile::close() {
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || _close(fd) == 0;
}

#else

// O_NONBLOCK keeps the open of a FIFO from waiting for its other end (for reading it returns at
// once, for writing it fails); the type is then judged on what was opened, not on the name, so
// nothing can be swapped in between. A regular file reads and writes the same with or without the
// flag, which is cleared all the same.
std::optional<RegularFile> RegularFile::open_native(const std::filesystem::path& path,
                                                    OpenMode mode) {
    // O_EXCL also refuses a link of the name, wherever it points.
    const int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (reads(mode) ? O_RDONLY : O_WRONLY) |
                      (creates(mode) ? O_CREAT : 0) | (exclusive(mode) ? O_EXCL : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return std::nullopt;
    }
    RegularFile file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::uint64_t> RegularFile::size() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || info.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::size_t> RegularFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return std::size_t{0};
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t want = std::min(out.size() - done, largest_transfer);
        const ssize_t got =
            ::pread(m_fd, out.data() + done, want, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool RegularFile::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t want = std::min(bytes.size() - done, largest_transfer);
        const ssize_t put =
            ::pwrite(m_fd, bytes.data() + done, want, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool RegularFile::truncate(std::uint64_t length) {
    return ::ftruncate(m_fd, static_cast<off_t>(length)) == 0;
}

bool RegularFile::flush_to_disk() {
    return ::fsync(m_fd) == 0;
}

bool RegularFile::close() {
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

#endif

std::optional<RegularFile> RegularFile::open(std::string_view path, OpenMode mode) {
    return open_native(resolve_path(path), mode);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        static_cast<void>(close());
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

RegularFile::~RegularFile() {
    static_cast<void>(close());
}

} // namespace velquist::platform
