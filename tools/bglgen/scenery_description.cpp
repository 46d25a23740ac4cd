// SPDX-License-Identifier: GPL-3.0-or-later
#include "bglgen/scenery_description.h"

#include "base/rounding.h"
#include "bgl_writer/bgl_builder.h"
#include "bgl_writer/facility_records.h"
#include "bglgen/local_offset.h"
#include "platform/ansi_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace velquist::bglgen {

namespace {

using nlohmann::json;
namespace rec = velquist::bgl_writer;

// Marked noreturn so that callers with a return value can end on a call to it. The path in front,
// such as airports[0].runways[2].lat, tells the user which value to correct.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw DescriptionError(where + ": " + what);
}

// A member that is present but null is handed back as it is; the type check in the caller then
// rejects it. This differs from optional_member, where null counts as absent.
const json& member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) {
        fail(where, "expected an object");
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        fail(where, std::string("missing \"") + key + "\"");
    }
    return *it;
}

// On a value that is not an object, find gives end, so this reports the member as absent instead
// of throwing. The pointer refers into the description and is good only while that lives.
const json* optional_member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

double number(const json& object, const char* key, const std::string& where) {
    const json& value = member(object, key, where);
    // Accepts whole numbers as well as fractions, so 47 and 47.0 read the same.
    if (!value.is_number()) {
        fail(where + "." + key, "expected a number");
    }
    return value.get<double>();
}

// A whole number, also written as a "0x..." text for raw words.
std::int32_t integer_value(const json& value, const std::string& where) {
    // The range runs from the lowest signed to the highest unsigned 32-bit value, so a raw word
    // can be written either way. The bits are kept: 4294967295 comes back as -1, while 4294967296
    // is rejected.
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        }
        fail(where, "does not fit 32 bits");
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::uint32_t v = 0;
        const char* last = text.data() + text.size();
        // from_chars does not take the prefix itself, so it starts two characters in. Parsing must
        // reach the end of the text: "0x1F" gives 31, "0x1G" stops at the G and fails, and a value
        // above 0xFFFFFFFF fails as out of range.
        if (text.size() > 2 && text.compare(0, 2, "0x") == 0) {
            const auto parsed = std::from_chars(text.data() + 2, last, v, 16);
            if (parsed.ec == std::errc() && parsed.ptr == last) {
                return static_cast<std::int32_t>(v);
            }
        }
    }
    fail(where, "expected a whole number or a \"0x...\" text");
}

std::int32_t integer(const json& object, const char* key, const std::string& where) {
    return integer_value(member(object, key, where), where + "." + key);
}

// The fallback stands in only for a missing or null member. One that is present with the wrong
// type still fails in integer.
std::int32_t integer_or(const json& object, const char* key, std::int32_t fallback,
                        const std::string& where) {
    return optional_member(object, key) != nullptr ? integer(object, key, where) : fallback;
}

std::string text(const json& object, const char* key, const std::string& where) {
    const json& value = member(object, key, where);
    if (!value.is_string()) {
        fail(where + "." + key, "expected a text");
    }
    // Converted here, so record builders receive Windows-1252 bytes and any length they see is in
    // those bytes, not in UTF-8.
    return platform::utf8_to_cp1252(value.get<std::string>());
}

const json& array(const json& object, const char* key, const std::string& where) {
    static const json empty = json::array();
    const json* value = optional_member(object, key);
    if (value == nullptr) {
        return empty;
    }
    if (!value->is_array()) {
        fail(where + "." + key, "expected a list");
    }
    return *value;
}

// For example, "airports[0]", "runways" and 2 give "airports[0].runways[2]". Indexes count from
// zero, as in the JSON list.
std::string item(const std::string& where, const char* key, std::size_t index) {
    return where + "." + key + "[" + std::to_string(index) + "]";
}

std::int32_t whole(double value, const std::string& where) {
    // to_i32 gives no value when the number does not fit, which becomes an error here instead of a
    // wrapped number in the file.
    const auto rounded = base::to_i32(value);
    if (!rounded) {
        fail(where, "does not fit 32 bits");
    }
    return *rounded;
}

std::int32_t metres(double feet, const std::string& where) {
    // A foot is exactly 0.3048 m. Rounding comes after the conversion, so 1000 ft goes to whole as
    // 304.8.
    return whole(feet * 0.3048, where);
}

std::int32_t checked_latitude(double degrees, const std::string& where) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(degrees >= -90 && degrees <= 90)) {
        fail(where, "latitude outside -90..90");
    }
    return rec::latitude_raw(degrees);
}

std::int32_t checked_angle(double degrees, const std::string& where) {
    // Only infinities and NaN are refused; no range is imposed, since longitudes, headings and ILS
    // courses all pass through here.
    if (!std::isfinite(degrees)) {
        fail(where, "angle is not a number");
    }
    return rec::angle_raw(degrees);
}

