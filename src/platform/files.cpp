// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "platform/file_replacement.h"
#include "platform/native_files.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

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

// Reads from the start in pieces until the end of the file or `max_bytes`, never trusting the
// length the system reports: a file can grow while it is read, and some report none.
static std::optional<std::vector<std::uint8_t>> read_up_to(RegularFile& file, std::size_t max_bytes,
                                                           std::size_t expected = 0) {
    constexpr std::size_t piece = 65536;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(expected, max_bytes));
    while (bytes.size() < max_bytes) {
        const std::size_t start = bytes.size();
        bytes.resize(start + std::min(piece, max_bytes - start));
        const auto got = file.read_at(start, std::span(bytes).subspan(start));
        if (!got) {
            return std::nullopt;
        }
        bytes.resize(start + *got);
        if (*got == 0) {
            break;
        }
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view path,
                                                         std::size_t max_bytes) {
    auto file = RegularFile::open(path, OpenMode::Read);
    // A file that says it is longer is refused unread; one that grows while it is read is caught
    // by reading one byte more than allowed.
    const auto length = file ? file->size() : std::nullopt;
    if (!length || *length > max_bytes) {
        return std::nullopt;
    }
    const std::size_t probe =
        max_bytes == std::numeric_limits<std::size_t>::max() ? max_bytes : max_bytes + 1;
    auto bytes = read_up_to(*file, probe, static_cast<std::size_t>(*length) + 1);
    if (!bytes || bytes->size() > max_bytes) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_file_start(std::string_view path,
                                                         std::size_t max_bytes) {
    auto file = RegularFile::open(path, OpenMode::Read);
    if (!file) {
        return std::nullopt;
    }
    return read_up_to(*file, max_bytes);
}

bool write_at(std::string_view path, std::uint64_t offset, std::span<const std::uint8_t> bytes,
              bool create) {
    auto file = RegularFile::open(path, create ? OpenMode::WriteCreating : OpenMode::Write);
    if (!file) {
        return false;
    }
    const bool written = file->write_at(offset, bytes);
    return file->close() && written;
}

bool rename_over(std::string_view from, std::string_view to) {
    return rename_native(resolve_path(from), resolve_path(to));
}

// A temporary name of the process's own beside the target, short whatever the target's length;
// one that is taken (left by a crash, or planted) is passed over.
static std::optional<std::pair<RegularFile, fs::path>>
new_temporary_beside(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const unsigned long process = process_number();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = folder / (".velquist-" + std::to_string(process) + "-" +
                                             std::to_string(attempt) + ".tmp");
        if (auto file = RegularFile::open_native(temporary, OpenMode::WriteNew)) {
            return std::pair{std::move(*file), temporary};
        }
    }
    return std::nullopt;
}

bool write_whole_file(std::string_view path, std::span<const std::uint8_t> bytes) {
    const fs::path target = resolve_path(path);
    auto temporary = new_temporary_beside(target);
    if (!temporary) {
        return false;
    }
    auto& [file, name] = *temporary;
    const bool written = file.write_at(0, bytes) && file.flush_to_disk();
    if (!file.close() || !written || !rename_native(name, target)) {
        std::error_code ec;
        fs::remove(name, ec);
        return false;
    }
    return true;
}

} // namespace velquist::platform
