// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sim_world.h"

#include "bgl_writer/bgl_builder.h"
#include "bgl_writer/facility_records.h"
#include "settings/settings_record.h"

#include <cstdio>

namespace velquist::testing {

using namespace bgl_writer;

// Every world has a magdec.bgl, as every simulator folder does; its table is all zero.
SimWorld::SimWorld() {
    m_root.make_folder("FS2002/Scenery");
    m_root.make_folder("program");
    // The table's length is taken from MagVarGrid itself, so it follows the grid if its size
    // changes.
    m_root.write("FS2002/Scenery/magdec.bgl",
                 build_magdec(std::vector<std::int16_t>(geo::MagVarGrid{}.values.size(), 0)));
}

session::AppState SimWorld::first_run_state() const {
    session::AppState state;
    // The state points at this world's own folders. No settings file is written here, which fits
    // the first_run flag below.
    state.program_folder = program_folder();
    state.settings = settings::default_settings(fs_path(), settings::SimulatorVersion::Fs2002);
    state.first_run = true;
    return state;
}

void SimWorld::write_library(const std::vector<Area>& areas) const {
    std::string text = "[General]\r\nTitle=FS2002 World Scenery\r\n";
    // Areas are numbered from 1 in the order given, padded to three digits: the first becomes
    // [Area.001], the twelfth [Area.012].
    int number = 0;
    for (const Area& area : areas) {
        char header[32];
        std::snprintf(header, sizeof header, "[Area.%03d]\r\n", ++number);
        text += header;
        text += "Title=" + area.title + "\r\n";
        // An area with an empty local path gets no Local line at all, instead of one without a
        // value.
        if (!area.local.empty()) {
            text += "Local=" + area.local + "\r\n";
        }
        text += "Active=TRUE\r\n";
    }
    m_root.write("FS2002/scenery.cfg", text);
}

void SimWorld::write_bgl(std::string_view relative, const std::vector<Airport>& airports) const {
    write_file(relative, airport_bgl(airports));
}

void SimWorld::write_file(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    // Paths are relative to the simulator folder, so callers leave out FS2002. write_bgl() comes
    // through here as well.
    m_root.write("FS2002/" + std::string(relative), bytes);
}

void SimWorld::make_folder(std::string_view relative) const {
    m_root.make_folder("FS2002/" + std::string(relative));
}

std::vector<std::uint8_t> airport_bgl(const std::vector<SimWorld::Airport>& airports) {
    BglBuilder builder;
    for (const SimWorld::Airport& airport : airports) {
        // Each airport is one entry under its name, holding the header record with the position in
        // raw units, followed by the record with the identifier. An empty list still builds a
        // file, without airports.
        builder.add_airport(airport.name, concat({airport_header_record(latitude_raw(airport.lat),
                                                                        angle_raw(airport.lon), 0),
                                                  icao_record(airport.icao)}));
    }
    return builder.build();
}

} // namespace velquist::testing
