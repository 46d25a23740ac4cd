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

double float_at(const BglImage& image, std::int64_t pos) {
    return decode_float32(scan::read_word(image, pos));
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
    for (TaxiwayPoint& point : record.taxi_points.elements) {
        point.point_kind = scan::read_word(image, q);
        const geo::LatLon at =
            offset_point(reference, float_at(image, q + 4), float_at(image, q + 8));
        point.lat = at.lat;
        point.lon = at.lon;
        q += static_cast<std::int64_t>(TaxiwayBlock::Points);
    }
}

bool decode_parkings(const BglImage& image, std::int64_t q, std::int32_t count,
                     AirportRecord& record, const geo::CompassOffsets& reference) {
    replace_list(record.parkings, record.parking_count, count);
    for (ParkingEntry& parking : record.parkings.elements) {
        const geo::LatLon at = offset_point(reference, float_at(image, q), float_at(image, q + 4));
        parking.lat = at.lat;
        parking.lon = at.lon;
        const auto radius_ft = base::to_i32(float_at(image, q + 8) / base::metres_per_foot);
        if (!radius_ft) {
            return false;
        }
        parking.radius_ft = *radius_ft;
        parking.label = parking_label(scan::read_word(image, q + 16));
        q += static_cast<std::int64_t>(TaxiwayBlock::Parkings);
    }
    return true;
}

void decode_paths(const BglImage& image, std::int64_t q, std::int32_t count,
                  AirportRecord& record) {
    replace_list(record.taxi_paths, record.taxi_path_count, count);
    for (TaxiwayPath& path : record.taxi_paths.elements) {
        path.path_kind = scan::read_word(image, q);
        path.start_point = scan::read_word(image, q + 12);
        path.end_point = scan::read_word(image, q + 16);
        path.name = std::to_string(scan::read_word(image, q + 28));
        q += static_cast<std::int64_t>(TaxiwayBlock::Paths);
    }
}

// Each name entry i renames the taxiway paths whose name is then the decimal text of i, in
// entry order, so a name that is itself a number can be matched again by a later entry. The
// paths are grouped by their current name to keep this linear in entries and paths. Entries
// that lie wholly beyond the file do not exist: a damaged count cannot make the loop run on.
void name_taxiways(const BglImage& image, std::int64_t q, std::int32_t count,
                   std::vector<TaxiwayPath>& paths) {
    std::unordered_map<std::string, std::vector<std::size_t>> by_name;
    for (std::size_t j = 0; j < paths.size(); ++j) {
        if (paths[j].is(TaxiwayPathKind::Taxiway)) {
            by_name[paths[j].name].push_back(j);
        }
    }
    for (std::int32_t i = 0; i < count && q < image.file_length(); ++i, q += 8) {
        std::string text = q <= std::numeric_limits<std::int32_t>::max()
                               ? scan::read_text(image, static_cast<std::int32_t>(q), 8)
                               : std::string();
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

// A block's entries must lie within the record, and within the file: a count is only believed as
// far as the record's own bytes can hold that many entries, so no record decodes to lists larger
// than the bytes it came from. A sound record holds its blocks whole, since the airport's walk
// steps over it by its size.
bool decode_taxiway_group(const BglImage& image, std::int32_t record_pos, AirportRecord& record,
                          const geo::LatLon& reference_point) {
    const geo::CompassOffsets reference(reference_point.lat, reference_point.lon);
    std::int64_t q = std::int64_t{record_pos} + 8;
    const std::int64_t record_end = std::min<std::int64_t>(
        q + scan::read_word(image, std::int64_t{record_pos} + 4), image.file_length());
    for (;;) {
        const std::int32_t count = scan::read_word(image, q);
        const std::int32_t entry_size = scan::read_word(image, q + 4);
        q += 8;
        const auto block = static_cast<TaxiwayBlock>(entry_size);
        if (block == TaxiwayBlock::Names) {
            if (record.taxi_path_count > 0) {
                name_taxiways(image, q, count, record.taxi_paths.elements);
                return name_runway_paths(record);
            }
            return true;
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
        if (block == TaxiwayBlock::Points) {
            decode_points(image, q, count, record, reference);
        } else if (block == TaxiwayBlock::Parkings) {
            if (!decode_parkings(image, q, count, record, reference)) {
                return false;
            }
        } else {
            decode_paths(image, q, count, record);
        }
        q += std::int64_t{count} * entry_size;
    }
}

} // namespace velquist::airportdb
