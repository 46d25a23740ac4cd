// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::platform {

// All names here are the program's Windows-style path texts, resolved through resolve_path. Every
// file is opened through RegularFile, so only a regular file is ever read or written.

// A normal file: exists, is not a directory, and is not hidden or system (native_files.h).
bool normal_file_exists(std::string_view path);

bool directory_exists(std::string_view path);

// What tells one file-system entry from every other, whatever names lead to it (a link, other
// letters, "..").
struct EntryIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    // clang-tidy 14 takes the defaulted comparison for a 0 used as a pointer.
    auto operator<=>(const EntryIdentity&) const = default; // NOLINT(modernize-use-nullptr)
};

// nullopt when the entry does not exist or cannot be asked.
[[nodiscard]] std::optional<EntryIdentity> entry_identity(std::string_view path);

// Deletes a file; a failure (missing file, no right) is ignored.
void delete_file_quietly(std::string_view path);

// The whole file when it holds at most `max_bytes`; nullopt when it cannot be opened or read, is
// not a regular file, or is longer.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view path,
                                                                       std::size_t max_bytes);

// At most the first `max_bytes` bytes of the file (all of a shorter one), or nullopt when it
// cannot be opened or read; for records of known greatest size, so a huge file costs no memory.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_file_start(std::string_view path,
                                                                       std::size_t max_bytes);

// Writes `bytes` at byte `offset` without truncating; creates the file when `create` is set.
// False when the file could not be opened or the write was short.
[[nodiscard]] bool write_at(std::string_view path, std::uint64_t offset,
                            std::span<const std::uint8_t> bytes, bool create);

// Renames the finished file `from` over `to`, replacing it in one step, and on POSIX then flushes
// the folder's new entry to the disk; the caller has flushed `from` itself. False, with `to` as it
// was, when the rename fails.
[[nodiscard]] bool rename_over(std::string_view from, std::string_view to);

// Writes `bytes` as the whole file at `path`: into a new temporary file beside it, which is then
// renamed over the name, so that whatever stood there (a link planted in the folder, a file) is
// replaced, never followed or written into, and a failed write leaves it as it was. False when the
// temporary file could not be created or written (a full disk, a folder that cannot be written).
[[nodiscard]] bool write_whole_file(std::string_view path, std::span<const std::uint8_t> bytes);

} // namespace velquist::platform
