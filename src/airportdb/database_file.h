// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/write_behind.h"
#include "platform/regular_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

    // The same reads over bytes held in memory, which must outlive the object: the fuzzers read
    // their inputs this way, without a file per input.
    [[nodiscard]] static DatabaseFile over_bytes(std::span<const std::uint8_t> bytes);

    // The length when the file was opened.
    std::uint64_t length() const { return m_length; }

    // Fills `out` from the 0-based `offset`; false when the file holds fewer bytes there.
    [[nodiscard]] bool read_at(std::uint64_t offset, std::span<std::uint8_t> out);

    // The bytes from `offset` up to `end` (0-based, end excluded), or nullopt when they are not
    // all in the file.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> read_range(std::uint64_t offset,
                                                                      std::uint64_t end);

private:
    DatabaseFile(std::optional<platform::RegularFile> file, std::span<const std::uint8_t> bytes,
                 std::uint64_t length)
        : m_file(std::move(file))
        , m_bytes(bytes)
        , m_length(length) {}

    [[nodiscard]] static std::optional<DatabaseFile> open(std::string_view path,
                                                          platform::OpenMode mode);

    // The file, or none when the bytes are held in memory.
    std::optional<platform::RegularFile> m_file;
    std::span<const std::uint8_t> m_bytes;
    std::uint64_t m_length;
};

// A database file held open for a whole run of appends (a scan's), opened at the first of them, so
// that a run that appends nothing creates no file. Records are gathered behind the file's contents
// and written a buffer at a time, always whole records, still strictly behind what is there; a
// failed write cuts the file back to its length before it, so that no partial record stays behind.
//
// A scan writes a temporary file this way and then puts it in the place of world_airports.dat.
// Any write that fails during the run (a buffer's, or the flush and close at its end) marks the
// run failed for good, and a failed run is never put in place: a full disk keeps the old database.
// A buffer that cannot be written fails the append that fills it, or else the close or the
// putting in place.
class DatabaseAppender {
public:
    static constexpr std::uint64_t unlimited = UINT64_MAX;
    // Records are written once this many bytes of them are gathered.
    static constexpr std::size_t buffer_bytes = std::size_t{1} << 20;
    static constexpr std::size_t buffers_behind = 2;
    // The disk's room is set aside this far ahead of the writes, which then go faster, and given
    // back at the end.
    static constexpr std::uint64_t reserved_ahead = std::uint64_t{8} << 20;

    // `disk_room` stands in for a disk that holds only that many bytes of the file: a write that
    // would take the file past it fails as the system's would. Tests fail a chosen record this
    // way; the program leaves it unlimited.
    explicit DatabaseAppender(std::string path, std::uint64_t disk_room = unlimited)
        : m_path(std::move(path))
        , m_disk_room(disk_room) {}

    // From now on each full buffer is written on a thread of the appender's while the next ones
    // gather, at most `buffers_behind` of them handed over and not yet written, so that the
    // appending thread is not held up by the system's write, nor by one write that takes longer.
    // A write that fails is then learnt at a later buffer's turn, or at the close or the putting in
    // place: that append fails instead, and the run is failed for good all the same, with the file
    // cut back to its length before the failed buffer. The bytes written are the same either way.
    void write_behind();

    // Appends into memory instead of a file (memory()), for the fuzzers; it is never put in place.
    [[nodiscard]] static DatabaseAppender in_memory();
    const std::vector<std::uint8_t>& memory() const { return m_memory; }

    // The file's length with the records gathered for it, opening it when needed; nullopt when it
    // cannot be opened.
    [[nodiscard]] std::optional<std::uint64_t> length();

    // False when these records or the gathered ones before them could not be written; failed()
    // is then true, and every later append fails, for the rest of the run.
    [[nodiscard]] bool append(std::span<const std::uint8_t> bytes);
    // The same for records handed over whole: they are gathered and written as they are, not
    // copied.
    [[nodiscard]] bool append(std::vector<std::uint8_t>&& bytes);

    // A write failed at some point of the run, or the file could not be opened.
    bool failed() const { return m_failed; }

    // Writes the gathered records and closes the file; false when any write of the run failed,
    // this last one included (the file is then cut back to its length before it), or the system
    // reports a failure of the last writes (the file is then cut back to its length at opening).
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
    // Writes what is gathered, or starts writing it behind; false, with the run failed, when that
    // or the write behind before it fails.
    [[nodiscard]] bool write_gathered();
    // Sets the disk's room aside for a write of `size` bytes behind the file's contents, and
    // ahead of it; a disk that cannot changes nothing, the write then finds its room itself.
    void reserve_for(std::size_t size);
    // Cuts the file to its length, giving back the room set aside past it.
    void give_back_reserved();
    // Waits until at most `writes` buffers are being written behind; false, with the file cut
    // back to its length before the buffer that failed and the run failed, when one could not be
    // written whole.
    [[nodiscard]] bool settle_write_behind(std::size_t writes = 0);

    std::string m_path;
    std::uint64_t m_disk_room;
    // On the heap, so that a write behind keeps its file when the appender is moved.
    std::unique_ptr<platform::RegularFile> m_file;
    std::uint64_t m_opened_length = 0;
    // The file's length once every write handed over is done; the gathered records follow it.
    std::uint64_t m_written = 0;
    // The disk's room is set aside up to here.
    std::uint64_t m_reserved = 0;
    // Whole records, as they were appended, and how many bytes they hold.
    WriteBehind::Buffers m_gathered;
    std::size_t m_gathered_bytes = 0;
    bool m_failed = false;
    bool m_in_memory = false;
    std::vector<std::uint8_t> m_memory;
    bool m_write_behind = false;
    // Declared after the file, so that its end waits for the write before the file goes.
    std::unique_ptr<WriteBehind> m_writer;
};

} // namespace velquist::airportdb
