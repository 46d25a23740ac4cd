// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/database_file.h"

#include "platform/paths.h"

#include <system_error>

namespace velquist::airportdb {

namespace fs = std::filesystem;

namespace {

// Creates the file empty when nothing of that name exists; its length, or nullopt when the name
// does not end up naming a regular file.
std::optional<std::uint64_t> existing_length(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        std::ofstream create(path, std::ios::binary | std::ios::app);
    }
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t length = fs::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    return length;
}

} // namespace

std::optional<DatabaseFile> DatabaseFile::open_for_reading(std::string_view path) {
    fs::path resolved = platform::resolve_path(path);
    const auto length = existing_length(resolved);
    if (!length) {
        return std::nullopt;
    }
    std::fstream file(resolved, std::ios::binary | std::ios::in);
    if (!file) {
        return std::nullopt;
    }
    return DatabaseFile(std::move(resolved), std::move(file), *length);
}

std::optional<DatabaseFile> DatabaseFile::open_for_append(std::string_view path) {
    fs::path resolved = platform::resolve_path(path);
    const auto length = existing_length(resolved);
    if (!length) {
        return std::nullopt;
    }
    std::fstream file(resolved, std::ios::binary | std::ios::out | std::ios::app);
    if (!file) {
        return std::nullopt;
    }
    return DatabaseFile(std::move(resolved), std::move(file), *length);
}

bool DatabaseFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > m_length || out.size() > m_length - offset) {
        return false;
    }
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(offset));
    m_file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return m_file.good() && m_file.gcount() == static_cast<std::streamsize>(out.size());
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

bool DatabaseFile::append_and_close(const std::vector<std::uint8_t>& bytes) {
    m_file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    m_file.flush();
    m_file.close();
    if (m_file.fail()) {
        std::error_code ec;
        fs::resize_file(m_path, m_length, ec);
        return false;
    }
    return true;
}

} // namespace velquist::airportdb