// A frequency as "mhz" or as a raw "word".
std::int32_t frequency(const json& object, const std::string& where) {
    // A raw word takes precedence, and "mhz" is then not read at all.
    if (optional_member(object, "word") != nullptr) {
        return integer(object, "word", where);
    }
    const double mhz = number(object, "mhz", where);
    // frequency_word knows nothing of the JSON, so its exception is turned into a DescriptionError
    // that carries the path of the value.
    try {
        return rec::frequency_word(mhz);
    } catch (const std::invalid_argument&) {
        fail(where + ".mhz", "frequency outside 0 to 9999.9999");
    }
}

std::int32_t service(const json& value, const std::string& where) {
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 7> services = {{
        {"atis", 1},
        {"ground", 5},
        {"tower", 6},
        {"clearance", 7},
        {"approach", 8},
        {"departure", 9},
        {"center", 10},
    }};
    // Names must match exactly, in lower case. All texts are settled here, so a "0x..." text is an
    // unknown service; other types go to integer_value, where a whole number is taken without
    // being checked against the table.
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (const auto& [service_name, type] : services) {
            if (name == service_name) {
                return type;
            }
        }
        fail(where, "unknown service \"" + name + "\"");
    }
    return integer_value(value, where);
}

std::int32_t letter_code(const json& runway, const std::string& where) {
    // A raw "letter_code" wins over "letter". With neither, the code is 0, the same as for an
    // empty letter.
    if (optional_member(runway, "letter_code") != nullptr) {
        return integer(runway, "letter_code", where);
    }
    const json* letter = optional_member(runway, "letter");
    if (letter == nullptr) {
        return 0;
    }
    // The position in this list is the code written to the record, so "L" is 1 and "C" is 3.
    // Reordering the entries would change the files.
    static constexpr std::array<std::string_view, 5> letters = {"", "L", "R", "C", "H"};
    if (letter->is_string()) {
        for (std::size_t code = 0; code < letters.size(); ++code) {
            if (letter->get<std::string>() == letters[code]) {
                return static_cast<std::int32_t>(code);
            }
        }
    }
    fail(where + ".letter", "expected one of \"\", \"L\", \"R\", \"C\", \"H\"");
}

// The reference point as the decoder reads it back from the header's whole metres and angle
// units, so that positions given as latitude and longitude come out where they were put.
struct Reference {
    double lat = 0;
    double lon = 0;
};

// x and y in metres, given directly or as lat and lon.
rec::TaxiPointEntry position(const json& object, const Reference& ref, const std::string& where) {
    rec::TaxiPointEntry p;
    // Either one of "lat" and "lon" selects the geographic form, and number then insists on both.
    // Giving only "lat" is therefore an error, even when x and y are present. The kind is left for
    // taxiway_group to set.
    if (optional_member(object, "lat") != nullptr || optional_member(object, "lon") != nullptr) {
        const LocalOffset offset = local_offset(ref.lat, ref.lon, number(object, "lat", where),
                                                number(object, "lon", where));
        p.x = static_cast<float>(offset.x);
        p.y = static_cast<float>(offset.y);
    } else {
        p.x = static_cast<float>(number(object, "x", where));
        p.y = static_cast<float>(number(object, "y", where));
    }
    return p;
}

std::vector<std::uint8_t> taxiway_group(const json& group, const Reference& ref,
                                        const std::string& where) {
    // Blocks are collected in the order points, parkings, paths, names, and an empty or missing
    // list among the first three adds no block.
    std::vector<std::vector<std::uint8_t>> blocks;
    if (const json& points = array(group, "points", where); !points.empty()) {
        std::vector<rec::TaxiPointEntry> entries;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string at = item(where, "points", i);
            rec::TaxiPointEntry p = position(points[i], ref, at);
            p.kind = integer_or(points[i], "kind", 0, at);
            entries.push_back(p);
        }
        blocks.push_back(rec::point_block(entries));
    }
    if (const json& parkings = array(group, "parkings", where); !parkings.empty()) {
        std::vector<rec::ParkingSpotEntry> entries;
        for (std::size_t i = 0; i < parkings.size(); ++i) {
            const std::string at = item(where, "parkings", i);
            const json& spot = parkings[i];
            const rec::TaxiPointEntry p = position(spot, ref, at);
            rec::ParkingSpotEntry e;
            e.x = p.x;
            e.y = p.y;
            e.radius_m = static_cast<float>(number(spot, "radius_m", at));
            // A raw "name_word" replaces the pair "name_code" and "number", which are both
            // required only when it is absent.
            e.name_word = optional_member(spot, "name_word") != nullptr
                              ? integer(spot, "name_word", at)
                              : rec::parking_name_word(integer(spot, "name_code", at),
                                                       integer(spot, "number", at));
            entries.push_back(e);
        }
        blocks.push_back(rec::parking_block(entries));
    }
    if (const json& paths = array(group, "paths", where); !paths.empty()) {
        std::vector<rec::TaxiPathEntry> entries;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string at = item(where, "paths", i);
            entries.push_back({integer(paths[i], "kind", at), integer(paths[i], "start", at),
                               integer(paths[i], "end", at), integer(paths[i], "name_index", at)});
        }
        blocks.push_back(rec::path_block(entries));
    }
    // Unlike the lists above, a names list that is present but empty still adds a block; only a
    // missing or null one adds none.
    if (const json* names = optional_member(group, "names")) {
        std::vector<std::string> entries;
        // The call to array in the loop condition also checks the type before the first index is
        // taken, so a value that is not a list is reported with its path.
        for (std::size_t i = 0; i < array(group, "names", where).size(); ++i) {
            const json& name = (*names)[i];
            if (!name.is_string()) {
                fail(item(where, "names", i), "expected a text");
            }
            entries.push_back(platform::utf8_to_cp1252(name.get<std::string>()));
            // Measured after the conversion, where a character takes one byte: an accented letter
            // that needs two bytes in UTF-8 counts once towards the 8.
            if (entries.back().size() > 8) {
                fail(item(where, "names", i), "longer than 8 bytes");
            }
        }
        blocks.push_back(rec::names_block(entries));
    }
    return rec::taxiway_group_record(blocks);
}

