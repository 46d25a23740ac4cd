// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velquist::platform {

// Where a Linux user's simulator may live: the Wine prefixes `WINEPREFIX`, `~/.wine` and each
// folder of `~/.local/share/wineprefixes`, and in each the folders under drive_c holding an
// fs2002.exe (letter case ignored), at most three levels deep, as "Program
// Files/Microsoft Games/Fs2002" is. Links are not followed (a prefix links the user's own folders
// in), and the search gives up after `most_folders` folders, so a big prefix cannot hold the
// window up. Each folder once, in the order found.
std::vector<std::string> wine_simulator_folders(const std::optional<std::string>& wineprefix,
                                                const std::string& home,
                                                std::size_t most_folders = 20000);

} // namespace velquist::platform
