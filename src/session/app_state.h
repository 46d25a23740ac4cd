// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "geo/magnetic_variation.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <cstdint>
#include <string>

namespace velquist::session {

// The run's state that outlives any one window: the program folder, the one in-memory settings
// record, and the scan's working copies that the settings feed.
struct AppState {
    std::string program_folder;
    settings::SettingsRecord settings;
    // velquist.ini's, loaded with the settings; a first run starts from the defaults.
    settings::Preferences preferences;
    bool first_run = false;
    settings::SimulatorVersion scan_fs_version = settings::SimulatorVersion::Other;
    std::string scan_fs_path;
    std::int32_t scan_airport_count = 0;
    std::int32_t scan_airspace_count = 0;
    // Loaded at every picker opening; the decoder and the chart read it for the whole run.
    geo::MagVarGrid magvar_grid;
    // What "GET AIRPORT" loaded last. A box that no record matches leaves its airport as it was,
    // so across pickers the chart then opens on the earlier record (empty on the first use).
    airportdb::AirportRecord departure_airport;
    airportdb::AirportRecord destination_airport;
    // The list lines chosen in the picker, which its next opening shows again.
    std::string departure_line;
    std::string destination_line;

    // Takes a loaded record as the run's settings and copies its scan fields.
    void adopt_settings(settings::SettingsRecord record);
};

} // namespace velquist::session
