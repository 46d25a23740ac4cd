// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::platform {

// All names here are the program's Windows-style path texts, resolved through resolve_path.

// A normal file: exists, is not a directory, and is not hidden or system (native_files.h).
bool normal_file_exists(std::string_view path);

bool directory_exists(std::string_view path);

// Deletes a file; a failure (missing file, no right) is ignored.
void delete_file_quietly(std::string_view path);

// The whole file, or nullopt when it cannot be opened or read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view path);

// At most the first `max_bytes` bytes of the file (all of a shorter one), or nullopt when it
// cannot be opened or read; for records of known greatest size, so a huge file costs no memory.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_file_start(std::string_view path,
                                                                       std::size_t max_bytes);

// Writes `bytes` at byte `offset` without truncating; creates the file when `create` is set.
// False when the file could not be opened or the write was short.
[[nodiscard]] bool write_at(std::string_view path, std::uint64_t offset,
                            const std::vector<std::uint8_t>& bytes, bool create);

// Creates the file, or empties an existing one, and writes `bytes`. False when the file could not
// be opened or the write was short (a full disk, a folder that cannot be written).
[[nodiscard]] bool replace_file(std::string_view path, const std::vector<std::uint8_t>& bytes);

} // namespace velquist::platform
