// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "geo/magnetic_variation.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <string>

namespace velquist::session {

// The run's state that outlives any one window: the program folder, the one in-memory settings
// record (the simulator folder, its version and the database's counts among them), and what the
// picker and the chart hand on.
struct AppState {
    std::string program_folder;
    settings::SettingsRecord settings;
    // velquist.ini's, loaded with the settings; a first run starts from the defaults.
    settings::Preferences preferences;
    bool first_run = false;
    // Loaded at every picker opening; the decoder and the chart read it for the whole run.
    geo::MagVarGrid magvar_grid;
    // What "GET AIRPORT" loaded last. A box that no record matches leaves its airport as it was,
    // so across pickers the chart then opens on the earlier record (empty on the first use).
    airportdb::AirportRecord departure_airport;
    airportdb::AirportRecord destination_airport;
    // The list lines chosen in the picker, which its next opening shows again.
    std::string departure_line;
    std::string destination_line;
};

} // namespace velquist::session
