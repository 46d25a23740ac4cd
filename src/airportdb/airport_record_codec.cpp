// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_record_codec.h"

#include "base/field_reader.h"
#include "base/little_endian.h"

#include <algorithm>
#include <string_view>

namespace velquist::airportdb {

namespace {

using base::FieldReader;
using base::LittleEndianWriter;

// Converts an AirportRecord to and from its little-endian stored bytes. The fields carry no tags,
// so their order is the format, and the write and read overloads have to change together. The head
// and runways come first, then the three taxiway lists, with a separate count behind each list.
// Both encoders share the code for the first part; they differ in whether the taxiway elements are
// still to be encoded or already are bytes. Decoding runs through one reader, then checks its
// state and the counts before giving a record.
constexpr std::size_t max_text = 0xFFFF;

void write(LittleEndianWriter& w, const RunwayEntry& r) {
    w.text16(r.designator);
    w.text16(r.designator_recip);
    w.f64(r.end1_lat);
    w.f64(r.end1_lon);
    w.f64(r.end2_lat);
    w.f64(r.end2_lon);
    w.i32(r.elevation_ft);
    w.i16(r.mag_heading);
    w.i16(r.mag_heading_recip);
    w.i32(r.length_raw);
    w.i32(r.width_raw);
    w.text16(r.ils_freq);
    w.text16(r.ils_freq_recip);
}

void write(LittleEndianWriter& w, const TaxiwayPoint& p) {
    w.i32(p.point_kind);
    w.f64(p.lat);
    w.f64(p.lon);
}

void write(LittleEndianWriter& w, const ParkingEntry& p) {
    w.text16(p.label);
    w.f64(p.lat);
    w.f64(p.lon);
    w.i32(p.radius_ft);
}

void write(LittleEndianWriter& w, const TaxiwayPath& p) {
    w.i32(p.path_kind);
    w.i32(p.start_point);
    w.i32(p.end_point);
    w.text16(p.name);
}

// An absent list is just a 16-bit zero. A present one has 1, its element count and its lower bound
// before the elements, so an empty present list takes 2 + 4 + 4 = 10 bytes. For runways the
// element count includes the empty element at the end.
template <typename T> void write_list(LittleEndianWriter& w, const StoredList<T>& list) {
    if (!list.present) {
        w.u16(0);
        return;
    }
    w.u16(1);
    w.u32(static_cast<std::uint32_t>(list.elements.size()));
    w.i32(list.lower_bound);
    for (const T& element : list.elements) {
        write(w, element);
    }
}

// The fewest bytes an element can take, to bound an element count by the bytes left.
template <typename T> constexpr std::size_t min_stored_size();
template <> constexpr std::size_t min_stored_size<RunwayEntry>() {
    // Four empty texts take two length bytes each; the 48 are four doubles, four 32-bit values and
    // two 16-bit ones. That makes 56, and a new field in RunwayEntry has to be added here too.
    return 2 + 2 + 48 + 2 + 2;
}
template <> constexpr std::size_t min_stored_size<TaxiwayPoint>() {
    return 20;
}
template <> constexpr std::size_t min_stored_size<ParkingEntry>() {
    return 2 + 16 + 4;
}
template <> constexpr std::size_t min_stored_size<TaxiwayPath>() {
    return 12 + 2;
}

void read(FieldReader& in, RunwayEntry& r) {
    in.text(r.designator);
    in.text(r.designator_recip);
    in.f64(r.end1_lat);
    in.f64(r.end1_lon);
    in.f64(r.end2_lat);
    in.f64(r.end2_lon);
    in.i32(r.elevation_ft);
    in.i16(r.mag_heading);
    in.i16(r.mag_heading_recip);
    in.i32(r.length_raw);
    in.i32(r.width_raw);
    in.text(r.ils_freq);
    in.text(r.ils_freq_recip);
}

void read(FieldReader& in, TaxiwayPoint& p) {
    in.i32(p.point_kind);
    in.f64(p.lat);
    in.f64(p.lon);
}

void read(FieldReader& in, ParkingEntry& p) {
    in.text(p.label);
    in.f64(p.lat);
    in.f64(p.lon);
    in.i32(p.radius_ft);
}

void read(FieldReader& in, TaxiwayPath& p) {
    in.i32(p.path_kind);
    in.i32(p.start_point);
    in.i32(p.end_point);
    in.text(p.name);
}

template <typename T> void read_list(FieldReader& in, StoredList<T>& list) {
    std::uint16_t dimensions = 0;
    in.u16(dimensions);
    // A zero leaves the list as it came in, which is absent for the fresh record being decoded.
    if (!in.ok() || dimensions == 0) {
        return;
    }
    if (dimensions != 1) {
        in.fail();
        return;
    }
    std::uint32_t count = 0;
    in.u32(count);
    in.i32(list.lower_bound);
    // The count is checked before resize, so a corrupt one cannot ask for storage far beyond the
    // input. With 280 bytes left, at most 280 / 56 = 5 runways are accepted. Dividing the bytes
    // left also avoids a product that could overflow.
    if (!in.ok() || count > in.remaining() / min_stored_size<T>()) {
        in.fail();
        return;
    }
    list.present = true;
    list.elements.resize(count);
    for (T& element : list.elements) {
        read(in, element);
        if (!in.ok()) {
            return;
        }
    }
}

// Ties the separately stored count to the list: an absent list needs 0, and two runways with a
// spare of 1 need three elements.
template <typename T>
bool count_agrees(const StoredList<T>& list, std::int32_t count, std::size_t spare) {
    if (!list.present) {
        return count == 0;
    }
    // The sign is tested before the cast: a count of -1 would become the largest size_t, and
    // adding a spare of 1 would wrap it to 0, agreeing with an empty list.
    return count >= 0 && list.elements.size() == static_cast<std::size_t>(count) + spare;
}

// Room for a record whose texts are of the usual lengths, so that its buffer is allocated once;
// a longer record only grows it again.
std::size_t foreseen_size(const AirportRecord& r) {
    constexpr std::size_t head = 256;
    constexpr std::size_t usual_text = 16;
    // A runway has four texts, so it is foreseen at 56 + 4 * 16 = 120 bytes; two runways with
    // their empty third element come to 360.
    return head + r.runways.elements.size() * (min_stored_size<RunwayEntry>() + 4 * usual_text) +
           r.taxi_points.elements.size() * min_stored_size<TaxiwayPoint>() +
           r.parkings.elements.size() * (min_stored_size<ParkingEntry>() + usual_text) +
           r.taxi_paths.elements.size() * (min_stored_size<TaxiwayPath>() + usual_text);
}

// Every field before the taxiway lists.
void write_head_and_runways(LittleEndianWriter& w, const AirportRecord& r) {
    w.text16(r.name);
    w.text16(r.icao);
    w.i32(r.next_pos);
    w.f64(r.latitude);
    w.f64(r.longitude);
    w.i32(r.elevation_ft);
    // decode_airport_record repeats this order. A swap on one side would not fail, but would put a
    // frequency under another service.
    for (const std::string* text :
         {&r.freq_clearance, &r.freq_ground, &r.freq_tower, &r.freq_departure, &r.freq_approach,
          &r.freq_center, &r.freq_atis}) {
        w.text16(*text);
    }
    write_list(w, r.runways);
    w.i32(r.runway_count);
}

} // namespace

std::vector<std::uint8_t> encode_airport_record(const AirportRecord& record) {
    LittleEndianWriter w;
    encode_airport_record(record, w);
    return w.take();
}

void encode_airport_record(const AirportRecord& r, LittleEndianWriter& w) {
    w.reserve(foreseen_size(r));
    write_head_and_runways(w, r);
    write_list(w, r.taxi_points);
    w.i32(r.taxi_point_count);
    write_list(w, r.parkings);
    w.i32(r.parking_count);
    write_list(w, r.taxi_paths);
    w.i32(r.taxi_path_count);
}

void StoredTaxiwayLists::clear() {
    // The count has to be reset along with the bytes, since the encoder below decides from it
    // whether a list is present.
    for (List* list : {&points, &parkings, &paths}) {
        list->elements.clear();
        list->count = 0;
    }
}

void encode_airport_record(const AirportRecord& r, const StoredTaxiwayLists& lists,
                           LittleEndianWriter& w) {
    // The sizes added here are bytes, not numbers of elements, because these lists hold encoded
    // data.
    w.reserve(foreseen_size(r) + lists.points.elements.size() + lists.parkings.elements.size() +
              lists.paths.elements.size());
    write_head_and_runways(w, r);
    for (const StoredTaxiwayLists::List* list : {&lists.points, &lists.parkings, &lists.paths}) {
        // Presence follows from the count, so a list without elements is written as absent. Three
        // taxiway points give 1, 3, a lower bound of 0, their 60 bytes and 3 again, the same
        // layout write_list and the count behind it produce.
        if (list->count > 0) {
            w.u16(1);
            w.u32(static_cast<std::uint32_t>(list->count));
            w.i32(0);
            w.bytes(std::string_view(reinterpret_cast<const char*>(list->elements.data()),
                                     list->elements.size()));
        } else {
            w.u16(0);
        }
        w.i32(list->count);
    }
}

std::size_t next_pos_offset(const AirportRecord& record) {
    // Counts the two length words and the texts ahead of next_pos: a 10-byte name and a 4-byte
    // ICAO give 2 + 10 + 2 + 4 = 18. A field placed before next_pos in write_head_and_runways
    // would have to be added here.
    return 2 + std::min(record.name.size(), max_text) + 2 + std::min(record.icao.size(), max_text);
}

std::optional<AirportRecord> decode_airport_record(std::span<const std::uint8_t> bytes) {
    FieldReader in(bytes);
    AirportRecord r;
    in.text(r.name);
    in.text(r.icao);
    in.i32(r.next_pos);
    in.f64(r.latitude);
    in.f64(r.longitude);
    in.i32(r.elevation_ft);
    for (std::string* text : {&r.freq_clearance, &r.freq_ground, &r.freq_tower, &r.freq_departure,
                              &r.freq_approach, &r.freq_center, &r.freq_atis}) {
        in.text(*text);
    }
    read_list(in, r.runways);
    in.i32(r.runway_count);
    read_list(in, r.taxi_points);
    in.i32(r.taxi_point_count);
    read_list(in, r.parkings);
    in.i32(r.parking_count);
    read_list(in, r.taxi_paths);
    in.i32(r.taxi_path_count);
    // The reads above are not checked one by one, so this test decides for the whole record. The
    // runway list must hold one element more than its count, the other lists exactly as many.
    if (!in.ok() || !count_agrees(r.runways, r.runway_count, 1) ||
        !count_agrees(r.taxi_points, r.taxi_point_count, 0) ||
        !count_agrees(r.parkings, r.parking_count, 0) ||
        !count_agrees(r.taxi_paths, r.taxi_path_count, 0)) {
        return std::nullopt;
    }
    return r;
}

} // namespace velquist::airportdb
