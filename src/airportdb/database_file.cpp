// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/database_file.h"

#include "platform/files.h"

#include <algorithm>
#include <utility>

namespace velquist::airportdb {

// The length is asked for once, here, and every later bounds check goes by it, so growth of the
// file after opening is not seen. A file whose size cannot be had counts as not opened.
std::optional<DatabaseFile> DatabaseFile::open(std::string_view path, platform::OpenMode mode) {
    auto file = platform::RegularFile::open(path, mode);
    if (!file) {
        return std::nullopt;
    }
    const auto length = file->size();
    if (!length) {
        return std::nullopt;
    }
    return DatabaseFile(std::move(*file), {}, *length);
}

DatabaseFile DatabaseFile::over_bytes(std::span<const std::uint8_t> bytes) {
    return DatabaseFile(std::nullopt, bytes, bytes.size());
}

std::optional<DatabaseFile> DatabaseFile::open_for_reading(std::string_view path) {
    return open(path, platform::OpenMode::ReadCreating);
}

bool DatabaseFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    // The offset is checked first, so the subtraction cannot wrap. With a length of 100, offset 90
    // allows 10 bytes and refuses 11; offset 100 allows an empty read.
    if (offset > m_length || out.size() > m_length - offset) {
        return false;
    }
    if (!m_file) {
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    // The length is the one at opening, so a file that has shrunk since can still give fewer
    // bytes; a short read is a failure.
    const auto got = m_file->read_at(offset, out);
    return got && *got == out.size();
}

std::optional<std::vector<std::uint8_t>> DatabaseFile::read_range(std::uint64_t offset,
                                                                  std::uint64_t end) {
    // Checked against the file's length before anything is allocated.
    if (end < offset || end > m_length) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end - offset));
    if (!read_at(offset, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

DatabaseAppender DatabaseAppender::in_memory() {
    // The empty path is never opened: appending, measuring, putting in place and discarding all
    // test m_in_memory first, and closing finds no file.
    DatabaseAppender appender("");
    appender.m_in_memory = true;
    return appender;
}

void DatabaseAppender::write_behind() {
    m_write_behind = true;
    // Before the file is open only the flag is kept, and length() starts the writer on opening.
    if (m_file && !m_writer) {
        m_writer = std::make_unique<WriteBehind>(*m_file);
    }
}

std::optional<std::uint64_t> DatabaseAppender::length() {
    if (m_in_memory) {
        return m_memory.size();
    }
    if (!m_file) {
        auto opened = platform::RegularFile::open(m_path, platform::OpenMode::WriteCreating);
        const auto size = opened ? opened->size() : std::nullopt;
        if (!size) {
            m_failed = true;
            return std::nullopt;
        }
        // All three start at the existing length, so the first write lands behind the old
        // contents. m_opened_length then stays fixed for close() to cut back to.
        m_opened_length = m_written = m_reserved = *size;
        m_file = std::make_unique<platform::RegularFile>(std::move(*opened));
        if (m_write_behind) {
            // Started before the first buffer is full, so that it is ready to take it.
            m_writer = std::make_unique<WriteBehind>(*m_file);
        }
    }
    return m_written + m_gathered_bytes;
}

bool DatabaseAppender::settle_write_behind(std::size_t writes) {
    if (!m_writer) {
        return true;
    }
    const auto failed_at = m_writer->wait_until_at_most(writes);
    if (failed_at) {
        // Cutting at the failed buffer's start also drops whatever was written behind it, so no
        // gap is left between records.
        static_cast<void>(m_file->truncate(*failed_at));
        m_written = *failed_at;
        m_failed = true;
    }
    return !failed_at;
}

void DatabaseAppender::reserve_for(std::size_t size) {
    if (m_written + size <= m_reserved) {
        return;
    }
    // Starting from an empty file, a 1 MiB write reserves up to 9 MiB, and the next reservation
    // comes only when a write would end past that.
    m_reserved = m_written + size + reserved_ahead;
    static_cast<void>(m_file->reserve(m_reserved));
}

void DatabaseAppender::give_back_reserved() {
    // Both callers settle the writer first, because m_written also counts buffers handed over but
    // not yet written.
    if (m_reserved > m_written) {
        m_reserved = m_written;
        static_cast<void>(m_file->truncate(m_written));
    }
}

bool DatabaseAppender::write_gathered() {
    // Leaves at most one buffer pending, so that handing over this one makes at most two. If an
    // earlier one failed, the gathered records are dropped, since their place was behind it.
    if (!settle_write_behind(buffers_behind - 1)) {
        m_gathered.clear();
        m_gathered_bytes = 0;
        return false;
    }
    if (m_gathered.empty()) {
        return true;
    }
    const std::size_t size = m_gathered_bytes;
    // Compared in two steps so that nothing wraps: with room for 100 and 90 written, a size of 20
    // gives 90 <= 80, which does not fit.
    const bool fits = size <= m_disk_room && m_written <= m_disk_room - size;
    WriteBehind::Buffers buffers = std::exchange(m_gathered, {});
    m_gathered_bytes = 0;
    if (fits) {
        reserve_for(size);
    }
    if (fits && m_writer) {
        // The buffer goes to the current end, which then advances before the bytes are written;
        // settle_write_behind() moves it back on a failure.
        m_writer->start(m_written, std::move(buffers));
        m_written += size;
        return true;
    }
    const std::vector<std::span<const std::uint8_t>> pieces(buffers.begin(), buffers.end());
    if (!fits || !m_file->write_at(m_written, pieces)) {
        static_cast<void>(m_file->truncate(m_written));
        m_failed = true;
        return false;
    }
    m_written += size;
    return true;
}

bool DatabaseAppender::append(std::span<const std::uint8_t> bytes) {
    return append(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool DatabaseAppender::append(std::vector<std::uint8_t>&& bytes) {
    if (m_in_memory) {
        m_memory.insert(m_memory.end(), bytes.begin(), bytes.end());
        return true;
    }
    if (m_failed || !length()) {
        return false;
    }
    // With 700 KiB gathered, a 400 KiB record would pass 1 MiB, so the 700 go out first and the
    // record starts the next buffer.
    if (m_gathered_bytes + bytes.size() > buffer_bytes && !write_gathered()) {
        return false;
    }
    m_gathered_bytes += bytes.size();
    m_gathered.push_back(std::move(bytes));
    // Records larger than the buffer go out at once, on their own.
    return m_gathered_bytes < buffer_bytes || write_gathered();
}

bool DatabaseAppender::close() {
    if (!m_file) {
        return true;
    }
    bool written = write_gathered();
    // The wait stands left of && so that it happens even when the write failed. The writer uses
    // the file, so it must end before the file is closed.
    written = settle_write_behind() && written;
    m_writer.reset();
    give_back_reserved();
    const bool closed = m_file->close();
    m_file.reset();
    if (!closed) {
        m_failed = true;
        // The file is closed by now; it is cut back by its name.
        auto again = platform::RegularFile::open(m_path, platform::OpenMode::Write);
        if (again) {
            // A failed close does not tell which write was lost, so the whole run's records are
            // cut off.
            static_cast<void>(again->truncate(m_opened_length));
        }
    }
    return written && closed && !m_failed;
}

bool DatabaseAppender::put_in_place(std::string_view target) {
    if (m_in_memory) {
        return false;
    }
    // The flush goes through the descriptor that wrote, the one the system reports a failed
    // write-back to.
    const bool written = m_file && write_gathered() && settle_write_behind();
    if (written) {
        // Before the flush, so that the length flushed is the file's last.
        give_back_reserved();
    }
    const bool flushed = written && m_file->flush_to_disk();
    // Closed even when the flush failed, so that the file is released before it is deleted. The
    // rename stands last in the condition and is reached only when all before it succeeded.
    const bool closed = close();
    if (m_failed || !flushed || !closed || !platform::rename_over(m_path, target)) {
        m_failed = true;
        platform::delete_file_quietly(m_path);
        return false;
    }
    return true;
}

void DatabaseAppender::discard() {
    if (m_in_memory) {
        return;
    }
    // Closing still writes what is gathered, but the result does not matter for a file about to be
    // deleted.
    static_cast<void>(close());
    platform::delete_file_quietly(m_path);
}

} // namespace velquist::airportdb
