// SPDX-License-Identifier: GPL-3.0-or-later
#include "bgl_writer/facility_records.h"

#include "base/little_endian.h"
#include "base/rounding.h"
#include "bgl_writer/bgl_builder.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace velquist::bgl_writer {

namespace {

// A payload of `size` zero bytes whose words at the given offsets (counted from the record's
// start, its 8-byte frame included) carry values.
std::vector<std::uint8_t>
record_with_words(std::int32_t id, std::size_t size,
                  std::initializer_list<std::pair<std::size_t, std::int32_t>> words) {
    // `size` counts the payload without the 8-byte frame, whereas the offsets include the frame.
    // Words not listed stay zero.
    std::vector<std::uint8_t> payload(size, 0);
    for (const auto& [offset, value] : words) {
        base::LittleEndianWriter w;
        w.i32(value);
        // Offset 12 lands on payload byte 4. Offsets are not checked here, so callers must keep
        // them between 8 and size + 4.
        std::copy(w.data().begin(), w.data().end(),
                  payload.begin() + static_cast<std::ptrdiff_t>(offset - 8));
    }
    return bgl_record(id, payload);
}

// `entry_size` is only written to the header, so it has to agree with the bytes the caller put
// into `entries` for one entry.
std::vector<std::uint8_t> block(std::int32_t count, std::int32_t entry_size,
                                const base::LittleEndianWriter& entries) {
    std::vector<std::uint8_t> bytes = block_header(count, entry_size);
    bytes.insert(bytes.end(), entries.data().begin(), entries.data().end());
    return bytes;
}

std::int32_t count_of(std::size_t size) {
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("facility records: too many entries");
    }
    return static_cast<std::int32_t>(size);
}

void f32(base::LittleEndianWriter& w, float value) {
    // Stores the float's bit pattern unchanged, without converting it to a whole number.
    w.u32(std::bit_cast<std::uint32_t>(value));
}

} // namespace

std::int32_t latitude_raw(double degrees) {
    // 45 degrees gives 5000875. The only limit here is the 32-bit range; a caller that wants -90
    // to 90 enforced has to check it first.
    const auto raw = base::to_i32(degrees * 10001750.0 / 90.0);
    if (!raw) {
        throw std::invalid_argument("facility records: latitude out of range");
    }
    return *raw;
}

std::int32_t angle_raw(double degrees) {
    // Rounding comes before wrapping, so a value just below 360 degrees that rounds up to 2^32
    // still wraps to 0.
    const double units = base::round_half_even(degrees / 360.0 * 4294967296.0);
    if (!std::isfinite(units)) {
        throw std::invalid_argument("facility records: angle is not finite");
    }
    // Brings the value into 0 to 2^32 - 1, where the cast to unsigned is defined. Both 270 and -90
    // degrees become 3221225472, which reads as -1073741824 in the signed word.
    const double wrapped = units - 4294967296.0 * std::floor(units / 4294967296.0);
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

std::int32_t frequency_word(double mhz) {
    const double scaled = base::round_half_even(mhz * 10000.0);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(scaled >= 0 && scaled <= 99999999)) {
        throw std::invalid_argument("facility records: frequency out of range");
    }
    auto decimal = static_cast<std::uint32_t>(scaled);
    std::uint32_t word = 0;
    // Takes decimal digits from the lowest up and puts each in the next four bits. The limit of
    // eight digits keeps the shift at 28 or less.
    for (int shift = 0; decimal != 0; shift += 4, decimal /= 10) {
        word |= (decimal % 10) << shift;
    }
    // An eighth digit of 8 or 9 sets the top bit, so the word can come out negative.
    return std::bit_cast<std::int32_t>(word);
}

// Number 12 with name code 5 gives 12 * 128 + 5 = 1541. The sum is done unsigned because signed
// overflow would be undefined.
std::int32_t parking_name_word(std::int32_t name_code, std::int32_t number) {
    // Wraps like the 32-bit word it is, whatever numbers a description gives.
    return std::bit_cast<std::int32_t>(std::bit_cast<std::uint32_t>(number) * 128u +
                                       std::bit_cast<std::uint32_t>(name_code));
}

