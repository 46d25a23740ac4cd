// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "airportdb/airport_record_codec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::airportdb {

inline constexpr std::string_view database_file_name = "world_airports.dat";

// world_airports.dat is a plain sequence of records with no index: each record's head (`name`,
// `icao`, `next_pos`) is its index entry, and positions in the file count from 1. Every operation
// opens the file in the program folder, creating it empty when missing, and closes it again.
//
// A walk follows `next_pos` to the end of the file. It passes over a record whose `name` and
// `icao` are both empty (such a record is neither listed nor loaded), and it ends early only at a
// damaged spot: a head that does not fit in the file, or a `next_pos` that does not lead past the
// record's own head or points past the end. So it never loops, never reads outside the file nor
// yields more than the file holds, and one record with an empty field hides nothing behind it.

struct AirportHead {
    std::string name;
    std::string icao;
    std::int32_t position;

    bool operator==(const AirportHead&) const = default;
};

struct AirportList {
    std::vector<AirportHead> heads;
    // The file could not be opened (or created).
    bool unreadable = false;
    // The walk stopped at a damaged spot before the end of the file.
    bool damaged = false;
};

// How a walk over the heads ended, and how many it listed.
struct AirportWalkEnd {
    std::size_t listed = 0;
    // Every record walked, also one with neither `name` nor `icao`: what a scan appended.
    std::size_t records = 0;
    bool unreadable = false;
    bool damaged = false;
};

// Calls visit(head) for every listed record in file order, holding no more than one head, so a
// database of any size is walked in constant memory.
[[nodiscard]] AirportWalkEnd walk_airports(std::string_view program_folder,
                                           const std::function<void(const AirportHead&)>& visit);

class DatabaseFile;

// walk_airports, load_airport and find_airports over a database already opened (or held in
// memory, DatabaseFile::over_bytes); the operations by program folder open the file and call
// these.
[[nodiscard]] AirportWalkEnd walk_airports(DatabaseFile& file,
                                           const std::function<void(const AirportHead&)>& visit);
[[nodiscard]] std::optional<AirportRecord> load_airport(DatabaseFile& file, std::int32_t position);

// The heads in file order, and whether the walk got to the end of the file.
[[nodiscard]] AirportList read_airport_list(std::string_view program_folder);

// The heads in file order; what the picker lists.
std::vector<AirportHead> list_airports(std::string_view program_folder);

// The whole record starting at `position`; nullopt when no complete record starts there (or its
// `name` and `icao` are both empty).
[[nodiscard]] std::optional<AirportRecord> load_airport(std::string_view program_folder,
                                                        std::int32_t position);

// Appends the record behind the file's contents with its final `next_pos` (its start position
// plus its stored size), serialised once and written in one piece, and sets `record.next_pos`.
// False when nothing was written: the file could not be opened, the record would reach beyond
// 32-bit positions, or the write failed, in which case the file is cut back to its earlier length
// and `record` is left as it was.
[[nodiscard]] bool append_airport(std::string_view program_folder, AirportRecord& record);

enum class Appended { Yes, TooLarge, Failed };

class DatabaseAppender;

// Records encoded back to back as the database stores them, their next_pos still to be set where
// they are appended: a scan's worker threads encode a file's airports that one writer appends in
// order, all in one piece.
class EncodedRecords {
public:
    // Adds the record when its bytes fit in `room`, which is then lowered by them; false, with
    // nothing added, when they do not.
    bool add(const AirportRecord& record, std::uint64_t& room);
    // The same for a record whose taxiway lists are held stored in `lists`.
    bool add(const AirportRecord& record, const StoredTaxiwayLists& lists, std::uint64_t& room);
    std::size_t count() const { return m_next_pos_at.size(); }
    std::size_t size() const { return m_bytes.size(); }

private:
    template <typename Encode>
    bool add_encoded(const AirportRecord& record, std::uint64_t& room, const Encode& encode);

    friend std::optional<std::size_t> append_encoded(DatabaseAppender& database,
                                                     EncodedRecords&& records);
    std::vector<std::uint8_t> m_bytes;
    // Where each record's next_pos lies, and where the record ends.
    std::vector<std::size_t> m_next_pos_at;
    std::vector<std::size_t> m_ends;
};

// Appends the records behind the file's contents with their final next_pos written in, handing
// their bytes over rather than copying them; the number appended (all of them), or nullopt when
// none was: the file could not be opened, they would reach beyond 32-bit positions or the append
// failed.
[[nodiscard]] std::optional<std::size_t> append_encoded(DatabaseAppender& database,
                                                        EncodedRecords&& records);

// append_airport into a database file held open (the scan builds its own file before it takes
// world_airports.dat's place), and only when the stored record fits in `room`, which is then
// lowered by the record's size. TooLarge writes nothing; Failed is a failure of the append.
[[nodiscard]] Appended append_airport_to(DatabaseAppender& database, AirportRecord& record,
                                         std::uint64_t& room);

// The last record whose line text (icao + " - " + name) equals `line`, exactly.
[[nodiscard]] std::optional<AirportRecord> find_airport(std::string_view program_folder,
                                                        std::string_view line);

struct FoundAirports {
    std::optional<AirportRecord> departure;
    std::optional<AirportRecord> destination;
};

// One walk for both texts, the last match of each winning; a record may match both.
[[nodiscard]] FoundAirports find_airports(std::string_view program_folder,
                                          std::string_view departure_text,
                                          std::string_view destination_text);
[[nodiscard]] FoundAirports find_airports(DatabaseFile& file, std::string_view departure_text,
                                          std::string_view destination_text);

// The records starting at two positions a walk already found, with no walk; 0 stands for none.
[[nodiscard]] FoundAirports load_airports(std::string_view program_folder, std::int32_t departure,
                                          std::int32_t destination);

} // namespace velquist::airportdb