std::vector<std::uint8_t> runway(const json& r, std::int32_t airport_elevation_m,
                                 const std::string& where) {
    rec::RunwayFields f;
    f.latitude = checked_latitude(number(r, "lat", where), where + ".lat");
    f.longitude = checked_angle(number(r, "lon", where), where + ".lon");
    // Without an elevation of its own the runway takes the airport's, which the caller has already
    // converted to metres. Length and width stay in feet.
    f.elevation_m = optional_member(r, "elevation_ft") != nullptr
                        ? metres(number(r, "elevation_ft", where), where + ".elevation_ft")
                        : airport_elevation_m;
    f.heading = checked_angle(number(r, "true_heading", where), where + ".true_heading");
    f.length_ft = whole(number(r, "length_ft", where), where + ".length_ft");
    f.width_ft = whole(number(r, "width_ft", where), where + ".width_ft");
    f.letter_code = letter_code(r, where);
    f.number = integer(r, "number", where);
    std::vector<std::uint8_t> bytes = rec::runway_record(f);
    // The ILS records go directly behind their runway's record in the same byte run, which keeps
    // them with that runway when the caller appends the result. An entry without "kind" gets 4.
    const json& ils = array(r, "ils", where);
    for (std::size_t i = 0; i < ils.size(); ++i) {
        const std::string at = item(where, "ils", i);
        const std::vector<std::uint8_t> aid =
            rec::ils_record({checked_angle(number(ils[i], "course_true", at), at + ".course_true"),
                             frequency(ils[i], at), integer_or(ils[i], "kind", 4, at)});
        bytes.insert(bytes.end(), aid.begin(), aid.end());
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> airport_records(const json& airport, const std::string& where) {
    const double lat = number(airport, "lat", where);
    const double lon = number(airport, "lon", where);
    const std::int32_t lat_raw = checked_latitude(lat, where + ".lat");
    const std::int32_t lon_raw = checked_angle(lon, where + ".lon");
    const std::int32_t elevation_m =
        metres(number(airport, "elevation_ft", where), where + ".elevation_ft");
    // The raw values are turned back into degrees by the scales of the header: latitude 5000875
    // gives 45 degrees, and longitude 1073741824 gives 90. Using lat and lon directly would shift
    // every offset by the header's rounding.
    const Reference ref{lat_raw * 90.0 / 10001750.0, lon_raw * 360.0 / 4294967296.0};

    std::vector<std::uint8_t> records = rec::airport_header_record(lat_raw, lon_raw, elevation_m);
    auto append = [&records](const std::vector<std::uint8_t>& more) {
        records.insert(records.end(), more.begin(), more.end());
    };
    if (optional_member(airport, "icao") != nullptr) {
        append(rec::icao_record(text(airport, "icao", where)));
    }
    const json& frequencies = array(airport, "frequencies", where);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const std::string at = item(where, "frequencies", i);
        append(rec::com_record(frequency(frequencies[i], at),
                               service(member(frequencies[i], "service", at), at + ".service")));
    }
    const json& runways = array(airport, "runways", where);
    for (std::size_t i = 0; i < runways.size(); ++i) {
        append(runway(runways[i], elevation_m, item(where, "runways", i)));
    }
    // The single "taxiways" group and the "taxiway_groups" list may both be given; the single one
    // is written first.
    if (const json* group = optional_member(airport, "taxiways")) {
        append(taxiway_group(*group, ref, where + ".taxiways"));
    }
    const json& groups = array(airport, "taxiway_groups", where);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        append(taxiway_group(groups[i], ref, item(where, "taxiway_groups", i)));
    }
    return records;
}

// Any invalid airport throws before build is reached, so the caller gets either the whole file or
// an exception. The path for each airport starts at its index, as in airports[0].
std::vector<std::uint8_t> build_scenery(const json& description) {
    const json& airports = member(description, "airports", "description");
    if (!airports.is_array()) {
        fail("airports", "expected a list");
    }
    bgl_writer::BglBuilder builder;
    for (std::size_t i = 0; i < airports.size(); ++i) {
        const std::string where = "airports[" + std::to_string(i) + "]";
        builder.add_airport(text(airports[i], "name", where), airport_records(airports[i], where));
    }
    return builder.build();
}

} // namespace velquist::bglgen
