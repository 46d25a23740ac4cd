// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/database_file.h"

#include <utility>

namespace velquist::airportdb {

// Bounds reads of a database file and keeps its appends whole. DatabaseFile measures the length
// once at opening and checks every read against it. DatabaseAppender opens its file through
// length(), which append calls itself; m_length then marks the end of the last complete write,
// while m_opened_length stays put as the point close falls back to.
std::optional<DatabaseFile> DatabaseFile::open(std::string_view path, platform::OpenMode mode) {
    auto file = platform::RegularFile::open(path, mode);
    if (!file) {
        return std::nullopt;
    }
    const auto length = file->size();
    if (!length) {
        return std::nullopt;
    }
    return DatabaseFile(path, std::move(*file), *length);
}

std::optional<DatabaseFile> DatabaseFile::open_for_reading(std::string_view path) {
    return open(path, platform::OpenMode::ReadCreating);
}

bool DatabaseFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Subtracting after the first test cannot wrap, whereas offset + size could. In a 100-byte
    // file, 11 bytes at offset 90 are refused.
    if (offset > m_length || out.size() > m_length - offset) {
        return false;
    }
    const auto got = m_file.read_at(offset, out);
    // A short read counts as failure, as when the file has shrunk since opening.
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

std::optional<std::uint64_t> DatabaseAppender::length() {
    if (!m_file) {
        auto opened = platform::RegularFile::open(m_path, platform::OpenMode::WriteCreating);
        const auto size = opened ? opened->size() : std::nullopt;
        if (!size) {
            return std::nullopt;
        }
        m_opened_length = m_length = *size;
        // Stored only once the size is known, so a failed opening is tried again on the next call.
        m_file = std::move(opened);
    }
    return m_length;
}

bool DatabaseAppender::append(std::span<const std::uint8_t> bytes) {
    if (!length()) {
        return false;
    }
    if (!m_file->write_at(m_length, bytes)) {
        // m_length is left unchanged, so the next append starts at the same offset.
        static_cast<void>(m_file->truncate(m_length));
        return false;
    }
    m_length += bytes.size();
    return true;
}

bool DatabaseAppender::close() {
    if (!m_file) {
        return true;
    }
    const bool closed = m_file->close();
    // Emptied even on failure, so a later append opens and measures the file afresh.
    m_file.reset();
    if (!closed) {
        // The file is closed by now; it is cut back by its name.
        auto again = platform::RegularFile::open(m_path, platform::OpenMode::Write);
        if (again) {
            // Drops the whole run, not just its last record: a file opened at 1000 bytes returns
            // to 1000.
            static_cast<void>(again->truncate(m_opened_length));
        }
    }
    return closed;
}

} // namespace velquist::airportdb
