// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/taxiway_decoder.h"

#include "base/rounding.h"
#include "base/text_case.h"
#include "base/units.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquist::airportdb {

namespace {

using scan::BglImage;

constexpr std::array<std::string_view, 37> parking_names = {
    "Parking",   "N Parking",  "NE Parking", "E Parking", "SE Parking", "S Parking", "SW Parking",
    "W Parking", "NW Parking", "Gate",       "Dock",      "Gate A",     "Gate B",    "Gate C",
    "Gate D",    "Gate E",     "Gate F",     "Gate G",    "Gate H",     "Gate I",    "Gate J",
    "Gate K",    "Gate L",     "Gate M",     "Gate N",    "Gate O",     "Gate P",    "Gate Q",
    "Gate R",    "Gate S",     "Gate T",     "Gate U",    "Gate V",     "Gate W",    "Gate X",
    "Gate Y",    "Gate Z"};

// A block's entries are read in place: decode_taxiway_group hands on only blocks whose entries lie
// wholly inside the record, and so inside the image.
std::int32_t word_in(const std::uint8_t* entry, int offset) {
    const std::uint8_t* b = entry + offset;
    return std::bit_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                       std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
}

double float_in(const std::uint8_t* entry, int offset) {
    return decode_float32(word_in(entry, offset));
}

const std::uint8_t* entries_at(const BglImage& image, std::int64_t q) {
    return image.bytes.data() + q;
}

// Latitude only from the northward move and longitude only from the eastward one.
geo::LatLon offset_point(const geo::CompassOffsets& reference, double x, double y) {
    return {reference.latitude(y), reference.longitude(x)};
}

template <typename T>
void replace_list(StoredList<T>& list, std::int32_t& count_field, std::int32_t count) {
    list.present = true;
    list.lower_bound = 0;
    list.elements.assign(static_cast<std::size_t>(count), T{});
    count_field = count;
}

void decode_points(const BglImage& image, std::int64_t q, std::int32_t count, AirportRecord& record,
                   const geo::CompassOffsets& reference) {
    replace_list(record.taxi_points, record.taxi_point_count, count);
    const std::uint8_t* entry = entries_at(image, q);
    for (TaxiwayPoint& point : record.taxi_points.elements) {
        point.point_kind = word_in(entry, 0);
        const geo::LatLon at = offset_point(reference, float_in(entry, 4), float_in(entry, 8));
        point.lat = at.lat;
        point.lon = at.lon;
        entry += static_cast<std::ptrdiff_t>(TaxiwayBlock::Points);
    }
}

bool decode_parkings(const BglImage& image, std::int64_t q, std::int32_t count,
                     AirportRecord& record, const geo::CompassOffsets& reference) {
    replace_list(record.parkings, record.parking_count, count);
    const std::uint8_t* entry = entries_at(image, q);
    for (ParkingEntry& parking : record.parkings.elements) {
        const geo::LatLon at = offset_point(reference, float_in(entry, 0), float_in(entry, 4));
        parking.lat = at.lat;
        parking.lon = at.lon;
        const auto radius_ft = base::to_i32(float_in(entry, 8) / base::metres_per_foot);
        if (!radius_ft) {
            return false;
        }
        parking.radius_ft = *radius_ft;
        parking.label = parking_label(word_in(entry, 16));
        entry += static_cast<std::ptrdiff_t>(TaxiwayBlock::Parkings);
    }
    return true;
}

void decode_paths(const BglImage& image, std::int64_t q, std::int32_t count,
                  AirportRecord& record) {
    replace_list(record.taxi_paths, record.taxi_path_count, count);
    const std::uint8_t* entry = entries_at(image, q);
    for (TaxiwayPath& path : record.taxi_paths.elements) {
        path.path_kind = word_in(entry, 0);
        path.start_point = word_in(entry, 12);
        path.end_point = word_in(entry, 16);
        path.name = std::to_string(word_in(entry, 28));
        entry += static_cast<std::ptrdiff_t>(TaxiwayBlock::Paths);
    }
}

// The index whose decimal text (as std::to_string writes it) `text` is, or -1 for any other text.
std::int64_t decimal_index(std::string_view text) {
    constexpr std::size_t longest = 10;
    if (text.empty() || text.size() > longest || (text[0] == '0' && text.size() > 1)) {
        return -1;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string name_entry_text(const BglImage& image, std::int64_t q) {
    return q <= std::numeric_limits<std::int32_t>::max()
               ? scan::read_text(image, static_cast<std::int32_t>(q), 8)
               : std::string();
}

// name_entry_text held in place, for the many paths a names block names.
class EntryText {
public:
    EntryText(const BglImage& image, std::int64_t q) {
        const std::int64_t end =
            std::min<std::int64_t>(static_cast<std::int64_t>(image.bytes.size()),
                                   std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
        for (std::int64_t p = std::max<std::int64_t>(q, 0); p < q + 8 && p < end; ++p) {
            const auto byte = image.bytes[static_cast<std::size_t>(p)];
            if (byte != 0) {
                m_chars[m_size++] = static_cast<char>(byte);
            }
        }
    }
    std::string_view view() const { return {m_chars.data(), m_size}; }

private:
    std::array<char, 8> m_chars{};
    std::size_t m_size = 0;
};

// The name entries that exist: those that begin inside the file.
std::int64_t existing_name_entries(const BglImage& image, std::int64_t q, std::int32_t count) {
    if (count <= 0 || q >= image.file_length()) {
        return 0;
    }
    return std::min<std::int64_t>(count, (image.file_length() - q + 7) / 8);
}

// Each name entry i renames the taxiway paths whose name is then the decimal text of i, in
// entry order, so a name that is itself a number can be matched again by a later entry. The
// paths are grouped by their current name to keep this linear in entries and paths. Entries
// that lie wholly beyond the file do not exist: a damaged count cannot make the loop run on.
void rename_by_groups(const BglImage& image, std::int64_t q, std::int32_t count,
                      std::vector<TaxiwayPath>& paths) {
    std::unordered_map<std::string, std::vector<std::size_t>> by_name;
    for (std::size_t j = 0; j < paths.size(); ++j) {
        if (paths[j].is(TaxiwayPathKind::Taxiway)) {
            by_name[paths[j].name].push_back(j);
        }
    }
    for (std::int32_t i = 0; i < count && q < image.file_length(); ++i, q += 8) {
        std::string text = name_entry_text(image, q);
        const auto named = by_name.find(std::to_string(i));
        if (named == by_name.end() || named->first == text) {
            continue;
        }
        std::vector<std::size_t> moved = std::move(named->second);
        by_name.erase(named);
        for (const std::size_t j : moved) {
            paths[j].name = text;
        }
        auto& group = by_name[text];
        group.insert(group.end(), moved.begin(), moved.end());
    }
}

// When no entry's text is the decimal text of an index (names are letters), a renamed path is
// never matched again and the one entry that matches the name "i" is entry i: each path so named
// takes that entry's text, and nothing else changes. That is rename_by_groups' result, found
// without grouping; any other names block is renamed by groups.
void name_taxiways(const BglImage& image, std::int64_t q, std::int32_t count,
                   std::vector<TaxiwayPath>& paths) {
    const std::int64_t entries = existing_name_entries(image, q, count);
    for (std::int64_t i = 0; i < entries; ++i) {
        if (decimal_index(EntryText(image, q + 8 * i).view()) >= 0) {
            rename_by_groups(image, q, count, paths);
            return;
        }
    }
    for (TaxiwayPath& path : paths) {
        if (!path.is(TaxiwayPathKind::Taxiway)) {
            continue;
        }
        const std::int64_t index = decimal_index(path.name);
        if (index >= 0 && index < entries) {
            path.name = EntryText(image, q + 8 * index).view();
        }
    }
}

bool name_runway_paths(AirportRecord& record) {
    for (TaxiwayPath& path : record.taxi_paths.elements) {
        if (!path.is(TaxiwayPathKind::Runway)) {
            continue;
        }
        std::int64_t k = 0;
        const char* first = path.name.data();
        const char* last = first + path.name.size();
        const auto parsed = std::from_chars(first, last, k);
        if (path.name.empty() || parsed.ec != std::errc() || parsed.ptr != last || k < 0 ||
            k > record.runway_count) {
            return false;
        }
        // Index runway_count is the empty spare element behind the runways: "Runway " alone.
        const auto& runways = record.runways.elements;
        const auto index = static_cast<std::size_t>(k);
        path.name = "Runway " + (index < runways.size() ? runways[index].designator : "");
    }
    return true;
}

} // namespace

double decode_float32(std::int32_t word) {
    const auto bits = std::bit_cast<std::uint32_t>(word);
    if ((bits & 0x7F800000u) == 0x7F800000u) {
        return 0;
    }
    return std::bit_cast<float>(bits);
}

// The names as labels show them, in capitals and followed by a space; made once, not per spot.
static const std::array<std::string, parking_names.size()>& parking_label_heads() {
    static const std::array<std::string, parking_names.size()> heads = [] {
        std::array<std::string, parking_names.size()> upper;
        for (std::size_t i = 0; i < parking_names.size(); ++i) {
            upper[i] = base::upper_case(parking_names[i]) + " ";
        }
        return upper;
    }();
    return heads;
}

std::string parking_label(std::int32_t name_word) {
    const auto w = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(name_word) & 0xFFFFFu);
    const auto number = static_cast<std::int32_t>(base::round_half_even(w / 128.0));
    const std::int32_t code = w - 128 * number;
    std::string label;
    if (code >= 1 && code <= static_cast<std::int32_t>(parking_names.size())) {
        label = parking_label_heads()[static_cast<std::size_t>(code - 1)];
    }
    label += std::to_string(number);
    return label;
}

namespace {

// Walks a taxiway group record's blocks and hands each to `blocks`, which decodes it: a block's
// entries must lie within the record, and within the file: a count is only believed as far as the
// record's own bytes can hold that many entries, so no record decodes to lists larger than the
// bytes it came from. A sound record holds its blocks whole, since the airport's walk steps over it
// by its size. The names block ends the walk.
template <typename Blocks>
bool walk_taxiway_blocks(const BglImage& image, std::int32_t record_pos, Blocks& blocks) {
    std::int64_t q = std::int64_t{record_pos} + 8;
    const std::int64_t record_end = std::min<std::int64_t>(
        q + scan::read_word(image, std::int64_t{record_pos} + 4), image.file_length());
    for (;;) {
        const std::int32_t count = scan::read_word(image, q);
        const std::int32_t entry_size = scan::read_word(image, q + 4);
        q += 8;
        const auto block = static_cast<TaxiwayBlock>(entry_size);
        if (block == TaxiwayBlock::Names) {
            return blocks.names(q, count);
        }
        if (block != TaxiwayBlock::Points && block != TaxiwayBlock::Parkings &&
            block != TaxiwayBlock::Paths) {
            return true;
        }
        if (count < 1) {
            continue;
        }
        // Checked before the list is replaced, so a failing block leaves the earlier list whole.
        if (count > max_block_count || count > (record_end - q) / entry_size) {
            return false;
        }
        const bool decoded = block == TaxiwayBlock::Points     ? blocks.points(q, count)
                             : block == TaxiwayBlock::Parkings ? blocks.parkings(q, count)
                                                               : blocks.paths(q, count);
        if (!decoded) {
            return false;
        }
        q += std::int64_t{count} * entry_size;
    }
}

// The blocks decoded into a record's lists.
class RecordBlocks {
public:
    RecordBlocks(const BglImage& image, AirportRecord& record, const geo::LatLon& reference)
        : m_image(image)
        , m_record(record)
        , m_reference(reference.lat, reference.lon) {}

    bool points(std::int64_t q, std::int32_t count) {
        decode_points(m_image, q, count, m_record, m_reference);
        return true;
    }
    bool parkings(std::int64_t q, std::int32_t count) {
        return decode_parkings(m_image, q, count, m_record, m_reference);
    }
    bool paths(std::int64_t q, std::int32_t count) {
        decode_paths(m_image, q, count, m_record);
        return true;
    }
    bool names(std::int64_t q, std::int32_t count) {
        if (m_record.taxi_path_count > 0) {
            name_taxiways(m_image, q, count, m_record.taxi_paths.elements);
            return name_runway_paths(m_record);
        }
        return true;
    }

private:
    const BglImage& m_image;
    AirportRecord& m_record;
    const geo::CompassOffsets m_reference;
};

std::vector<std::uint8_t> emptied(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    return std::move(bytes);
}

// Replaces a stored list: its bytes are written through a writer that takes them over (emptied,
// their storage kept) and gives them back.
class ListWriter {
public:
    // Room for `count` entries of `usual_size` bytes, so that the bytes grow once.
    ListWriter(StoredTaxiwayLists::List& list, std::int32_t count, std::size_t usual_size)
        : m_list(list)
        , m_writer(emptied(list.elements)) {
        m_list.count = count;
        m_writer.reserve(static_cast<std::size_t>(count) * usual_size);
    }
    ~ListWriter() { m_list.elements = m_writer.take(); }
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;

    base::LittleEndianWriter& out() { return m_writer; }

private:
    StoredTaxiwayLists::List& m_list;
    base::LittleEndianWriter m_writer;
};

// The blocks of an airport's first taxiway group written straight as stored lists, for a group
// whose names are letters. Anything else is false, left to RecordBlocks: a failure (whose record is
// as far as it was filled), or names that are numbers (see name_taxiways).
class StoredBlocks {
public:
    StoredBlocks(const BglImage& image, const AirportRecord& runways, const geo::LatLon& reference,
                 StoredTaxiwayLists& lists)
        : m_image(image)
        , m_runways(runways)
        , m_reference(reference.lat, reference.lon)
        , m_lists(lists) {}

    bool points(std::int64_t q, std::int32_t count) {
        // Kind, latitude, longitude.
        ListWriter list(m_lists.points, count, 4 + 8 + 8);
        const std::uint8_t* entry = entries_at(m_image, q);
        for (std::int32_t i = 0; i < count; ++i) {
            list.out().i32(word_in(entry, 0));
            const geo::LatLon at =
                offset_point(m_reference, float_in(entry, 4), float_in(entry, 8));
            list.out().f64(at.lat);
            list.out().f64(at.lon);
            entry += static_cast<std::ptrdiff_t>(TaxiwayBlock::Points);
        }
        return true;
    }

    bool parkings(std::int64_t q, std::int32_t count) {
        // A label of up to 14 letters, latitude, longitude, radius.
        ListWriter list(m_lists.parkings, count, 2 + 14 + 8 + 8 + 4);
        const std::uint8_t* entry = entries_at(m_image, q);
        for (std::int32_t i = 0; i < count; ++i) {
            const geo::LatLon at =
                offset_point(m_reference, float_in(entry, 0), float_in(entry, 4));
            const auto radius_ft = base::to_i32(float_in(entry, 8) / base::metres_per_foot);
            if (!radius_ft) {
                return false;
            }
            list.out().text16(parking_label(word_in(entry, 16)));
            list.out().f64(at.lat);
            list.out().f64(at.lon);
            list.out().i32(*radius_ft);
            entry += static_cast<std::ptrdiff_t>(TaxiwayBlock::Parkings);
        }
        return true;
    }

    bool paths(std::int64_t q, std::int32_t count) {
        m_path_block = q;
        m_lists.paths.count = count;
        return true;
    }

    bool names(std::int64_t q, std::int32_t count) {
        m_names_block = q;
        m_name_count = count;
        return true;
    }

    // The paths written once the walk has met the names block, if any: their names are then known.
    bool write_paths() {
        if (m_lists.paths.count == 0) {
            return true;
        }
        const std::int64_t entries =
            m_names_block ? existing_name_entries(m_image, *m_names_block, m_name_count) : 0;
        for (std::int64_t i = 0; i < entries; ++i) {
            if (decimal_index(EntryText(m_image, *m_names_block + 8 * i).view()) >= 0) {
                return false;
            }
        }
        // Kind, start, end, a name of up to 10 letters.
        ListWriter list(m_lists.paths, m_lists.paths.count, 4 + 4 + 4 + 2 + 10);
        const std::uint8_t* entry = entries_at(m_image, *m_path_block);
        for (std::int32_t i = 0; i < m_lists.paths.count; ++i) {
            const std::int32_t kind = word_in(entry, 0);
            const std::int32_t name = word_in(entry, 28);
            list.out().i32(kind);
            list.out().i32(word_in(entry, 12));
            list.out().i32(word_in(entry, 16));
            if (m_names_block && kind == static_cast<std::int32_t>(TaxiwayPathKind::Taxiway) &&
                name >= 0 && name < entries) {
                list.out().text16(
                    EntryText(m_image, *m_names_block + 8 * std::int64_t{name}).view());
            } else if (m_names_block &&
                       kind == static_cast<std::int32_t>(TaxiwayPathKind::Runway)) {
                if (name < 0 || name > m_runways.runway_count) {
                    return false;
                }
                write_runway_name(list.out(), static_cast<std::size_t>(name));
            } else {
                write_decimal(list.out(), name);
            }
            entry += static_cast<std::ptrdiff_t>(TaxiwayBlock::Paths);
        }
        return true;
    }

private:
    // name_runway_paths' name, "Runway " and the designator (none for the spare element).
    void write_runway_name(base::LittleEndianWriter& out, std::size_t index) const {
        constexpr std::string_view runway = "Runway ";
        const auto& runways = m_runways.runways.elements;
        const std::string_view designator =
            index < runways.size() ? std::string_view(runways[index].designator) : "";
        out.u16(static_cast<std::uint16_t>(runway.size() + designator.size()));
        out.bytes(runway);
        out.bytes(designator);
    }

    // std::to_string's text of the value, stored.
    static void write_decimal(base::LittleEndianWriter& out, std::int32_t value) {
        std::array<char, 12> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        out.text16(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    }

    const BglImage& m_image;
    const AirportRecord& m_runways;
    const geo::CompassOffsets m_reference;
    StoredTaxiwayLists& m_lists;
    std::optional<std::int64_t> m_path_block;
    std::optional<std::int64_t> m_names_block;
    std::int32_t m_name_count = 0;
};

} // namespace

bool decode_taxiway_group(const BglImage& image, std::int32_t record_pos, AirportRecord& record,
                          const geo::LatLon& reference_point) {
    RecordBlocks blocks(image, record, reference_point);
    return walk_taxiway_blocks(image, record_pos, blocks);
}

bool decode_taxiway_group(const BglImage& image, std::int32_t record_pos,
                          const AirportRecord& runways, const geo::LatLon& reference_point,
                          StoredTaxiwayLists& lists) {
    lists.clear();
    StoredBlocks blocks(image, runways, reference_point, lists);
    return walk_taxiway_blocks(image, record_pos, blocks) && blocks.write_paths();
}

} // namespace velquist::airportdb
