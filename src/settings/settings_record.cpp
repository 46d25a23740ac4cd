// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_record.h"

#include "base/field_reader.h"
#include "base/little_endian.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace velquist::settings {

// Converts the settings record to and from a packed run of bytes, and supplies its defaults. No
// field names or tags are stored, so a value is known by its position alone: encode_settings and
// decode_settings must list the same fields in the same order and widths, and readable_fs_path
// repeats the first four. Loading reads a bounded start of the file and decodes it; both savers
// encode the record and write it at byte 0, differing in whether the file must already exist.
SettingsRecord default_settings(std::string fs_path, SimulatorVersion fs_version) {
    SettingsRecord r;
    r.title = "Velquist v3.0";
    r.setup_marker = 1;
    r.fs_version = fs_version;
    r.fs_path = std::move(fs_path);
    r.key_departure = 49;
    r.key_destination = 50;
    r.key_zoom_in = 107;
    r.key_zoom_out = 109;
    r.key_follow = 70;
    r.key_pause = 65;
    r.key_show_hide = 72;
    r.display.follow_aircraft = vb_true;
    r.display.show_ils = vb_true;
    r.display.show_ils_freq = vb_true;
    r.display.show_taxiways = vb_true;
    r.display.show_taxiway_ids = vb_true;
    r.display.show_gates = vb_true;
    r.display.show_airspace = vb_false;
    r.display.show_airport_name = vb_true;
    r.display.show_runway_ids = vb_true;
    r.display.show_runway_headings = vb_true;
    r.display.altimeter_units = 1;
    r.chart_top = 3150;
    r.chart_left = 5655;
    r.chart_height = 4110;
    r.chart_width = 4185;
    return r;
}

std::vector<std::uint8_t> encode_settings(const SettingsRecord& r) {
    base::LittleEndianWriter w;
    w.text16(r.title);
    w.u8(r.setup_marker);
    w.u8(static_cast<std::uint8_t>(r.fs_version));
    w.text16(r.fs_path);
    // The 32-bit fields and the 16-bit flags need separate loops, as each loop writes one width.
    // With two empty strings the record is 79 bytes: 2 + 1 + 1 + 2 up to here, 36 for these nine,
    // 20 for the flags, 1 for the units and 16 for the chart.
    for (const auto v :
         {r.airport_count, r.airspace_count, r.key_departure, r.key_destination, r.key_zoom_in,
          r.key_zoom_out, r.key_follow, r.key_pause, r.key_show_hide}) {
        w.i32(v);
    }
    for (const auto v : {r.display.follow_aircraft, r.display.show_ils, r.display.show_ils_freq,
                         r.display.show_taxiways, r.display.show_taxiway_ids, r.display.show_gates,
                         r.display.show_airspace, r.display.show_airport_name,
                         r.display.show_runway_ids, r.display.show_runway_headings}) {
        w.i16(v);
    }
    w.u8(r.display.altimeter_units);
    for (const auto v : {r.chart_top, r.chart_left, r.chart_height, r.chart_width}) {
        w.i32(v);
    }
    return w.take();
}

std::optional<SettingsRecord> decode_settings(const std::vector<std::uint8_t>& bytes) {
    base::FieldReader in(bytes);
    SettingsRecord r;
    in.text(r.title);
    in.u8(r.setup_marker);
    std::uint8_t fs_version = 0;
    in.u8(fs_version);
    // The cast keeps a number that has no enumerator, so an unknown version is written back
    // unchanged by the next save.
    r.fs_version = static_cast<SimulatorVersion>(fs_version);
    in.text(r.fs_path);
    // Pointers, because a list of the values themselves would hold copies and leave the record
    // unfilled.
    for (auto* f :
         {&r.airport_count, &r.airspace_count, &r.key_departure, &r.key_destination, &r.key_zoom_in,
          &r.key_zoom_out, &r.key_follow, &r.key_pause, &r.key_show_hide}) {
        in.i32(*f);
    }
    for (auto* f : {&r.display.follow_aircraft, &r.display.show_ils, &r.display.show_ils_freq,
                    &r.display.show_taxiways, &r.display.show_taxiway_ids, &r.display.show_gates,
                    &r.display.show_airspace, &r.display.show_airport_name,
                    &r.display.show_runway_ids, &r.display.show_runway_headings}) {
        in.i16(*f);
    }
    in.u8(r.display.altimeter_units);
    for (auto* f : {&r.chart_top, &r.chart_left, &r.chart_height, &r.chart_width}) {
        in.i32(*f);
    }
    // The reads are not checked one by one: this single test covers them, and a failure discards
    // the partly filled record. Bytes left over after the last field are not an error.
    if (!in.ok()) {
        return std::nullopt;
    }
    return r;
}

// The fixed part plus two strings of the greatest length a 16-bit count allows: nothing after
// that can belong to the record, so a larger file is read no further.
static constexpr std::size_t largest_settings_record = 79 + 2 * 0xFFFF;

std::optional<SettingsRecord> load_settings(std::string_view path) {
    const auto bytes = platform::read_file_start(path, largest_settings_record);
    if (!bytes) {
        return std::nullopt;
    }
    return decode_settings(*bytes);
}

std::optional<std::string> readable_fs_path(std::string_view path) {
    const auto bytes = platform::read_file_start(path, largest_settings_record);
    if (!bytes) {
        return std::nullopt;
    }
    base::FieldReader in(*bytes);
    std::string title;
    std::uint8_t byte = 0;
    std::string fs_path;
    in.text(title);
    // These two bytes, the setup marker and the version, are read only to reach the path behind
    // them.
    in.u8(byte);
    in.u8(byte);
    in.text(fs_path);
    if (!in.ok() || fs_path.empty()) {
        return std::nullopt;
    }
    return fs_path;
}

bool save_settings(std::string_view program_folder, const SettingsRecord& record) {
    const std::string path = platform::join_path(program_folder, settings_file_name);
    // A missing file counts as a failed save; making one is left to create_settings.
    if (!platform::normal_file_exists(path)) {
        return false;
    }
    // A record shorter than the old one leaves old bytes behind it: a path cut from 20 to 12
    // characters leaves 8, which decoding does not reach.
    return platform::write_at(path, 0, encode_settings(record), false);
}

std::string settings_not_written(std::string_view program_folder) {
    return "The settings file " + std::string(settings_file_name) + " could not be written in " +
           platform::shown_path(program_folder) + ".";
}

bool create_settings(std::string_view program_folder, const SettingsRecord& record) {
    const std::string path = platform::join_path(program_folder, settings_file_name);
    return platform::write_at(path, 0, encode_settings(record), true);
}

} // namespace velquist::settings
