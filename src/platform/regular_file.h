// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace velquist::platform {

enum class OpenMode {
    Read,          // an existing file, read only
    ReadCreating,  // read only, created empty when missing
    Write,         // an existing file, written at any position and never truncated
    WriteCreating, // as Write, created empty when missing
    WriteNew,      // as Write, created new: fails when any entry (a file, a link) has the name
};

// The one way the program opens a file, given by its path text (resolved through resolve_path).
// Whatever a scenery folder or the program folder holds under a file's name, only a regular file
// is used: the open never waits (a FIFO would block it until a writer came, a terminal could take
// the process over), and a directory, FIFO, socket or device is refused like a missing file.
class RegularFile {
public:
    [[nodiscard]] static std::optional<RegularFile> open(std::string_view path, OpenMode mode);
    // The same for a path in the system's own form, already resolved (a listing's entry), which
    // is opened as it is.
    [[nodiscard]] static std::optional<RegularFile> open_native(const std::filesystem::path& path,
                                                                OpenMode mode);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The file's length now; nullopt when the system cannot tell.
    [[nodiscard]] std::optional<std::uint64_t> size() const;

    // Reads up to out.size() bytes from `offset`, fewer only at the end of the file; the number
    // read, or nullopt on a read error.
    [[nodiscard]] std::optional<std::size_t> read_at(std::uint64_t offset,
                                                     std::span<std::uint8_t> out);

    // Writes all of `bytes` at `offset`; false when the write failed or was short.
    [[nodiscard]] bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // The same for pieces written back to back from `offset`, in as few system calls as the
    // system allows, so that bytes gathered in several buffers need not be copied into one first.
    [[nodiscard]] bool write_at(std::uint64_t offset,
                                std::span<const std::span<const std::uint8_t>> pieces);

    // Sets the disk's room aside for the file's first `length` bytes without changing its length
    // or contents, so that the writes that fill it need not find room piece by piece; false when
    // the system does not. Cutting the file to its length gives back what is set aside past it.
    [[nodiscard]] bool reserve(std::uint64_t length);

    // Cuts the file to `length` bytes.
    [[nodiscard]] bool truncate(std::uint64_t length);

    // Waits until what was written is on the disk.
    [[nodiscard]] bool flush_to_disk();

    // Closes now; false when the system reports a failure of the last writes.
    [[nodiscard]] bool close();

private:
    explicit RegularFile(int descriptor)
        : m_fd(descriptor) {}

    // What a mode asks of each system's open.
    static bool reads(OpenMode mode);
    static bool creates(OpenMode mode);
    static bool exclusive(OpenMode mode);

    // One system call moves at most this much, a size every system accepts.
    static constexpr std::size_t largest_transfer = std::size_t{1} << 30;

    int m_fd = -1;
};

} // namespace velquist::platform
