// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drives.h"

#include <string>
#include <windows.h>
#include <winnetwk.h>

namespace velquist::platform {

static std::string drive_name(const std::string& root) {
    const std::string letter = root.substr(0, 2);
    if (GetDriveTypeA(root.c_str()) == DRIVE_REMOTE) {
        char remote[MAX_PATH + 1] = {};
        DWORD size = sizeof remote;
        if (WNetGetConnectionA(letter.c_str(), remote, &size) == NO_ERROR) {
            return remote;
        }
        return {};
    }
    char label[MAX_PATH + 1] = {};
    if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                              0)) {
        return label;
    }
    return {};
}

std::vector<std::string> drive_list() {
    std::vector<std::string> drives;
    char roots[4 * 26 + 2] = {};
    const DWORD length = GetLogicalDriveStringsA(sizeof roots, roots);
    if (length == 0 || length > sizeof roots) {
        return drives;
    }
    for (const char* root = roots; *root != '\0';
         root += std::char_traits<char>::length(root) + 1) {
        const char letter =
            root[0] >= 'A' && root[0] <= 'Z' ? static_cast<char>(root[0] - 'A' + 'a') : root[0];
        std::string entry{letter, ':'};
        const std::string name = drive_name(root);
        if (!name.empty()) {
            entry += " [" + name + "]";
        }
        drives.push_back(entry);
    }
    return drives;
}

} // namespace velquist::platform
