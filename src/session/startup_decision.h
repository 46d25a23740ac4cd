// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist::session {

inline constexpr std::string_view legacy_airspaces_file_name = "world_airspaces.dat";
inline constexpr std::string_view legacy_airports_file_name = "all_fs_airports.dat";
inline constexpr std::string_view damaged_settings_suffix = ".damaged";

enum class StartupPath {
    Normal,
    FirstRun,
    // The settings file could not be read but the database is there: the file has been moved
    // aside, the setup runs again, and the database stays when the same simulator folder is
    // chosen (keep_database_after_setup), so one bad byte does not cost a whole scan.
    DamagedSettings,
};

struct StartupDecision {
    StartupPath path = StartupPath::FirstRun;
    // DamagedSettings: where the damaged file was moved (empty when it could not be), and the
    // simulator folder it still names when that much of it can be read.
    std::string damaged_copy;
    std::optional<std::string> earlier_fs_path;
};

// A normal start needs a whole settings file, an airport database that holds something, and no
// legacy world_airspaces.dat. A settings file that exists but does not decode, beside a database,
// takes the damaged-settings road. Any other state is a first run, and then every data file of
// the program is purged first so that the scan starts from nothing, the preferences in
// velquist.ini too; an empty database counts as none, so a scan that stored nothing brings the
// setup back. On every road the temporary file of a scan that was killed is removed.
StartupDecision decide_startup(std::string_view program_folder);

// The one message of the damaged-settings road, shown before the setup window.
std::string damaged_settings_message(const StartupDecision& decision);

// The end of the setup on the damaged-settings road, the chosen folder in `chosen_fs_path`: true
// when it is the folder the damaged file named, and the database is kept without a scan.
// Otherwise the database is deleted, as a first run's purge would have done, and false.
bool keep_database_after_setup(std::string_view program_folder, const StartupDecision& decision,
                               std::string_view chosen_fs_path);

// The setup of the damaged-settings road was abandoned: the damaged file goes back under its name,
// so that the next start takes this road again rather than a first run that would purge the
// database.
void put_damaged_settings_back(std::string_view program_folder, const StartupDecision& decision);

} // namespace velquist::session