std::vector<std::uint8_t> airport_header_record(std::int32_t latitude, std::int32_t longitude,
                                                std::int32_t elevation_m) {
    // 24 payload bytes and the 8-byte frame make 32, so the word at 28 is the last one.
    return record_with_words(airport_header_id, 24,
                             {{12, latitude}, {20, longitude}, {28, elevation_m}});
}

std::vector<std::uint8_t> runway_record(const RunwayFields& r) {
    // The record is 56 bytes long with its frame. The words at 8, 16, 24 and 36 are left zero.
    return record_with_words(runway_id, 48,
                             {{12, r.latitude},
                              {20, r.longitude},
                              {28, r.elevation_m},
                              {32, r.heading},
                              {40, r.length_ft},
                              {44, r.width_ft},
                              {48, r.letter_code},
                              {52, r.number}});
}

std::vector<std::uint8_t> ils_record(const IlsFields& ils) {
    return record_with_words(ils_id, 36, {{32, ils.course}, {36, ils.frequency}, {40, ils.kind}});
}

std::vector<std::uint8_t> icao_record(std::string_view icao) {
    // The text gets no terminator and no padding, so the next record may start at an unaligned
    // offset.
    return bgl_record(icao_id, std::vector<std::uint8_t>(icao.begin(), icao.end()));
}

std::vector<std::uint8_t> com_record(std::int32_t frequency, std::int32_t service) {
    return record_with_words(com_id, 8, {{8, frequency}, {12, service}});
}

std::vector<std::uint8_t> plain_record(std::int32_t id, std::int32_t size) {
    // Has to come before the cast, which would turn a negative size into a huge unsigned one.
    if (size < 0) {
        throw std::invalid_argument("facility records: negative payload size");
    }
    return bgl_record(id, std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0));
}

std::vector<std::uint8_t> point_block(const std::vector<TaxiPointEntry>& points) {
    base::LittleEndianWriter w;
    for (const TaxiPointEntry& p : points) {
        w.i32(p.kind);
        f32(w, p.x);
        f32(w, p.y);
    }
    // 12 is the size of the three 4-byte words written above; a change to the fields must change
    // it too.
    return block(count_of(points.size()), 12, w);
}

std::vector<std::uint8_t> parking_block(const std::vector<ParkingSpotEntry>& parkings) {
    base::LittleEndianWriter w;
    for (const ParkingSpotEntry& p : parkings) {
        f32(w, p.x);
        f32(w, p.y);
        f32(w, p.radius_m);
        // Keeps the name word at byte 16 of the 20-byte entry.
        w.i32(0);
        w.i32(p.name_word);
    }
    return block(count_of(parkings.size()), 20, w);
}

std::vector<std::uint8_t> path_block(const std::vector<TaxiPathEntry>& paths) {
    base::LittleEndianWriter w;
    for (const TaxiPathEntry& p : paths) {
        // Eight words make the 32-byte entry, with the zero words holding the used fields at their
        // offsets.
        w.i32(p.kind);
        w.i32(0);
        w.i32(0);
        w.i32(p.start);
        w.i32(p.end);
        w.i32(0);
        w.i32(0);
        w.i32(p.name_index);
    }
    return block(count_of(paths.size()), 32, w);
}

std::vector<std::uint8_t> names_block(const std::vector<std::string>& names) {
    base::LittleEndianWriter w;
    for (const std::string& name : names) {
        // Cutting and then resizing gives exactly 8 bytes. A name of 8 bytes or more leaves no
        // room for a terminating zero.
        std::string entry = name.substr(0, 8);
        entry.resize(8, '\0');
        w.bytes(entry);
    }
    return block(count_of(names.size()), 8, w);
}

std::vector<std::uint8_t> block_header(std::int32_t count, std::int32_t entry_size) {
    base::LittleEndianWriter w;
    // Both values are written as given, with no check against any entries.
    w.i32(count);
    w.i32(entry_size);
    return w.take();
}

std::vector<std::uint8_t>
taxiway_group_record(const std::vector<std::vector<std::uint8_t>>& blocks) {
    std::vector<std::uint8_t> payload;
    for (const auto& b : blocks) {
        // Blocks follow each other without padding, so a reader finds the next one from the count
        // and entry size of the one before.
        payload.insert(payload.end(), b.begin(), b.end());
    }
    return bgl_record(taxiway_group_id, payload);
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

} // namespace velquist::bgl_writer
