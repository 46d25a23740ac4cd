// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "platform/native_files.h"
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace velquist::platform {

namespace fs = std::filesystem;

bool normal_file_exists(std::string_view path) {
    const fs::path resolved = resolve_path(path);
    std::error_code ec;
    return fs::is_regular_file(resolved, ec) && !hidden_or_system(resolved);
}

bool directory_exists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(resolve_path(path), ec);
}

void delete_file_quietly(std::string_view path) {
    std::error_code ec;
    const fs::path resolved = resolve_path(path);
    if (!fs::is_directory(resolved, ec)) {
        fs::remove(resolved, ec);
    }
}

std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view path) {
    return read_file_start(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<std::uint8_t>> read_file_start(std::string_view path,
                                                         std::size_t max_bytes) {
    std::ifstream in(resolve_path(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (bytes.size() < max_bytes) {
        const std::size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
        in.read(buffer, static_cast<std::streamsize>(want));
        if (in.gcount() <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool write_at(std::string_view path, std::uint64_t offset, const std::vector<std::uint8_t>& bytes,
              bool create) {
    const fs::path resolved = resolve_path(path);
    std::error_code ec;
    if (!fs::is_regular_file(resolved, ec)) {
        if (!create) {
            return false;
        }
        std::ofstream(resolved, std::ios::binary);
    }
    // in|out opens an existing file without truncating it.
    std::fstream file(resolved, std::ios::binary | std::ios::in | std::ios::out);
    if (!file) {
        return false;
    }
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

bool replace_file(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(resolve_path(path), std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

} // namespace velquist::platform
