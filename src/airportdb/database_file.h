// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regular_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::airportdb {

// world_airports.dat held open for the length of one reading operation: every operation opens the
// file, does its work and closes it, so no handle outlives a call. Opening creates a missing file
// empty, so that a database listed once counts as present afterwards. Only a
// regular file is opened: anything else of that name cannot be opened.
class DatabaseFile {
public:
    [[nodiscard]] static std::optional<DatabaseFile> open_for_reading(std::string_view path);

    // The length when the file was opened.
    std::uint64_t length() const { return m_length; }

    // Fills `out` from the 0-based `offset`; false when the file holds fewer bytes there.
    [[nodiscard]] bool read_at(std::uint64_t offset, std::span<std::uint8_t> out);

    // The bytes from `offset` up to `end` (0-based, end excluded), or nullopt when they are not
    // all in the file.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> read_range(std::uint64_t offset,
                                                                      std::uint64_t end);

private:
    DatabaseFile(std::string_view path, platform::RegularFile file, std::uint64_t length)
        : m_path(path)
        , m_file(std::move(file))
        , m_length(length) {}

    [[nodiscard]] static std::optional<DatabaseFile> open(std::string_view path,
                                                          platform::OpenMode mode);

    std::string m_path;
    platform::RegularFile m_file;
    std::uint64_t m_length;
};

// A database file held open for a whole run of appends (a scan's), opened at the first of them, so
// that a run that appends nothing creates no file. Each record goes behind the file's contents in
// one write; a failed write cuts the file back to its length before it, so that no partial record
// stays behind.
//
// A scan writes a temporary file this way and then puts it in the place of world_airports.dat.
// Any write that fails during the run (an append, or the flush and close at its end) marks the
// run failed for good, and a failed run is never put in place: a full disk keeps the old database.
class DatabaseAppender {
public:
    static constexpr std::uint64_t unlimited = UINT64_MAX;

    // `disk_room` stands in for a disk that holds only that many bytes of the file: a write that
    // would take the file past it fails as the system's would. Tests fail a chosen record this
    // way; the program leaves it unlimited.
    explicit DatabaseAppender(std::string path, std::uint64_t disk_room = unlimited)
        : m_path(std::move(path))
        , m_disk_room(disk_room) {}

    // The file's length, opening it when needed; nullopt when it cannot be opened.
    [[nodiscard]] std::optional<std::uint64_t> length();

    // False when this record could not be written; failed() is then true for the rest of the run.
    [[nodiscard]] bool append(std::span<const std::uint8_t> bytes);

    // A write failed at some point of the run, or the file could not be opened.
    bool failed() const { return m_failed; }

    // Closes the file; false when the system reports a failure of the last writes, in which case
    // the file is cut back to its length at opening.
    [[nodiscard]] bool close();

    // The end of a run that wrote a file of its own: when every write succeeded, the file is
    // flushed to the disk, closed and renamed over `target`, whose folder is then flushed, so
    // that a crash leaves the old `target` or the whole new one. Otherwise, or when any of these
    // steps fails, the file is deleted and `target` stays exactly as it was. True when the file
    // took `target`'s place.
    [[nodiscard]] bool put_in_place(std::string_view target);

    // Closes and deletes the file of a run that is abandoned.
    void discard();

private:
    std::string m_path;
    std::uint64_t m_disk_room;
    std::optional<platform::RegularFile> m_file;
    std::uint64_t m_opened_length = 0;
    std::uint64_t m_length = 0;
    bool m_failed = false;
};

} // namespace velquist::airportdb
