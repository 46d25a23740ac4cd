// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "platform/paths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace velquist::platform {

namespace fs = std::filesystem;

bool normal_file_exists(std::string_view path) {
    const fs::path resolved = resolve_path(path);
    std::error_code ec;
    if (!fs::is_regular_file(resolved, ec)) {
        return false;
    }
    const std::string name = resolved.filename().string();
    return name.empty() || name.front() != '.';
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
    std::ifstream in(resolve_path(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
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
    std::FILE* file = std::fopen(resolved.c_str(), "r+b");
    if (file == nullptr && create) {
        file = std::fopen(resolved.c_str(), "w+b");
    }
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

} // namespace velquist::platform
