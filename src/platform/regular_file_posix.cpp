// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velquist::platform {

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

bool RegularFile::write_at(std::uint64_t offset,
                           std::span<const std::span<const std::uint8_t>> pieces) {
    constexpr std::size_t pieces_per_call = IOV_MAX;
    std::vector<iovec> vectors;
    std::size_t piece = 0;
    std::size_t done_in_piece = 0;
    while (piece < pieces.size()) {
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            return false;
        }
        vectors.clear();
        std::size_t want = 0;
        for (std::size_t i = piece;
             i < pieces.size() && vectors.size() < pieces_per_call && want < largest_transfer;
             ++i) {
            const std::span<const std::uint8_t> rest =
                pieces[i].subspan(i == piece ? done_in_piece : 0);
            const std::size_t length = std::min(rest.size(), largest_transfer - want);
            // The system only reads what the vectors point at.
            vectors.push_back(iovec{const_cast<std::uint8_t*>(rest.data()), length});
            want += length;
        }
        const ssize_t put = want == 0
                                ? 0
                                : ::pwritev(m_fd, vectors.data(), static_cast<int>(vectors.size()),
                                            static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0 && want > 0) {
            return false;
        }
        offset += static_cast<std::uint64_t>(put);
        // Past the pieces written whole, and into the one written in part.
        auto left = static_cast<std::size_t>(put);
        while (piece < pieces.size() && left >= pieces[piece].size() - done_in_piece) {
            left -= pieces[piece].size() - done_in_piece;
            done_in_piece = 0;
            ++piece;
        }
        done_in_piece += left;
    }
    return true;
}

bool RegularFile::reserve(std::uint64_t length) {
    return length <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
           ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) == 0;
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

} // namespace velquist::platform
