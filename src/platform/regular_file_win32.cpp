// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include <algorithm>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace velquist::platform {

// Backs a regular file with a C runtime descriptor, whose OS handle is fetched where a Win32 call
// needs it. Opening turns away objects that are not disk files before a RegularFile is made from
// the descriptor. Reads and writes first seek and then transfer at the file position, which they
// share, so two of them on one object must not overlap. Failures come back as nullopt or false.
static HANDLE handle_of(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Windows has no open that waits for a writer; a directory or device is told by its attributes
// before the open, and a pipe or console by the handle's type after it.
std::optional<RegularFile> RegularFile::open_native(const std::filesystem::path& resolved,
                                                    OpenMode mode) {
    const DWORD attributes = GetFileAttributesW(resolved.c_str());
    // A name that cannot be queried passes only in a creating mode, where _wopen then decides; in
    // other modes it ends here.
    if (attributes == INVALID_FILE_ATTRIBUTES
            ? !creates(mode)
            : (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::nullopt;
    }
    // Binary mode stops the runtime from turning LF into CRLF, which would shift later offsets.
    const int flags = _O_BINARY | _O_NOINHERIT | (reads(mode) ? _O_RDONLY : _O_WRONLY) |
                      (creates(mode) ? _O_CREAT : 0) | (exclusive(mode) ? _O_EXCL : 0);
    const int fd = _wopen(resolved.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return std::nullopt;
    }
    // No RegularFile holds the descriptor yet, so this path closes it by hand.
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
    // An offset above the signed 64-bit maximum turns negative here, and the seek fails.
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
        // End of file: the caller gets a count smaller than out, not an error.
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
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool RegularFile::write_at(std::uint64_t offset,
                           std::span<const std::span<const std::uint8_t>> pieces) {
    // Each piece seeks anew; a failure leaves the earlier pieces written.
    for (const std::span<const std::uint8_t> piece : pieces) {
        if (!write_at(offset, piece)) {
            return false;
        }
        offset += piece.size();
    }
    return true;
}

bool RegularFile::reserve(std::uint64_t length) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    return SetFileInformationByHandle(handle_of(m_fd), FileAllocationInfo, &allocation,
                                      sizeof allocation) != 0;
}

bool RegularFile::truncate(std::uint64_t length) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(length);
    // SetEndOfFile acts at the current position, so the pointer must move first; read_at and
    // write_at seek for themselves afterwards.
    return SetFilePointerEx(handle_of(m_fd), end, nullptr, FILE_BEGIN) &&
           SetEndOfFile(handle_of(m_fd));
}

bool RegularFile::flush_to_disk() {
    return FlushFileBuffers(handle_of(m_fd)) != 0;
}

bool RegularFile::close() {
    // m_fd is given up before closing, so a second call returns true and cannot close a reused
    // number.
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || _close(fd) == 0;
}

} // namespace velquist::platform
