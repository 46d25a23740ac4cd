// SPDX-License-Identifier: GPL-3.0-or-later
// The programs of the chain into a Wine prefix, started as scripts/test-wine-bridge provides
// them: the prefix in WINEPREFIX and the Windows stand-in's path in VELQUIST_WIN32_STAND_IN, with
// an X display for its window.
#pragma once

#include "support/stand_in_process.h"

#include <memory>
#include <string>
#include <vector>

namespace velquist::testing {

// Empty when the variable is not set.
std::string environment(const char* name);

// What is missing from the environment the script gives, or empty.
std::string missing_wine_chain();

// tools/wine-bridge serving the prefix's windows through sockets in `directory`.
std::unique_ptr<StandInProcess> start_bridge(const std::string& directory);

// The Windows build of tools/fsuipc-sim under Wine in the prefix.
std::unique_ptr<StandInProcess> start_win32_stand_in(const std::vector<std::string>& arguments);

// Whether `path` becomes (`present`) or stops being a socket of this user's in time: under Wine
// a program takes a while to start, and more on a loaded machine.
bool socket_becomes(const std::string& path, bool present);

} // namespace velquist::testing
