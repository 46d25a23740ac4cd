// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace velquist::tools {

// A folder given on the command line (in the system's encoding) as the program's text for it: an
// absolute path without a trailing separator, the form the scan composes its paths from. nullopt,
// reported on `err` under the folder's name as given, when Windows-1252 cannot hold that name;
// `who` begins that report ("velquist-db scan").
std::optional<std::string> folder_argument(const std::string& argument, const char* who,
                                           std::FILE* err);

// A path text of the program's as the tool prints it: UTF-8, with the platform's separator.
std::string printed_path(const std::string& text);

} // namespace velquist::tools
