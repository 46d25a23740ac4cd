// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace velquist::session {

inline constexpr std::string_view legacy_airspaces_file_name = "world_airspaces.dat";
inline constexpr std::string_view legacy_airports_file_name = "all_fs_airports.dat";

enum class StartupPath { Normal, FirstRun };

// A normal start needs a whole settings file, the airport database, and no legacy
// world_airspaces.dat. Any other state is a first run, and then every data file of the program
// is purged first so that the scan starts from nothing, the preferences in velquist.ini too. A
// settings file too short for its record counts as missing.
StartupPath decide_startup(std::string_view program_folder);

} // namespace velquist::session
