// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"

#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"
#include "base/little_endian.h"
#include "platform/paths.h"

#include <algorithm>
#include <limits>

namespace velquist::airportdb {

namespace {

// Walks, loads, searches and appends the records of the database file, whose only index is the
// chain of heads. Walking and searching run through `walk`, which takes heads from a `HeadWindow`;
// a search keeps just the matching positions and hands them to `load_both`, which loads through
// `load_at`. Appending encodes into an `EncodedRecords` first, then `append_encoded` fills in each
// next_pos from the file's current length and writes the block. Positions are 1-based and file
// offsets 0-based, so the two differ by one wherever they meet.
struct StoredHead {
    std::string name;
    std::string icao;
    std::int32_t next_pos = 0;
    // The bytes the head takes in the file.
    std::int64_t size = 0;
};

std::string database_path(std::string_view program_folder) {
    return platform::join_path(program_folder, database_file_name);
}

// Most heads are short: one read of this many bytes usually holds the whole head.
constexpr std::uint64_t head_chunk = 256;
// Two texts of at most 65535 bytes with their counts, and next_pos.
constexpr std::uint64_t longest_head = 2 + 0xFFFF + 2 + 0xFFFF + 4;

// Each field is read only if the one before it was, so a missing next_pos stands for a failure
// anywhere in the head. The reader's position after the last field is the head's size: with a
// 2-byte name and a 4-byte icao that is 2 + 2 + 2 + 4 + 4 = 14.
std::optional<StoredHead> parse_head(std::span<const std::uint8_t> bytes) {
    base::LittleEndianReader in(bytes);
    auto name = in.text16();
    auto icao = name ? in.text16() : std::nullopt;
    const auto next_pos = icao ? in.i32() : std::nullopt;
    if (!next_pos) {
        return std::nullopt;
    }
    return StoredHead{std::move(*name), std::move(*icao), *next_pos,
                      static_cast<std::int64_t>(in.position())};
}

// The head of the record at the 0-based `offset`, or nullopt when it does not fit in the file.
std::optional<StoredHead> read_head(DatabaseFile& file, std::uint64_t offset) {
    // The offset must not lie past the end of the file, or this unsigned subtraction wraps;
    // `load_at` checks the position first.
    const std::uint64_t available = file.length() - offset;
    // The second try starts again from the same offset with more bytes. With 1000 bytes left it
    // reads 256, then 1000 if the head did not parse.
    for (const std::uint64_t size :
         {std::min(available, head_chunk), std::min(available, longest_head)}) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        if (!file.read_at(offset, bytes)) {
            return std::nullopt;
        }
        if (auto head = parse_head(bytes)) {
            return head;
        }
        // This read already reached the end of the file, so a larger one could add nothing.
        if (size == available) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A walk reads the file a window at a time, a MiB holding the heads of hundreds of records, rather
// than once per record. The window always holds a whole head's room from the offset asked for, so
// a head parses from it exactly as from the file.
class HeadWindow {
public:
    static constexpr std::uint64_t window_bytes = std::uint64_t{1} << 20;
    static_assert(window_bytes >= longest_head);

    explicit HeadWindow(DatabaseFile& file)
        : m_file(file) {}

    // The head of the record at the 0-based `offset`, or nullopt when it does not fit in the file.
    std::optional<StoredHead> head_at(std::uint64_t offset) {
        // The most a head could need from here, or what is left of the file if that is less.
        // Asking for this much up front means a parse that fails does so because of the file, not
        // because the window was cut short.
        const std::uint64_t wanted = std::min(m_file.length() - offset, longest_head);
        // The first test keeps the unsigned subtraction in the second from wrapping. At the start
        // the window is empty, and as `walk` asks only for offsets inside the file, `wanted` is at
        // least 1 and forces the first read.
        if (offset < m_start || offset - m_start + wanted > m_bytes.size()) {
            m_bytes.resize(
                static_cast<std::size_t>(std::min(m_file.length() - offset, window_bytes)));
            m_start = offset;
            if (!m_file.read_at(offset, m_bytes)) {
                // An emptied window cannot satisfy a later call with bytes that were never read.
                m_bytes.clear();
                return std::nullopt;
            }
        }
        return parse_head(std::span<const std::uint8_t>(m_bytes).subspan(
            static_cast<std::size_t>(offset - m_start), static_cast<std::size_t>(wanted)));
    }

private:
    DatabaseFile& m_file;
    std::vector<std::uint8_t> m_bytes;
    // The 0-based file offset of the first byte in `m_bytes`.
    std::uint64_t m_start = 0;
};

// Follows next_pos from position 1 and calls visit(head, position) for every record that has a
// name or an ICAO identifier. False when the walk stopped at a damaged spot. A next_pos must lead
// past its own head: heads that overlap would let a small file yield more text than it holds.
template <typename Visit>
bool walk(DatabaseFile& file, Visit&& visit, std::size_t* records = nullptr) {
    // One past the last position: a file of 300 bytes ends at 301, which is also the next_pos of
    // its last record.
    const std::int64_t end = static_cast<std::int64_t>(file.length()) + 1;
    HeadWindow window(file);
    std::int64_t position = 1;
    while (position < end) {
        const auto head = window.head_at(static_cast<std::uint64_t>(position - 1));
        // A head takes at least 8 bytes, so a next_pos that passes this test moves the walk
        // forward and the loop must end.
        if (!head || head->next_pos < position + head->size || head->next_pos > end) {
            return false;
        }
        // Counted before the test for empty texts, so the count includes records that are not
        // visited.
        if (records) {
            ++*records;
        }
        if (!head->name.empty() || !head->icao.empty()) {
            // The cast loses nothing: the position is either 1 or an earlier head's 32-bit
            // next_pos.
            visit(*head, static_cast<std::int32_t>(position));
        }
        position = head->next_pos;
    }
    return true;
}

// Checks the position before turning it into an offset, reads the head to learn where the record
// ends, then reads and decodes the bytes up to there. The position may come straight from a
// caller, so it is not assumed to be one a walk has found.
std::optional<AirportRecord> load_at(DatabaseFile& file, std::int32_t position) {
    if (position < 1 || static_cast<std::uint64_t>(position) > file.length()) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint64_t>(position - 1);
    const auto head = read_head(file, offset);
    if (!head || head->next_pos <= position ||
        static_cast<std::uint64_t>(head->next_pos) > file.length() + 1) {
        return std::nullopt;
    }
    const auto bytes = file.read_range(offset, static_cast<std::uint64_t>(head->next_pos - 1));
    if (!bytes) {
        return std::nullopt;
    }
    auto record = decode_airport_record(*bytes);
    // The rule of `walk` applied to a direct load: a record it would pass over is not returned
    // here either.
    if (!record || (record->name.empty() && record->icao.empty())) {
        return std::nullopt;
    }
    return record;
}

// Position 0 stands for no record; one record that is both is loaded once.
FoundAirports load_both(DatabaseFile& file, std::int32_t departure, std::int32_t destination) {
    FoundAirports found;
    if (departure != 0) {
        found.departure = load_at(file, departure);
    }
    // Also taken when both are 0, where it copies an empty result.
    if (destination == departure) {
        found.destination = found.departure;
    } else if (destination != 0) {
        found.destination = load_at(file, destination);
    }
    return found;
}

} // namespace

AirportWalkEnd walk_airports(std::string_view program_folder,
                             const std::function<void(const AirportHead&)>& visit) {
    auto file = DatabaseFile::open_for_reading(database_path(program_folder));
    if (!file) {
        AirportWalkEnd end;
        end.unreadable = true;
        return end;
    }
    return walk_airports(*file, visit);
}

// The head passed to `visit` is a temporary, so a callback that wants to keep it must copy it.
// `listed` counts the calls, while `records` also takes in the records passed over.
AirportWalkEnd walk_airports(DatabaseFile& file,
                             const std::function<void(const AirportHead&)>& visit) {
    AirportWalkEnd end;
    end.damaged = !walk(
        file,
        [&](const StoredHead& head, std::int32_t position) {
            ++end.listed;
            visit(AirportHead{head.name, head.icao, position});
        },
        &end.records);
    return end;
}

// When the walk stops at damage, the heads found before that spot stay in the list, with `damaged`
// set beside them.
AirportList read_airport_list(std::string_view program_folder) {
    AirportList list;
    const AirportWalkEnd end = walk_airports(
        program_folder, [&list](const AirportHead& head) { list.heads.push_back(head); });
    list.unreadable = end.unreadable;
    list.damaged = end.damaged;
    return list;
}

// Drops both flags, so an empty result may mean an unreadable file as well as one with nothing to
// list.
std::vector<AirportHead> list_airports(std::string_view program_folder) {
    return read_airport_list(program_folder).heads;
}

std::optional<AirportRecord> load_airport(std::string_view program_folder, std::int32_t position) {
    auto file = DatabaseFile::open_for_reading(database_path(program_folder));
    if (!file) {
        return std::nullopt;
    }
    return load_at(*file, position);
}

std::optional<AirportRecord> load_airport(DatabaseFile& file, std::int32_t position) {
    return load_at(file, position);
}

bool append_airport(std::string_view program_folder, AirportRecord& record) {
    // The largest possible room, so the size limit never turns a record away here.
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
    DatabaseAppender database(database_path(program_folder));
    // `append_airport_to` sets next_pos as soon as its append succeeds, but closing can still
    // fail; the old value is kept to put back in that case.
    const std::int32_t next_pos = record.next_pos;
    const bool appended = append_airport_to(database, record, room) == Appended::Yes;
    if (!database.close()) {
        record.next_pos = next_pos;
        return false;
    }
    return appended;
}

bool EncodedRecords::add(const AirportRecord& record, std::uint64_t& room) {
    return add_encoded(record, room, [&record](base::LittleEndianWriter& out) {
        encode_airport_record(record, out);
    });
}

bool EncodedRecords::add(const AirportRecord& record, const StoredTaxiwayLists& lists,
                         std::uint64_t& room) {
    return add_encoded(record, room, [&](base::LittleEndianWriter& out) {
        encode_airport_record(record, lists, out);
    });
}

// Encoded in place behind the records before, and taken back when too large.
template <typename Encode>
bool EncodedRecords::add_encoded(const AirportRecord& record, std::uint64_t& room,
                                 const Encode& encode) {
    // The buffer is moved into the writer and taken back after encoding, so earlier records are
    // not copied into a separate one. `start` marks where this record begins, for its size and for
    // undoing it.
    const std::size_t start = m_bytes.size();
    base::LittleEndianWriter writer(std::move(m_bytes));
    encode(writer);
    m_bytes = writer.take();
    const std::size_t size = m_bytes.size() - start;
    if (size > room) {
        // Cuts off just this record; `room` and the two index vectors have not been touched yet.
        m_bytes.resize(start);
        return false;
    }
    room -= size;
    // Both entries are relative to the start of `m_bytes`, not to the file. Records of 40 and 60
    // bytes give ends of 40 and 100.
    m_next_pos_at.push_back(start + next_pos_offset(record));
    m_ends.push_back(m_bytes.size());
    return true;
}

std::optional<std::size_t> append_encoded(DatabaseAppender& database, EncodedRecords&& records) {
    const auto length = database.length();
    if (!length) {
        return std::nullopt;
    }
    const std::uint64_t start = *length + 1;
    // The sum is the last record's next_pos, the largest value to be stored, so testing it covers
    // the others. The test comes before any byte is changed.
    if (start + records.m_bytes.size() >
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    const std::size_t count = records.count();
    for (std::size_t i = 0; i < count; ++i) {
        // With 100 bytes in the file `start` is 101, so records ending at 40 and 100 get next_pos
        // 141 and 201. The loop below stores each value low byte first, over the one the encoder
        // wrote.
        const auto next_pos = static_cast<std::uint32_t>(start + records.m_ends[i]);
        std::uint8_t* const at = records.m_bytes.data() + records.m_next_pos_at[i];
        for (int byte = 0; byte < 4; ++byte) {
            at[byte] = static_cast<std::uint8_t>(next_pos >> (8 * byte));
        }
    }
    if (!database.append(std::move(records.m_bytes))) {
        return std::nullopt;
    }
    return count;
}

Appended append_airport_to(DatabaseAppender& database, AirportRecord& record, std::uint64_t& room) {
    EncodedRecords encoded;
    // Works on a copy, so the caller's `room` is lowered only once the append has succeeded.
    std::uint64_t left = room;
    if (!encoded.add(record, left)) {
        return Appended::TooLarge;
    }
    // Length and size are both taken before the append, which makes the file longer and moves the
    // encoded bytes away.
    const auto length = database.length();
    const std::size_t size = encoded.size();
    if (!length || !append_encoded(database, std::move(encoded))) {
        return Appended::Failed;
    }
    // The same value `append_encoded` wrote into the file: 100 bytes before and a record of 40
    // give 141.
    record.next_pos = static_cast<std::int32_t>(*length + 1 + size);
    room = left;
    return Appended::Yes;
}

std::optional<AirportRecord> find_airport(std::string_view program_folder, std::string_view line) {
    // The same text on both sides finds the same position, so the record is loaded only once.
    return find_airports(program_folder, line, line).departure;
}

FoundAirports find_airports(std::string_view program_folder, std::string_view departure_text,
                            std::string_view destination_text) {
    auto file = DatabaseFile::open_for_reading(database_path(program_folder));
    if (!file) {
        return {};
    }
    return find_airports(*file, departure_text, destination_text);
}

FoundAirports find_airports(DatabaseFile& file, std::string_view departure_text,
                            std::string_view destination_text) {
    std::int32_t departure = 0;
    std::int32_t destination = 0;
    // The result of the walk is not used: matches found before a damaged spot still count. Each
    // later match overwrites the position, and no whole record is loaded until the walk is over.
    walk(file, [&](const StoredHead& head, std::int32_t position) {
        const std::string line = line_text(head.icao, head.name);
        if (line == departure_text) {
            departure = position;
        }
        if (line == destination_text) {
            destination = position;
        }
    });
    return load_both(file, departure, destination);
}

// Each side is loaded on its own, so a position that yields no record leaves only that side empty.
FoundAirports load_airports(std::string_view program_folder, std::int32_t departure,
                            std::int32_t destination) {
    auto file = DatabaseFile::open_for_reading(database_path(program_folder));
    if (!file) {
        return {};
    }
    return load_both(*file, departure, destination);
}

} // namespace velquist::airportdb
