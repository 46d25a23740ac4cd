// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <windows.h>

namespace velquist::platform {

// Who may reach the simulator link on Windows: as on POSIX, only this user. The protocol names
// the shared block, so unlike the POSIX transport's anonymous memory file it can be opened by
// name; what can be kept is that its access list grants this user alone, and that a message goes
// only to a window whose process runs as this user.

// The window's process runs as this user (its token's user is this process's).
[[nodiscard]] bool window_of_this_user(HWND window);

// Security attributes whose access list grants this user alone, for objects created by name.
class ThisUserOnly {
public:
    // nullptr when this process's user or the access list could not be had.
    static std::unique_ptr<ThisUserOnly> make();

    SECURITY_ATTRIBUTES* attributes() { return &m_attributes; }

private:
    ThisUserOnly() = default;

    std::unique_ptr<BYTE[]> m_user;
    std::unique_ptr<BYTE[]> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace velquist::platform
