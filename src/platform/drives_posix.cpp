// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drives.h"

namespace velquist::platform {

// A POSIX system has one tree of folders and no drive letters.
std::vector<std::string> drive_list() {
    return {};
}

} // namespace velquist::platform
