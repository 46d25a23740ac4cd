// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/startup_decision.h"

#include "airportdb/airport_database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <string>

namespace velquist::session {

StartupPath decide_startup(std::string_view program_folder) {
    const std::string settings = platform::join_path(program_folder, settings::settings_file_name);
    const std::string database = platform::join_path(program_folder, airportdb::database_file_name);
    const std::string airspaces = platform::join_path(program_folder, legacy_airspaces_file_name);

    const bool settings_exists = platform::normal_file_exists(settings);
    const bool settings_whole = settings_exists && settings::load_settings(settings).has_value();
    const bool database_exists = platform::normal_file_exists(database);
    const bool airspaces_exists = platform::normal_file_exists(airspaces);

    if (settings_whole && database_exists && !airspaces_exists) {
        return StartupPath::Normal;
    }
    if (settings_exists) {
        platform::delete_file_quietly(settings);
    }
    if (database_exists) {
        platform::delete_file_quietly(database);
    }
    platform::delete_file_quietly(platform::join_path(program_folder, legacy_airports_file_name));
    platform::delete_file_quietly(airspaces);
    platform::delete_file_quietly(
        platform::join_path(program_folder, settings::preferences_file_name));
    return StartupPath::FirstRun;
}

} // namespace velquist::session
