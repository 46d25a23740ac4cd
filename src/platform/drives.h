// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace velquist::platform {

// The system's drives in list order, each "x:" followed, when the drive has a label or a network
// name, by a blank and that name in square brackets ("c: [system]"). Empty on systems without
// drive letters.
std::vector<std::string> drive_list();

} // namespace velquist::platform
